#pragma once
// kavel-demoserver as the tests run it and a client's link to it as bytes: the server started on a
// world of its own (its printed config lines read back), the web login posted over HTTPS, and the
// gate and game links with their cipher, for the protocol tests of the demo world.
#include "app/base/BugReport.h"
#include "support/ClientProcess.h"
#include "support/LeBytes.h"
#include "support/PeerCipher.h"
#include "support/TestKit.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace kit {

inline const std::string kDemoServerProgram = std::string(KAVEL_BINARY_DIR) + "/tools/kavel-demoserver";

// The server started with its standard output in a file (the shell execs it: same process). Its
// temporary folder (the login certificate) lies in `scratch`, which goes with the object however the
// server ended; a test process killed on its time limit takes the server with it (SIGTERM: it removes
// its folder itself).
struct DemoServer {
    TempDataRoot root;
    TempFolder scratch{"kavel-demotmp"};
    ClientProcess process;
    std::map<std::string, std::string> settings;  // setvariable NAME VALUE lines
    std::vector<uint16_t> gatePorts;  // every game server's gate, in the server list's order
    // Started with --developer-gate: a link (or a client sent straight to the gate) may log in at
    // the gate without a web login, as the ID's account. A test of the gate's own check clears it.
    bool developerGate = true;
    // Its log lines go nowhere (a load run: nobody reads them, and a full pipe would hold the server).
    bool quiet = false;
    std::vector<std::pair<std::string, std::string>> environment;  // more of the server's environment

    bool Start(const std::vector<std::string>& args, std::string& why) {
        std::filesystem::remove(root.Path() + "/lines");
        settings.clear();
        std::vector<std::string> shellArgs = {"-c", quiet ? "exec \"$0\" \"$@\" >\"$OUT\" 2>/dev/null" : "exec \"$0\" \"$@\" >\"$OUT\"",
                                              kDemoServerProgram};
        if (developerGate) shellArgs.push_back("--developer-gate");
        shellArgs.insert(shellArgs.end(), args.begin(), args.end());
        process.deathSignal = SIGTERM;
        std::vector<std::pair<std::string, std::string>> env = {
            {"OUT", root.Path() + "/lines"}, {"XDG_DATA_HOME", root.UserDataDir()}, {"TMPDIR", scratch.Path()}};
        env.insert(env.end(), environment.begin(), environment.end());
        if (!process.Start("/bin/sh", shellArgs, root.Path(), env)) {
            why = "not started";
            return false;
        }
        const bool ready = Eventually([&] { return root.ReadFile("lines").find("ready\n") != std::string::npos; }, 10000);
        if (!ready) {
            why = "never ready\n" + process.Stderr();
            return false;
        }
        std::istringstream lines(root.ReadFile("lines"));
        gatePorts.clear();
        for (std::string line; std::getline(lines, line);) {
            std::istringstream words(line);
            std::string word, name, value;
            words >> word;
            if (word == "setvariable" && words >> name >> value) settings[name] = value;
            for (unsigned port; word == "gates" && words >> port;) gatePorts.push_back(uint16_t(port));
        }
        return true;
    }
    // The web login's base address (the login address without its further fields).
    std::string Base() const { return settings.at("LoginAddress").substr(0, settings.at("LoginAddress").find('&')); }
    std::string Post(const std::string& path, const std::string& form) {
        char answer[1024] = {};
        const int result = HttpPostRequest((Base() + path).c_str(), answer, sizeof answer, form.c_str(),
                                           settings.at("LoginCaFile").c_str());
        return result == 0 ? std::string(answer) : "transport " + std::to_string(result);
    }
};

// What a web login opened: the gate login brings it back.
struct WebSession {
    int32_t accountNumber = 0;
    std::string key, id;
};

