// kavel-demoserver: a development server for trying the client without a game service. On
// 127.0.0.1 only, on ports the system chooses, it serves the sample game folder's world: the web
// login over HTTPS (a certificate made at start; the demo ID and password from the command line),
// a server list of one server, the gate with two characters, the map login, and in the game the
// alive calls, the move-value answer, chat lines sent back to the sender, the set-file answer, a
// merchant beside the start point whose shop sells, a banker whose bank keeps items and money, and
// two wolves that walk. Built from the test
// kit's loopback servers.
//
//   kavel-demoserver [--id ID] [--password PASSWORD]
//
// Once listening it prints the three config.cfg lines that point a client at it, then "ready";
// one line per request goes to standard error. SIGINT or SIGTERM stops it; its temporary folder
// (the certificate the client checks against) is removed then.
#include "support/EntityMessageBodies.h"
#include "support/GameServerDouble.h"
#include "support/ItemKit.h"
#include "support/LeBytes.h"
#include "support/LoopbackServers.h"
#include "support/MapLoginBodies.h"

#include <atomic>
#include <chrono>
#include <algorithm>
#include <csignal>
#include <signal.h>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) { g_stop = 1; }

using Clock = std::chrono::steady_clock;

constexpr int kStepWaitMs = 30000;
constexpr uint32_t kMerchantType = 0x50003;  // NPC.tsv: the merchant, shop kind 257
constexpr uint32_t kMerchantId = 603;
constexpr uint32_t kBankerType = 0x5000C;    // NPC.tsv: the banker, job 1 (the bank row)
constexpr uint32_t kBankerId = 608;
constexpr int kBankSlots = 54;
constexpr uint32_t kWolfType = 0x40001;      // Monster.tsv: the wolf
constexpr int64_t kStartMoney = 10000;
constexpr int64_t kItemPrice = 100;          // every sample good costs the same here
constexpr const char* kServiceTag = "KV_8.0.0.0";
constexpr const char* kServerName = "Demo";

double Ms(Clock::time_point since) { return std::chrono::duration<double, std::milli>(Clock::now() - since).count(); }

void Log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Log(const char* format, ...) {
    char line[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    std::fprintf(stderr, "demoserver: %s\n", line);
}

// One value of a form body ("a=1&b=2"), as sent (the client encodes only blanks and line ends).
std::string FormValue(const std::string& body, const std::string& name) {
    size_t pos = 0;
    while (pos <= body.size()) {
        size_t amp = body.find('&', pos);
        if (amp == std::string::npos) amp = body.size();
        const std::string field = body.substr(pos, amp - pos);
        if (field.compare(0, name.size() + 1, name + "=") == 0) return field.substr(name.size() + 1);
        pos = amp + 1;
    }
    return {};
}

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

uint32_t U32At(const std::vector<uint8_t>& b, size_t at) {
    return at + 4 <= b.size() ? uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
                                    uint32_t(b[at + 3]) << 24
                              : 0;
}
uint16_t U16At(const std::vector<uint8_t>& b, size_t at) {
    return at + 2 <= b.size() ? uint16_t(b[at] | b[at + 1] << 8) : 0;
}

std::vector<uint8_t> Vec(const kit::LeBytes& b) { return std::vector<uint8_t>(b.Str().begin(), b.Str().end()); }

struct Options {
    std::string id = "demo";
    std::string password = "demo";
};

bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "--id" || arg == "--password") && i + 1 < argc) {
            const std::string value = argv[++i];
            // The client refuses longer values and blanks itself; the server takes the same.
            if (value.empty() || value.size() > 32 || value.find_first_of(" \t\r\n&") != std::string::npos) return false;
            (arg == "--id" ? options.id : options.password) = value;
        } else {
            return false;
        }
    }
    return true;
}