// The web login with an ID and password (the account is made on its first login): false with the
// answer in why when it gave no session.
inline bool WebLogin(DemoServer& demo, const std::string& id, const std::string& password, WebSession& session,
                     std::string& why) {
    const std::string answer =
        demo.Post("/KavelAuth/Login3.asp?nation=JP", "id=" + id + "&passwd=" + password + "&ver=1&test=0&code=0&pcode=0");
    const size_t bar = answer.find('|'), second = bar == std::string::npos ? bar : answer.find('|', bar + 1);
    if (second == std::string::npos || bar < 32) return why = "web login answered \"" + answer + "\"", false;
    session.key = answer.substr(0, std::min<size_t>(bar, 37));
    session.accountNumber = std::stoi(answer.substr(bar + 1, second - bar - 1));
    session.id = id;
    return true;
}

// The gate login's 71 bytes as the client builds them from a web session (none: all zero, as a
// client sent straight to the gate sends them).
inline std::vector<uint8_t> GateLoginBody(const WebSession* session) {
    if (!session) return std::vector<uint8_t>(71, 0);
    // Each text field ends with a zero byte, as the client writes them (the key's first 36 characters).
    return BytesOf(LeBytes(71).At(0).I32(session->accountNumber).Text(session->key.substr(0, 36), 37).U8(1).U8(1)
                       .Text(session->id.substr(0, 20), 21).Text("JP", 3));
}

// Stops the server with the signal and waits for it to end; false when it did not.
inline bool StopWith(DemoServer& demo, int signal) {
    int code = -1;
    return ::kill(demo.process.Pid(), signal) == 0 && demo.process.WaitForExit(5000, code);
}

inline int Connect(uint16_t port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    sa.sin_port = htons(port);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// The gate's port, from the server list.
inline uint16_t GatePort(DemoServer& demo) {
    const std::string list = demo.Post("/KavelAuth/ServerListall5.asp?id=demo", "");
    std::smatch gate;
    if (!std::regex_search(list, gate, std::regex(R"(^Demo(?: 1)?\|127\.0\.0\.1\|(\d+)\|)"))) return 0;
    return uint16_t(std::stoi(gate[1]));
}

// The client's side of the gate and game links as bytes: frames of u16 opcode, u16 length, body;
// bodies of opcodes with bit 15 enciphered on the way out, with bit 14 deciphered on the way in, on
// one key stream keyed by the gate hello's answer.
class GameLink {
public:
    explicit GameLink(uint16_t port) : m_fd(Connect(port)) {}
    // Closed gracefully: our side is ended first (what we sent goes before the end of stream), then
    // what the server sends is read until it ends its side, so the close sends no reset. The server
    // ends its side once it has played ours; a starved one took more than 3 s, so it gets 15.
    ~GameLink() {
        if (m_fd < 0) return;
        ::shutdown(m_fd, SHUT_WR);
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        char sink[4096];
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now()).count();
            pollfd p{m_fd, POLLIN, 0};
            if (left <= 0 || ::poll(&p, 1, int(left)) <= 0 || ::recv(m_fd, sink, sizeof sink, 0) <= 0) break;
        }
        ::close(m_fd);
    }
    bool Ok() const { return m_fd >= 0; }
    int Fd() const { return m_fd; }
    bool Send(uint16_t opcode, std::vector<uint8_t> body) {
        if (opcode & 0x8000) m_cipher.Apply(body.data(), body.size());
        const std::string frame = LeBytes().U16(opcode).U16(uint16_t(body.size())).Str() +
                                  std::string(body.begin(), body.end());
        return ::send(m_fd, frame.data(), frame.size(), MSG_NOSIGNAL) == ssize_t(frame.size());
    }
    // The first frame of the opcode that pred takes, waiting for it; frames not taken stay for later
    // calls. False on time-out or end of stream.
    bool Next(uint16_t opcode, std::vector<uint8_t>& body, int timeoutMs = 10000,
              const std::function<bool(const LeView&)>& pred = nullptr) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            while (m_in.size() >= 4) {
                const uint16_t op = uint16_t(m_in[0] | m_in[1] << 8), length = uint16_t(m_in[2] | m_in[3] << 8);
                if (m_in.size() < 4u + length) break;
                std::vector<uint8_t> b(m_in.begin() + 4, m_in.begin() + 4 + length);
                m_in.erase(m_in.begin(), m_in.begin() + 4 + length);
                if (op & 0x4000) m_cipher.Apply(b.data(), b.size());
                if (op == 0x2001) m_cipher.SetKeyText(reinterpret_cast<const char*>(b.data()), b.size());
                m_frames.emplace_back(op, std::move(b));
            }
            for (auto it = m_frames.begin(); it != m_frames.end(); ++it)
                if (it->first == opcode && (!pred || pred(LeView(it->second)))) {
                    body = it->second;
                    m_frames.erase(it);
                    return true;
                }
            const int left = int(std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now()).count());
            pollfd p{m_fd, POLLIN, 0};
            if (left <= 0 || ::poll(&p, 1, left) <= 0) return false;
            uint8_t buffer[65536];
            const ssize_t n = ::recv(m_fd, buffer, sizeof buffer, 0);
            if (n <= 0) return false;
            m_in.insert(m_in.end(), buffer, buffer + n);
        }
    }
    // Reads what has come without waiting and forgets its whole frames, the key stream kept in step:
    // a client that reads all it is sent and looks at none of it. The frames of the opcode dropped.
    size_t DropWhatCame(uint16_t counted) {
        size_t dropped = 0;
        uint8_t buffer[65536];
        for (ssize_t n; (n = ::recv(m_fd, buffer, sizeof buffer, MSG_DONTWAIT)) > 0;) m_in.insert(m_in.end(), buffer, buffer + n);
        size_t at = 0;
        while (m_in.size() - at >= 4) {
            const uint16_t op = uint16_t(m_in[at] | m_in[at + 1] << 8), length = uint16_t(m_in[at + 2] | m_in[at + 3] << 8);
            if (m_in.size() - at < 4u + length) break;
            if (op & 0x4000) m_cipher.Apply(m_in.data() + at + 4, length);
            if (op == 0x2001) m_cipher.SetKeyText(reinterpret_cast<const char*>(m_in.data() + at + 4), length);
            dropped += op == counted;
            at += 4u + length;
        }
        m_in.erase(m_in.begin(), m_in.begin() + long(at));
        return dropped;
    }
    // Reads what has come without waiting, then takes the first frame of the opcode when it is there.
    bool NextIfThere(uint16_t opcode, std::vector<uint8_t>& body) {
        uint8_t buffer[65536];
        for (ssize_t n; (n = ::recv(m_fd, buffer, sizeof buffer, MSG_DONTWAIT)) > 0;) m_in.insert(m_in.end(), buffer, buffer + n);
        return Next(opcode, body, 0);
    }
    // Reads what has come without waiting and drops every frame read (keeping the key stream in step):
    // a link that only talks, such as a walking load player, never lets the server's frames pile up.
    // False at the end of the stream.
    bool DropWhatCame() {
        uint8_t buffer[65536];
        ssize_t n = 0;
        while ((n = ::recv(m_fd, buffer, sizeof buffer, MSG_DONTWAIT)) > 0) m_in.insert(m_in.end(), buffer, buffer + n);
        std::vector<uint8_t> none;
        Next(0, none, 0, [](const LeView&) { return false; });
        m_frames.clear();
        return n != 0;
    }
    // Sends and waits for the answer of the same opcode.
    bool Ask(uint16_t opcode, const std::vector<uint8_t>& body, std::vector<uint8_t>& answer) {
        return Send(opcode, body) && Next(opcode, answer);
    }
    // Hello, gate login (with the web session, or none), character list: the listed characters'
    // names by id.
    bool Gate(std::map<int32_t, std::string>& characters, const WebSession* session = nullptr) {
        std::vector<uint8_t> answer;
        if (!Ask(0x2001, {}, answer) || !Ask(0xE001, GateLoginBody(session), answer) || answer.size() < 4 ||
            LeView(answer).I32(0) != 0 || !Ask(0xE002, {}, answer))
            return false;
        characters.clear();
        const LeView list(answer);
        for (int32_t i = 0; i < list.I32(4) && i < 4; ++i)
            characters[list.I32(12 + 336 * size_t(i))] = list.Text(12 + 336 * size_t(i) + 4, 21);
        return true;
    }
    // The creation answer's result (the new id in id).
    // A character made as the character screen's Create makes it (a human man unless the type word
    // names another race and sex); the answer's code, 9999 without an answer.
    int32_t Create(const std::string& name, int32_t& id, uint32_t type = 0x30180) {
        std::vector<uint8_t> answer;
        const std::string body = LeBytes().Text(name, 21).U32(type).U8(1).U8(2).I32(0).Str();
        if (!Ask(0xA001, std::vector<uint8_t>(body.begin(), body.end()), answer) || answer.size() != 8) return 9999;
        id = LeView(answer).I32(4);
        return LeView(answer).I32(0);
    }
    int32_t Delete(int32_t id) {
        std::vector<uint8_t> answer;
        const std::string body = LeBytes().I32(id).Str();
        if (!Ask(0xA002, std::vector<uint8_t>(body.begin(), body.end()), answer) || answer.size() != 4) return 9999;
        return LeView(answer).I32(0);
    }
    // The map login's first and last steps for the character; the money the game then shows (and
    // the character answer in character when given).
    bool Enter(int32_t id, int64_t& money, std::vector<uint8_t>* character = nullptr) {
        std::vector<uint8_t> answer;
        const std::string body = LeBytes().I32(id).Str();
        if (!Ask(0xD101, std::vector<uint8_t>(body.begin(), body.end()), answer) || answer.empty() || answer[0] != 0) return false;
        if (character) *character = answer;
        if (!Ask(0xD10E, {}, answer) || !Next(0x1506, answer) || answer.size() != 17) return false;
        money = LeView(answer).I64(9);
        return true;
    }