// The web login and the server list. Every request is answered at once and logged with its time.
void ServeWebLogin(kit::HttpTestServer& web, const Options& options, uint16_t gatePort) {
    web.KeepNoRequests();
    web.SetHandler([options, gatePort](const kit::HttpTestServer::Request& request, std::string& body) {
        const Clock::time_point start = Clock::now();
        const std::string path = request.target.substr(0, request.target.find('?'));
        int status = 200;
        if (EndsWith(path, "/KavelAuth/sendcode3.asp")) {
            // No security code on this server: the client goes on with the plain login.
            body = "-202";
        } else if (EndsWith(path, "/KavelAuth/Login3.asp")) {
            const bool known = FormValue(request.body, "id") == options.id &&
                               FormValue(request.body, "passwd") == options.password;
            // The key (37 characters), the account number and the service tag; -3 is a wrong ID or
            // password for the client.
            body = known ? std::string("demo-login-key-0123456789abcdefghijklm|1|") + kServiceTag : "-3";
        } else if (EndsWith(path, "/KavelAuth/ServerList5.asp") || EndsWith(path, "/KavelAuth/ServerListall5.asp")) {
            // name|host|port|server id A|server id B|kind|load|flag|state|description
            body = std::string(kServerName) + "|127.0.0.1|" + std::to_string(gatePort) + "|1|1|1|20|0|1|demo world";
        } else {
            status = 404;
            body = "not here";
        }
        Log("http %s %s -> %d (%.1f ms)", request.method.c_str(), path.c_str(), status, Ms(start));
        return status;
    });
}

// The game server's side of one client: gate, map login, game.
class GameSession {
public:
    GameSession(kit::GameServerDouble& server) : m_server(server) {
        kit::MapLoginScene first;
        // On the level meadow of map piece 1-1 (data/world/1-1.txt), where local mode starts too.
        first.x = 296056.0f;
        first.y = 3906.3f;
        first.z = 285486.0f;
        first.characterId = 77;
        first.name = "Demo";
        first.typeWord = 0x30180;  // the sample human male
        kit::MapLoginScene second = first;
        second.characterId = 78;
        second.name = "Guest";
        second.typeWord = 0x30104;  // the sample human female
        m_characters = {first, second};
        m_scene = first;
    }