private:
    int m_fd;
    PeerCipher m_cipher;
    std::vector<uint8_t> m_in;
    std::deque<std::pair<uint16_t, std::vector<uint8_t>>> m_frames;  // read, not yet taken
};

// A gate serves one client at a time: a client that comes while the server still lets the last one
// go is turned away at once, and is taken once the gate is free.
inline bool GateOnceFree(std::unique_ptr<GameLink>& link, uint16_t port, std::map<int32_t, std::string>& listed) {
    return Eventually([&] {
        link = std::make_unique<GameLink>(port);
        return link->Ok() && link->Gate(listed);
    }, 10000);
}

inline std::vector<uint8_t> Body(const LeBytes& b) { return BytesOf(b); }

// Where every new character of the demo stands when it first enters the game (the town's start point).
constexpr float kDemoStartX = 296056.0f, kDemoStartY = 3906.3f, kDemoStartZ = 285486.0f;

// A new character in the game, on a fresh world.
struct InGame {
    DemoServer demo;
    std::unique_ptr<GameLink> link;
    int32_t id = 0;
    float x = 296056.0f, y = 3906.3f, z = 285486.0f;  // the start point

    bool Start(const std::string& name, std::string& why, const std::vector<std::string>& args = {}) {
        if (!demo.Start(args, why)) return false;
        link = std::make_unique<GameLink>(GatePort(demo));
        std::map<int32_t, std::string> listed;
        int64_t money = 0;
        if (!link->Gate(listed) || link->Create(name, id) != 0 || !link->Enter(id, money)) {
            why = "not in the game\n" + demo.process.Stderr();
            return false;
        }
        return true;
    }
    // The demo stopped and started again on its world file, the character entered anew on a new link:
    // what a later session finds of what this one did (money as the world kept it).
    bool Restart(int64_t& money, std::string& why) {
        link.reset();
        if (!StopWith(demo, SIGTERM) || !demo.Start({}, why)) return why = "no restart: " + why, false;
        link = std::make_unique<GameLink>(GatePort(demo));
        std::map<int32_t, std::string> listed;
        if (!link->Gate(listed) || !link->Enter(id, money)) return why = "not back in the game\n" + demo.process.Stderr(), false;
        return true;
    }
    // The player's move report to a place (the move target is where it stands for the server).
    bool MoveTo(float toX, float toZ) {
        x = toX, z = toZ;
        return link->Send(0x1207, Body(LeBytes().U32(0x60006).F32(x).F32(y).F32(z).F32(x).F32(y).F32(z).U32(0).U32(0)));
    }
};

// The gates of the server list (one per client the server takes), in order.
inline std::vector<uint16_t> GatePorts(DemoServer& demo) {
    const std::string list = demo.Post("/KavelAuth/ServerListall5.asp?id=demo", "");
    std::vector<uint16_t> ports;
    const std::regex row(R"(Demo \d\|127\.0\.0\.1\|(\d+)\|)");
    for (auto it = std::sregex_iterator(list.begin(), list.end(), row); it != std::sregex_iterator(); ++it)
        ports.push_back(uint16_t(std::stoi((*it)[1])));
    return ports;
}

// A player of the shared world on a gate of its own: a new character made and entered, with the
// bag items and money the map login gave it.
struct WorldPlayer {
    std::unique_ptr<GameLink> link;
    int32_t id = 0;
    std::string name;
    int64_t money = 0;
    struct Carried {
        uint32_t type, id;
        uint8_t inventory, slot, stack;
    };
    std::vector<Carried> items;
    std::map<std::string, uint32_t> seen;  // everyone it saw appear, by name

    // Makes the character (create is false: takes the one of that name) and enters the game.
    bool Enter(uint16_t port, const std::string& characterName, std::string& why, bool create = true) {
        name = characterName;
        link = std::make_unique<GameLink>(port);
        std::map<int32_t, std::string> listed;
        if (!link->Ok() || !link->Gate(listed)) return why = "no gate for " + name, false;
        id = 0;
        for (const auto& [listedId, listedName] : listed)
            if (listedName == name) id = listedId;
        if (create && link->Create(name, id) != 0) return why = "not made: " + name, false;
        std::vector<uint8_t> b;
        if (!id || !link->Ask(0xD101, BytesOf(LeBytes().I32(id)), b) || b.empty() || b[0] != 0 || !link->Ask(0xD102, {0}, b))
            return why = "no map login for " + name, false;
        const LeView page(b);
        items.clear();
        for (size_t i = 0; i < page.U8(5); ++i) {
            const size_t at = 6 + 61 * i;
            items.push_back(Carried{page.U32(at), page.U32(at + 4), page.U8(at + 50), page.U8(at + 51), page.U8(at + 52)});
        }
        if (!link->Ask(0xD10E, {}, b) || !link->Next(0x1506, b) || b.size() != 17) return why = "not in the game: " + name, false;
        money = LeView(b).I64(9);
        return true;
    }
    // Waits for the appearance of a character by name; its id (0 when it never came).
    uint32_t Sees(const std::string& who, int timeoutMs = 5000) {
        if (seen.count(who)) return seen[who];
        std::vector<uint8_t> b;
        while (link->Next(0x1209, b, timeoutMs)) {
            const LeView v(b);
            seen[v.Text(51, 21)] = v.U32(4);
            if (v.Text(51, 21) == who) return v.U32(4);
        }
        return 0;
    }
    // The move report to a place from the start point.
    bool MoveTo(float dx, float dz) {
        const float sx = 296056.0f, sy = 3906.3f, sz = 285486.0f;
        return link->Send(0x1207, BytesOf(LeBytes().U32(0x60006).F32(sx).F32(sy).F32(sz).F32(sx + dx).F32(sy).F32(sz + dz)
                                              .U32(0).U32(0)));
    }
    const Carried* Carrying(uint32_t type) const {
        for (const Carried& c : items)
            if (c.type == type) return &c;
        return nullptr;
    }
};