    // Runs until the client leaves or a signal comes; false when a step timed out.
    bool Run() {
        if (!WaitFor([&] { return m_server.HasClient(); }, -1)) return false;
        Log("client connected");
        if (!Gate()) return false;
        if (!MapLogin()) return false;
        return Game();
    }

private:
    // Waits for cond with a bound (a negative bound: until a signal); false on time-out or signal.
    template <typename Cond>
    bool WaitFor(Cond cond, int timeoutMs) {
        const Clock::time_point until = Clock::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
        while (!g_stop) {
            if (cond()) return true;
            if (timeoutMs >= 0 && Clock::now() >= until) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    // The next client frame of the gate stage (frames are kept until the map login is over).
    bool NextFrame(kit::GameServerDouble::Frame& frame) {
        if (!WaitFor([&] { return m_server.ReceivedCount() > m_seen; }, kStepWaitMs)) return false;
        frame = m_server.Received()[m_seen++];
        return true;
    }

    bool Gate() {
        kit::GameServerDouble::Frame frame;
        bool listed = false;
        while (!listed) {
            if (!NextFrame(frame)) {
                Log("the gate waited in vain");
                return false;
            }
            const Clock::time_point start = Clock::now();
            switch (frame.opcode) {
                case 0x2001:
                    m_server.AnswerGateHello("demo-gate-key");
                    break;
                case 0xE001:
                    m_server.SendFrame(0xE001, {0, 0, 0, 0, 0});
                    break;
                case 0xE002:
                    m_server.SendFrame(0xE002, kit::CharacterListAnswer(m_characters));
                    listed = true;
                    break;
                default:
                    break;
            }
            Log("gate 0x%04X (%zu bytes) (%.1f ms)", frame.opcode, frame.body.size(), Ms(start));
        }
        return true;
    }

    bool MapLogin() {
        // The chosen character comes with the first map-login step: its id picks the scene. A person
        // takes the time they need on the character screen; a signal or the client leaving ends it.
        auto asked = [&] {
            for (const auto& f : m_server.Received())
                if (f.opcode == 0xD101) return true;
            return false;
        };
        if (!WaitFor([&] { return asked() || m_server.WaitForClientClosed(0); }, -1) || !asked()) return false;
        for (const auto& f : m_server.Received())
            if (f.opcode == 0xD101 && f.body.size() >= 4)
                for (const kit::MapLoginScene& scene : m_characters)
                    if (int32_t(U32At(f.body, 0)) == scene.characterId) m_scene = scene;
        kit::MapLoginScript script(m_server, m_scene);
        script.stop = [] { return g_stop != 0; };
        Clock::time_point start = Clock::now();
        script.beforeAnswer = [&](uint16_t opcode) {
            Log("map login 0x%04X (%.1f ms)", opcode, Ms(start));
            start = Clock::now();
        };
        const std::vector<uint16_t> answered = script.Run([] {}, kStepWaitMs);
        if (answered.empty() || answered.back() != 0xD10E) {
            Log("the map login stopped after %zu steps", answered.size());
            return false;
        }
        // Frames after the game-entry request belong to the game.
        const std::vector<kit::GameServerDouble::Frame> all = m_server.TakeReceived();
        size_t after = all.size();
        for (size_t i = all.size(); i-- > 0;)
            if (all[i].opcode == 0xD10E) {
                after = i + 1;
                break;
            }
        m_pending.assign(all.begin() + long(after), all.end());
        Log("character %s entered the game", m_scene.name.c_str());
        return true;
    }

    bool Game() {
        m_money = kStartMoney;
        m_server.SendFrame(0x1506, kit::MoneyNotice(0, kStartMoney, kStartMoney));
        // The merchant beside the start point, two wolves a little further on.
        const kit::MapLoginScene& s = m_scene;
        m_server.SendFrame(0x1202, kit::EntityAppearBody(kMerchantType, kMerchantId, s.x + 120, s.y, s.z, 100, 1));
        m_server.SendFrame(0x1202, kit::EntityAppearBody(kBankerType, kBankerId, s.x - 120, s.y, s.z, 100, 1));
        m_server.SendFrame(0x1202, kit::EntityAppearBody(kWolfType, 801, s.x + 600, s.y, s.z + 300, 500, 3));
        m_server.SendFrame(0x1202, kit::EntityAppearBody(kWolfType, 802, s.x - 500, s.y, s.z + 400, 500, 3));
        Clock::time_point nextWalk = Clock::now() + std::chrono::seconds(2);
        bool outward = true;
        while (!g_stop) {
            for (const kit::GameServerDouble::Frame& frame : m_pending) Handle(frame);
            m_pending = m_server.TakeReceived();
            if (m_pending.empty() && m_server.WaitForClientClosed(0)) {
                Log("client left");
                return true;
            }
            if (Clock::now() >= nextWalk) {
                // The wolves walk back and forth (move state 0x60006).
                const float d = outward ? 400.0f : -400.0f;
                m_server.SendFrame(0x1205, kit::MoveBody(kWolfType, 801, 0x60006, s.x + 600, s.y, s.z + 300,
                                                         s.x + 600 + d, s.y, s.z + 300));
                m_server.SendFrame(0x1205, kit::MoveBody(kWolfType, 802, 0x60006, s.x - 500, s.y, s.z + 400,
                                                         s.x - 500, s.y, s.z + 400 + d));
                outward = !outward;
                nextWalk = Clock::now() + std::chrono::seconds(4);
            }
            if (m_pending.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }

    void Handle(const kit::GameServerDouble::Frame& frame) {
        const Clock::time_point start = Clock::now();
        const std::vector<uint8_t>& b = frame.body;
        const char* what = "not answered";
        switch (frame.opcode) {
            case 0x8004:  // alive call
                m_server.SendFrame(0x8004, Vec(kit::LeBytes().I32(m_scene.characterId).I32(8)));
                what = "alive";
                break;
            case 0x1A2E:  // set-file time: no copy on this server
                m_server.SendFrame(0x1A2E, {0});
                what = "set file";
                break;
            case 0x120F:  // move value report: the value goes back as the player's
                m_server.SendFrame(0x1210, Vec(kit::LeBytes().U32(m_scene.typeWord).U32(uint32_t(m_scene.characterId))
                                                   .I32(int32_t(U32At(b, 0)))));
                what = "move value";
                break;
            case 0x1207:
            case 0x1211:
                what = "move";
                break;
            case 0x1F03: {  // a normal chat line: sent back to the sender as the others would see it
                const size_t textLength = U16At(b, 4), linkLength = U16At(b, 6);
                if (b.size() < 11 + textLength + linkLength) {
                    what = "chat line too short";
                    break;
                }
                const std::string text(b.begin() + 11, b.begin() + 11 + long(textLength));
                const std::vector<uint8_t> links(b.begin() + 11 + long(textLength),
                                                 b.begin() + 11 + long(textLength + linkLength));
                const uint8_t kinds[3] = {b[8], b[9], b[10]};
                m_server.SendFrame(0x1F03, kit::ChatLineAnswer(uint32_t(m_scene.characterId), m_scene.name, 0, text,
                                                               kinds, links));
                what = "chat";
                break;
            }
            case 0x1A1F:  // the menu of an NPC that asks first
                m_server.SendFrame(0x1A1F, Vec(kit::LeBytes().U8(0).U32(U32At(b, 0)).U32(U32At(b, 4)).I32(0).I32(0)));
                what = "npc menu";
                break;
            case 0x1513:
            case 0x1515:
                Buy(frame.opcode, b);
                what = "buy";
                break;
            case 0x1D2A:
            case 0x1D0E:
            case 0x1D0F:
            case 0x1D10:
            case 0x1D11:
            case 0x1D14:
            case 0x1D17:
                Bank(frame.opcode, b);
                what = "bank";
                break;
            default:
                break;
        }
        Log("game 0x%04X (%zu bytes) %s (%.1f ms)", frame.opcode, b.size(), what, Ms(start));
    }

    // A purchase from the merchant: the goods go to the next free main-bag slot, the price is taken.
    void Buy(uint16_t opcode, const std::vector<uint8_t>& b) {
        const uint32_t npcType = U32At(b, 0), npcId = U32At(b, 4), goods = U32At(b, 8);
        const int count = b.size() > 16 ? std::max<int>(1, b[16]) : 1;
        const int64_t price = kItemPrice * count;
        kit::QrItemBytes item;
        item.type = goods;
        item.id = m_nextItemId;
        item.inventory = 1;
        item.slot = m_nextSlot;
        item.stack = uint8_t(count);
        uint8_t result = 0;
        if (b.size() < 20 || npcType != kMerchantType || npcId != kMerchantId || m_money < price || m_nextSlot >= 40)
            result = 1;
        if (result == 0) {
            m_money -= price;
            m_bag.push_back(item);
            ++m_nextItemId;
            ++m_nextSlot;
        }
        m_server.SendFrame(opcode, kit::BuyAnswer(result, item, m_money));
    }

    // The bank: its list (a sword in slot 0 at first), deposits from the bags, withdrawals into the
    // next free bag slot, moves and swaps inside it, and its money.
    void Bank(uint16_t opcode, const std::vector<uint8_t>& b) {
        if (!m_bankFilled) {
            m_bank.assign(kBankSlots, kit::QrItemBytes());
            m_bank[0].type = 3001;
            m_bank[0].id = m_nextItemId++;
            m_bankFilled = true;
        }
        auto slotOk = [](size_t slot) { return slot < size_t(kBankSlots); };
        switch (opcode) {
            case 0x1D2A: {
                kit::LeBytes list(6599);
                int count = 0;
                list.At(0).U8(0).U32(uint32_t(m_bankMoney)).I32(int32_t(m_bankMoney >> 32)).U8(kBankSlots);
                for (int slot = 0; slot < kBankSlots; ++slot) {
                    if (!m_bank[size_t(slot)].type) continue;
                    kit::QrItemBytes record = m_bank[size_t(slot)];
                    record.inventory = 100;
                    record.slot = uint8_t(slot);
                    list.At(11 + 61 * count++).Bytes(record.Bytes());
                }
                list.At(10).U8(uint8_t(count));
                m_server.SendFrame(opcode, Vec(list));
                break;
            }
            case 0x1D0E: {  // banker key, item id, inventory, slot, bank slot
                const uint32_t id = U32At(b, 8);
                const size_t slot = b.size() >= 15 ? b[14] : kBankSlots;
                const auto carried = std::find_if(m_bag.begin(), m_bag.end(), [&](const kit::QrItemBytes& i) { return i.id == id; });
                const bool ok = slotOk(slot) && !m_bank[slot].type && carried != m_bag.end();
                if (ok) {
                    m_bank[slot] = *carried;
                    m_bag.erase(carried);
                }
                m_server.SendFrame(opcode, Vec(kit::LeBytes().U8(ok ? 0 : 3).U32(id).U8(uint8_t(slot))));
                break;
            }
            case 0x1D0F: {  // banker key, bank slot
                const size_t slot = b.size() >= 9 ? b[8] : kBankSlots;
                const bool ok = slotOk(slot) && m_bank[slot].type && m_nextSlot < 40;
                const uint8_t to = m_nextSlot;
                if (ok) {
                    kit::QrItemBytes item = m_bank[slot];
                    item.inventory = 1;
                    item.slot = m_nextSlot++;
                    m_bag.push_back(item);
                    m_bank[slot] = kit::QrItemBytes();
                }
                m_server.SendFrame(opcode, Vec(kit::LeBytes().U8(ok ? 0 : 4).U8(1).U8(to)));
                break;
            }
            case 0x1D10:
            case 0x1D11: {  // the amount (low, high), then the banker key
                const int64_t amount = b.size() >= 8 ? int64_t(uint64_t(U32At(b, 0)) | (uint64_t(U32At(b, 4)) << 32)) : 0;
                const bool in = opcode == 0x1D10;
                const bool ok = amount > 0 && (in ? amount <= m_money : amount <= m_bankMoney);
                if (ok) {
                    m_money += in ? -amount : amount;
                    m_bankMoney += in ? amount : -amount;
                    m_server.SendFrame(0x1506, kit::MoneyNotice(0, in ? -amount : amount, m_money));
                    m_server.SendFrame(0x1D13, Vec(kit::LeBytes().U32(uint32_t(m_bankMoney)).I32(int32_t(m_bankMoney >> 32))));
                }
                m_server.SendFrame(opcode, {uint8_t(ok ? 0 : 5)});
                break;
            }
            case 0x1D14:  // banker id, item id, slot, target
            case 0x1D17: {  // banker id, slot, other slot
                const size_t at = opcode == 0x1D14 ? 8 : 4;
                const size_t from = b.size() >= at + 2 ? b[at] : kBankSlots, to = b.size() >= at + 2 ? b[at + 1] : kBankSlots;
                bool ok = slotOk(from) && slotOk(to) && from != to && m_bank[from].type;
                if (ok && opcode == 0x1D14) ok = !m_bank[to].type;
                if (ok && opcode == 0x1D17) ok = m_bank[to].type != 0;
                if (ok) std::swap(m_bank[from], m_bank[to]);
                m_server.SendFrame(opcode, {uint8_t(ok ? 0 : 9), uint8_t(from), uint8_t(to)});
                break;
            }
            default:
                break;
        }
    }

    kit::GameServerDouble& m_server;
    std::vector<kit::MapLoginScene> m_characters;
    kit::MapLoginScene m_scene;
    std::vector<kit::GameServerDouble::Frame> m_pending;
    size_t m_seen = 0;
    int64_t m_money = 0;
    int64_t m_bankMoney = 0;
    std::vector<kit::QrItemBytes> m_bank;  // by bank slot; type 0: empty
    std::vector<kit::QrItemBytes> m_bag;   // what was bought or withdrawn
    bool m_bankFilled = false;
    uint32_t m_nextItemId = 0x10000;
    uint8_t m_nextSlot = 0;
};

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fprintf(stderr, "usage: kavel-demoserver [--id ID] [--password PASSWORD] (1 to 32 characters, no blanks)\n");
        return 2;
    }
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    // The certificate the client checks the login service against; the key stays in memory.
    std::string folderName = (std::filesystem::temp_directory_path() / "kavel-demo-XXXXXX").string();
    if (!mkdtemp(folderName.data())) {
        std::perror("kavel-demoserver: temporary folder");
        return 1;
    }
    const std::filesystem::path folder = folderName;
    int status = 0;
    {
        kit::GameServerDouble game;
        game.RefuseOtherClients(true);
        kit::HttpTestServer web{true};
        const std::string caFile = (folder / "login-ca.pem").string();
        std::ofstream(caFile) << web.CertificatePem();
        if (game.Port() == 0 || web.Port() == 0 || web.CertificatePem().empty()) {
            std::fprintf(stderr, "kavel-demoserver: cannot listen on 127.0.0.1\n");
            status = 1;
        } else {
            ServeWebLogin(web, options, game.Port());
            std::printf("setvariable LoginAddress https://127.0.0.1:%u/demo&0&JP&1\n", unsigned(web.Port()));
            std::printf("setvariable LoginAllowedHosts 127.0.0.1\n");
            std::printf("setvariable LoginCaFile %s\n", caFile.c_str());
            std::printf("ready\n");
            std::fflush(stdout);
            Log("login https://127.0.0.1:%u/demo, gate 127.0.0.1:%u, account %s", unsigned(web.Port()),
                unsigned(game.Port()), options.id.c_str());
            GameSession session(game);
            if (!session.Run() && !g_stop) status = 1;
            // The session is over (the client left, or a step timed out): wait for the stop.
            while (!g_stop) std::this_thread::sleep_for(std::chrono::milliseconds(50));
            if (game.RefusedClients() > 0) Log("%zu further clients were refused", game.RefusedClients());
        }
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    Log("stopped");
    return status;
}