// Before a walk's real client comes, as a client's bytes: the account's first character buys one of
// each of the merchant's goods named and stands before a town NPC (dx, dz from the start point),
// 200 nearer the camera.
inline bool BuyAndStandBefore(DemoServer& demo, const std::vector<uint32_t>& goods, float dx, float dz, std::string& why) {
    constexpr uint32_t kMerchant = 0x50003, kMerchantId = 603;
    GameLink link(GatePort(demo));
    std::map<int32_t, std::string> listed;
    int64_t money = 0;
    if (!link.Gate(listed) || listed.empty() || !link.Enter(listed.begin()->first, money)) return why = "not entered", false;
    std::vector<uint8_t> b;
    for (uint32_t type : goods)
        if (!link.Ask(0x1513, Body(LeBytes(20).At(0).U32(kMerchant).U32(kMerchantId).U32(type).At(16).U8(1)), b) || b.at(0) != 0)
            return why = "not bought\n" + demo.process.Stderr(), false;
    const InGame start;
    const float x = start.x + dx, z = start.z + dz + 200;
    return link.Send(0x1207, Body(LeBytes().U32(0x60006).F32(x).F32(start.y).F32(z).F32(x).F32(start.y).F32(z).U32(0).U32(0))) ||
           (why = "no move", false);
}

// The first answer byte of a request (0xEE when none came).
inline uint8_t AskCode(GameLink& link, uint16_t opcode, const std::vector<uint8_t>& body) {
    std::vector<uint8_t> answer;
    return link.Ask(opcode, body, answer) && !answer.empty() ? answer[0] : 0xEE;
}

// A request's whole answer ({0xEE} when none came).
inline std::vector<uint8_t> AskAnswer(GameLink& link, uint16_t opcode, const std::vector<uint8_t>& body) {
    std::vector<uint8_t> answer;
    return link.Ask(opcode, body, answer) ? answer : std::vector<uint8_t>{0xEE};
}

// A purchase of count of the goods from a shop (0x1513): its result, the item bought {type, id, bag
// slot} and the purse after it (result 0xEE when no whole answer came).
struct BoughtItem {
    uint8_t result = 0xEE;
    uint32_t type = 0, id = 0;
    uint8_t slot = 0;
    int64_t money = 0;
};
inline BoughtItem BuyFrom(GameLink& link, uint32_t npc, uint32_t npcId, uint32_t goods, uint8_t count) {
    const std::vector<uint8_t> a = AskAnswer(link, 0x1513, Body(LeBytes(20).At(0).U32(npc).U32(npcId).U32(goods).At(16).U8(count)));
    if (a.size() != 70) return {};
    const LeView in(a);
    return BoughtItem{a[0], in.U32(1), in.U32(5), a[1 + 51], in.I64(62)};
}
// Its item reference {type, id, bag, slot}; none is ten zero bytes.
inline LeBytes& ItemRef(LeBytes& b, const BoughtItem* item) {
    return item ? b.U32(item->type).U32(item->id).U8(1).U8(item->slot) : b.Zeros(10);
}

// The guild street, from the start point (the demo's DemoRules.h): its people 150 apart from Wren at
// its near end (1600 left): the registrar, Odo, the warehouse keeper, the war keeper, the war gate.
constexpr float kGuildStreetDz = -500.0f, kRegistrarDx = -1750.0f, kWarehouseKeeperDx = -2050.0f, kWarKeeperDx = -2200.0f;
// A guild founded by a world player at the start point: it walks up to the registrar on the guild
// street, takes its charter, signed and rewarded (level 30), founds the guild with it and walks back.
// The founding answer's code (0xEE when the charter was not done).
inline uint8_t FoundAGuild(WorldPlayer& p, const std::string& name) {
    GameLink& link = *p.link;
    if (!p.MoveTo(kRegistrarDx, kGuildStreetDz - 200)) return 0xEE;
    const bool charter = AskCode(link, 0x1A03, Body(LeBytes().U32(3))) == 0 &&
                         AskCode(link, 0x1A04, Body(LeBytes().U32(3).U8(0))) == 0 &&
                         AskCode(link, 0x1A09, Body(LeBytes(32).At(0).U32(3))) == 0;
    const uint8_t code = charter ? AskCode(link, 0x2101, Body(LeBytes(30).At(0).Text(name, 18).U32(0x5003E).U32(620).I32(3))) : 0xEE;
    return p.MoveTo(0, 0) ? code : 0xEE;
}

// A player invited by name (0x1C08) and its acceptance of the invitation its client is told of.
inline bool InviteAndAccept(WorldPlayer& master, WorldPlayer& member) {
    std::vector<uint8_t> answer;
    if (AskCode(*master.link, 0x1C08, Body(LeBytes(21).At(0).Text(member.name, 21))) != 0) return false;
    if (!member.link->Next(0x1C04, answer, 5000) || LeView(answer).I32(4) != master.id) return false;
    return AskCode(*member.link, 0x1C05, Body(LeBytes().U8(1).I32(member.id).I32(master.id))) == 0;
}

// The real client sent straight to the demo's first gate (the developers' gate setting, its first
// character chosen): the road for a walk whose own behaviour starts in the game, after its world was
// set up as a client's bytes. Waits until the demo says the character entered the game. A gate port
// given sends it to that gate instead (a second player's client).
inline bool ShowClientAtDemoGate(DemoServer& demo, const TempDataRoot& root, ShownClient& client, std::string& why,
                                 const std::string& extraConfig = {}, uint16_t gatePort = 0) {
    // A link that set the world up is gone (its character saved and free) before the client comes.
    if (demo.process.Stderr().find("game 0x") != std::string::npos &&
        !Eventually([&] { return demo.process.Stderr().find("client left\n") != std::string::npos; }, 10000))
        return why = "the set-up link is still in the game", false;
    const size_t entered = demo.process.CountInStderr(" entered the game\n");
    // The demo's content switches come along, as run-demo.sh writes them; a walk's own switches join
    // them in the one setting (a second line of it would replace the first).
    const auto switches = demo.settings.find("DeveloperContentSwitches");
    std::string list = switches == demo.settings.end() ? "" : switches->second, extra = extraConfig;
    const std::string key = "setvariable DeveloperContentSwitches ";
    if (const size_t at = extra.find(key); at != std::string::npos) {
        const size_t end = extra.find('\n', at);
        const std::string own = extra.substr(at + key.size(), end == std::string::npos ? std::string::npos : end - at - key.size());
        list = list.empty() ? own : list + "," + own;
        extra.erase(at, end == std::string::npos ? std::string::npos : end - at + 1);
    }
    // The first character unless the walk names another.
    const bool ownIndex = extra.find("setvariable CharacterIndex ") != std::string::npos;
    const std::string config = GateConfig("127.0.0.1:" + std::to_string(gatePort ? gatePort : GatePort(demo))) +
                               (ownIndex ? "" : "setvariable CharacterIndex 1\n") +
                               (list.empty() ? "" : key + list + "\n") + extra;
    if (!MakeGeneratedGameFolder(root, why, config) || !client.Show(root, why)) return false;
    if (!Eventually([&] { return demo.process.CountInStderr(" entered the game\n") > entered; }, 30000))
        return why = "no character entered the game\n" + demo.process.Stderr() + client.Stderr(), false;
    return true;
}

}  // namespace kit
