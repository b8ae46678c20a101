// kavel-demoserver: a development server for trying the client without a game service. On
// 127.0.0.1 only, on ports the system chooses, it serves a small world kept in a SQLite file in the
// user's data folder: the web login over HTTPS (a certificate made at start; any ID and password
// make or open an account, Accounts.h), a server list of one server, the gate with the account's
// characters (made and deleted there), the map login, and in the game a merchant whose shop buys
// and sells, a banker, a guide, wolves that fight back, loot, experience and levels, death and
// revival, and the sample quests. Its clients share one world (Hub.h) with the residents the server
// drives (Residents.h): they see each other, chat, whisper and talk. Made from the test kit's loopback
// servers and message bodies.
//
//   kavel-demoserver [--id ID] [--password PASSWORD] [--fresh] [--max-clients N] [--war-period SECONDS] [--honor-cycle SECONDS]
//   [--baccarat-reveal SECONDS] [--tutorial-start] [--developer-gate]
//
// The ID's password: --password, or better KAVEL_DEMO_PASSWORD in the environment (a command line is
// seen by every user); demo's own when neither says.
//
// --developer-gate lets a client sent straight to the gate (no web login) play the ID's account.
//
// Once listening it prints the config.cfg lines that point a client at it, the first game server's
// gate ("gate HOST:PORT KIND"), then "ready";
// one line per request goes to standard error. Up to N clients (2 unless said) play at once, each
// on a game server of its own in the server list; while all are taken the web login answers that
// the service is busy, and a further connection to a taken server is closed at once. The
// area-occupation war runs a cycle of SECONDS (ten minutes unless said). SIGINT or SIGTERM stops it; its
// temporary folder (the certificate the client checks against) is removed then. The world's rules:
// DemoRules.h and docs/demo-world.md.
#include "Accounts.h"
#include "GmPages.h"
#include "AreaWar.h"
#include "Dungeon.h"
#include "Gm.h"
#include "Baccarat.h"
#include "CraftRules.h"
#include "Honor.h"
#include "Hub.h"
#include "Residents.h"
#include "Trade.h"
#include "Session.h"
#include "TempFolder.h"
#include "SocialRequests.h"
#include "SocialStore.h"
#include "Town.h"
#include "WorldStore.h"

#include "support/GameServerDouble.h"
#include "support/LoopbackServers.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <signal.h>
#include <string>
#include <memory>
#include <thread>
#include <vector>

namespace {

using demo::Clock;
using demo::Log;

volatile int g_stop = 0;
void OnSignal(int) { g_stop = 1; }

// The stopping signals, taken by the main thread alone once the serving threads run.
sigset_t StopSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGHUP);
    return set;
}

// Blocks until a stopping signal comes (one that came earlier counts).
void WaitForStop() {
    const sigset_t set = StopSignals();
    while (!g_stop) {
        int signal = 0;
        if (sigwait(&set, &signal) == 0) g_stop = 1;
    }
}

constexpr const char* kServiceTag = "KV_8.0.0.0";
// 221: the world map's Go buttons (TravelRules.h); 153: the card games (CardRules.h); 30: baccarat
// (BaccaratRules.h); 78: Home's next monster (the walk's "Home targets the wolf"); 202 and 179: the
// pet rebirth count-up window and the pets' rebirth counts (TravelRules.h); 134 and 183: the option
// composer's ascent skill and option item pages, 39: the composer's upgrade pages (CraftRules.h); 49:
// the pet keeper's "Revive a pet" row (its answer names the rebirth count the count-up asks for).
// The service's own switch 204 stays on: the GM's windows (the GM account, GmPages.h).
constexpr const char* kDemoContentSwitches = "221,153,30,78,202,179,225,134,183,39,49";
constexpr const char* kServerName = "Demo";
// The service kind the server list gives each game server (its ninth field).
constexpr int kServerKind = 1;
// Game servers (one client plays on each): the gate login's server number is a byte, and the client
// reads a server list of up to 8,096 bytes, of which the first kListedServers' rows take about half.
constexpr int kMaxClientsLimit = 200;
constexpr size_t kListedServers = 100;
// The web login's answer while every game server has its client: "The login service is busy."
constexpr const char* kLoginBusy = "-1000";
// Web logins served at once (each gives up after its silence limit, its TLS handshake too, and its
// whole request after four of them): a slow or silent connection delays no other. One address holds
// at most kWebPerAddress of the places, and a new connection takes the place of the oldest of its
// own address once it holds them, or of the addresses holding most while every place is taken: any
// number of connections that idle or trickle keep no new login waiting.
constexpr size_t kWebAtOnce = 256;
constexpr size_t kWebPerAddress = 32;
constexpr int kWebSilenceMs = 2000;
// The GM's pages: a web view asks for a page and its parts on a few connections at once.
constexpr size_t kGmPagesAtOnce = 16;

double Ms(Clock::time_point since) { return std::chrono::duration<double, std::milli>(Clock::now() - since).count(); }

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

struct Options {
    std::string id = "demo";
    std::string password = "demo";
    bool passwordGiven = false;
    bool fresh = false;
    bool developerGate = false;
    int maxClients = 2;
};

bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "--id" || arg == "--password") && i + 1 < argc) {
            const std::string value = argv[++i];
            // The client refuses longer values and blanks itself; the server takes the same.
            if (value.empty() || value.size() > 32 || value.find_first_of(" \t\r\n&") != std::string::npos) return false;
            (arg == "--id" ? options.id : options.password) = value;
            if (arg == "--password") options.passwordGiven = true;
        } else if (arg == "--fresh") {
            options.fresh = true;
        } else if (arg == "--developer-gate") {
            options.developerGate = true;
        } else if (arg == "--tutorial-start") {
            demo::SetTutorialStart(true);
        } else if (arg == "--war-period" && i + 1 < argc) {
            const std::string value = argv[++i];
            if (value.empty() || value.size() > 5 || value.find_first_not_of("0123456789") != std::string::npos ||
                !demo::SetAreaWarPeriod(std::stoi(value)))
                return false;
        } else if (arg == "--honor-cycle" && i + 1 < argc) {
            const std::string value = argv[++i];
            if (value.empty() || value.size() > 4 || value.find_first_not_of("0123456789") != std::string::npos ||
                !demo::SetHonorCycle(std::stoi(value)))
                return false;
        } else if (arg == "--baccarat-reveal" && i + 1 < argc) {
            const std::string value = argv[++i];
            if (value.empty() || value.size() > 2 || value.find_first_not_of("0123456789") != std::string::npos ||
                !demo::SetBaccaratReveal(std::stoi(value)))
                return false;
        } else if (arg == "--max-clients" && i + 1 < argc) {
            const std::string value = argv[++i];
            if (value.empty() || value.size() > 3 || value.find_first_not_of("0123456789") != std::string::npos ||
                value[0] == '0' || std::stoi(value) > kMaxClientsLimit)
                return false;
            options.maxClients = std::stoi(value);
        } else {
            return false;
        }
    }
    return true;
}

// The web login and the server list. Every request is answered at once and logged with its time.
// One game server and the client it serves.
struct GameSlot {
    kit::GameServerDouble server;
    std::atomic<bool> busy{false};
    std::thread thread;
};

// The web login and the server list. Every request is answered at once and logged with its time.
void ServeWebLogin(kit::HttpTestServer& web, const Options& options, const std::vector<std::unique_ptr<GameSlot>>& slots,
                   demo::WorldStore& store, demo::Accounts& accounts) {
    web.KeepNoRequests();
    web.SetHandler([&options, &slots, &store, &accounts](const kit::HttpTestServer::Request& request, std::string& body) {
        const Clock::time_point start = Clock::now();
        const std::string path = request.target.substr(0, request.target.find('?'));
        int status = 200;
        if (EndsWith(path, "/KavelAuth/sendcode3.asp")) {
            // No security code on this server: the client goes on with the plain login.
            body = "-202";
        } else if (EndsWith(path, "/KavelAuth/Login3.asp")) {
            bool free = false;
            for (const auto& slot : slots) free = free || !slot->busy;
            // The key (37 characters), the account number and the service tag; -3 is a wrong ID or
            // password for the client.
            const std::string id = FormValue(request.body, "id");
            demo::Accounts::Session session;
            const demo::Accounts::Login result = free ? accounts.LogIn(id, FormValue(request.body, "passwd"), session)
                                                      : demo::Accounts::Login::kRefused;
            if (!free) {
                body = kLoginBusy;
                Log("login refused: %d clients play, as many as this server takes", options.maxClients);
            } else if (result == demo::Accounts::Login::kRefused) {
                body = "-3";
                Log("login refused: a wrong password, or an ID or password the client cannot send");
            } else if (result == demo::Accounts::Login::kStoreError) {
                body = kLoginBusy;
                Log("login refused: the world could not check the account: %s", store.LastError().c_str());
            } else {
                body = session.key + "|" + std::to_string(session.number) + "|" + kServiceTag;
                Log("login of %s: account %s", id.c_str(), result == demo::Accounts::Login::kMade ? "made" : "opened");
            }
        } else if (EndsWith(path, "/KavelAuth/ServerList5.asp") || EndsWith(path, "/KavelAuth/ServerListall5.asp")) {
            // name|host|port|server id A|server id B|kind|load|flag|state|description, one after the
            // other; a taken server shows full load.
            body.clear();
            for (size_t i = 0; i < slots.size() && i < kListedServers; ++i) {
                const std::string name = slots.size() == 1 ? kServerName : std::string(kServerName) + " " + std::to_string(i + 1);
                body += (i ? "|" : "") + name + "|127.0.0.1|" + std::to_string(slots[i]->server.Port()) + "|" +
                        std::to_string(i + 1) + "|1|1|" + (slots[i]->busy ? "100" : "20") + "|0|" +
                        std::to_string(kServerKind) + "|demo world";
            }
        } else if (EndsWith(path, "/consignlist.asp")) {
            status = demo::MarketSearchPage(store, request.target, body);
        } else {
            status = 404;
            body = "not here";
        }
        Log("http %s %s -> %d (%.1f ms)", request.method.c_str(), path.c_str(), status, Ms(start));
        return status;
    });
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    // The ID's password may come by the environment rather than the command line (which every
    // user's process list shows); it is not left there for the processes this one starts.
    if (const char* password = std::getenv("KAVEL_DEMO_PASSWORD")) {
        options.password = password;
        options.passwordGiven = true;
        unsetenv("KAVEL_DEMO_PASSWORD");
    }
    const bool environmentPassword = options.passwordGiven;
    if (!ParseOptions(argc, argv, options) ||
        (environmentPassword && (options.password.empty() || options.password.size() > 32 ||
                                 options.password.find_first_of(" \t\r\n&") != std::string::npos))) {
        std::fprintf(stderr, "usage: kavel-demoserver [--id ID] [--password PASSWORD] [--fresh] [--max-clients N] "
                             "[--war-period SECONDS] [--honor-cycle SECONDS] [--baccarat-reveal SECONDS] [--tutorial-start] (ID and "
                             "password: 1 to 32 characters, no blanks; N: 1 to %d; SECONDS: 12 to 86400)\n", kMaxClientsLimit);
        return 2;
    }
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    // A closed terminal stops it as the others do, so its temporary folder goes too.
    sigaction(SIGHUP, &action, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    demo::WorldStore store;
    const std::string worldPath = demo::DefaultWorldPath();
    std::string note, why;
    if (!store.Open(worldPath, options.fresh, note, why)) {
        std::fprintf(stderr, "kavel-demoserver: %s\n", why.c_str());
        return 1;
    }
    if (!note.empty()) Log("%s", note.c_str());
    demo::MakeSampleCharacters(store, options.id);
    demo::MakeResidents(store);
    if (!demo::MakeSocialTables(store) || !demo::MakeResidentsHoldings(store) || !demo::StockTrader(store) ||
        !demo::MakeTravelTables(store) || !demo::MakePetTables(store)) {
        std::fprintf(stderr, "kavel-demoserver: the world's mail, guilds and market: %s\n", store.LastError().c_str());
        return 1;
    }
    demo::Accounts accounts(store);
    // The seeded accounts: the ID's (its password when one is given, demo's otherwise) and the GM's.
    if (!accounts.MakeTable() || !accounts.Seed(options.id, options.password, options.passwordGiven) ||
        !accounts.Seed(demo::rules::kGmAccount, demo::rules::kGmPassword, false)) {
        std::fprintf(stderr, "kavel-demoserver: the accounts: %s\n", store.LastError().c_str());
        return 1;
    }
    if (!demo::MakeTownTables(store) || !demo::MakeGmAccount(store)) {
        std::fprintf(stderr, "kavel-demoserver: the town's crafts and achievements: %s\n", store.LastError().c_str());
        return 1;
    }
    if (!demo::MakeDungeonTables(store) || !demo::MakeHonorTables(store) || !demo::MakeAreaWarTables(store)) {
        std::fprintf(stderr, "kavel-demoserver: the dungeon's and the kill records: %s\n", store.LastError().c_str());
        return 1;
    }
    Log("world %s%s", worldPath.c_str(), options.fresh ? " (begun anew)" : "");
    demo::SetClientsTaken(options.maxClients);

    // The certificate the client checks the login service against; the key stays in memory.
    demo::TempFolder folder;
    if (!folder.Make(why)) {
        std::fprintf(stderr, "kavel-demoserver: %s\n", why.c_str());
        return 1;
    }
    int status = 0;
    // From here the stopping signals wait for the main thread's sigwait: every thread made from now
    // on inherits the mask.
    const sigset_t stopSignals = StopSignals();
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    {
        std::vector<std::unique_ptr<GameSlot>> slots;
        bool listening = true;
        for (int i = 0; i < options.maxClients; ++i) {
            slots.push_back(std::make_unique<GameSlot>());
            slots.back()->server.RefuseOtherClients(true);
            listening = listening && slots.back()->server.Port() != 0;
        }
        kit::HttpTestServer web{true};
        // The GM's game pages and help board, in plain HTTP as the help window asks for them.
        kit::HttpTestServer gmPages;
        gmPages.KeepNoRequests();
        gmPages.ServeAtOnce(kGmPagesAtOnce);
        gmPages.SetSilenceLimit(kWebSilenceMs);
        gmPages.SetHandler([](const kit::HttpTestServer::Request& request, std::string& body) {
            const Clock::time_point start = Clock::now();
            const std::string path = request.target.substr(0, request.target.find('?'));
            const int status = demo::GmPage(path, body);
            Log("http %s %s -> %d (%.1f ms)", request.method.c_str(), path.c_str(), status, Ms(start));
            return status;
        });
        web.ServeAtOnce(kWebAtOnce);
        web.LimitPerAddress(kWebPerAddress);
        web.SetSilenceLimit(kWebSilenceMs);
        const std::string caFile = folder.File("login-ca.pem");
        std::ofstream(caFile) << web.CertificatePem();
        if (!listening || web.Port() == 0 || web.CertificatePem().empty() || gmPages.Port() == 0) {
            std::fprintf(stderr, "kavel-demoserver: cannot listen on 127.0.0.1\n");
            status = 1;
        } else {
            ServeWebLogin(web, options, slots, store, accounts);
            std::printf("setvariable LoginAddress https://127.0.0.1:%u/demo&0&JP&1\n", unsigned(web.Port()));
            std::printf("setvariable LoginAllowedHosts 127.0.0.1\n");
            std::printf("setvariable LoginCaFile %s\n", caFile.c_str());
            // The consignment search page comes from the same server.
            std::printf("setvariable CONSIGN_SECURE_SITE https://127.0.0.1:%u\n", unsigned(web.Port()));
            std::printf("setvariable CONSIGN_SITE https://127.0.0.1:%u\n", unsigned(web.Port()));
            std::printf("setvariable CONSIGN_CA_FILE %s\n", caFile.c_str());
            // Features the demo answers whose switches no service has on: the client turns them on
            // for the demo's service (a developer's setting; real servers' services are unchanged).
            std::printf("setvariable DeveloperContentSwitches %s\n", kDemoContentSwitches);
            // The GM's miscellaneous page's games and the help board (the help window shows them).
            std::printf("setvariable GMGameHost 127.0.0.1:%u\n", unsigned(gmPages.Port()));
            std::printf("setvariable GMHelpSite http://127.0.0.1:%u\n", unsigned(gmPages.Port()));
            // The first game server's gate and service kind, for a client sent straight there
            // (DeveloperGateServer, as run-demo.sh's KAVEL_DEMO_CHARACTER does).
            std::printf("gate 127.0.0.1:%u %d\n", unsigned(slots.front()->server.Port()), kServerKind);
            // Every game server's gate port, in the server list's order (a load client takes them
            // from here: the list shows the first 100).
            std::printf("gates");
            for (const auto& slot : slots) std::printf(" %u", unsigned(slot->server.Port()));
            std::printf("\nready\n");
            std::fflush(stdout);
            std::string gates;
            for (const auto& slot : slots) gates += (gates.empty() ? "" : ", ") + std::to_string(slot->server.Port());
            Log("login https://127.0.0.1:%u/demo, gates on 127.0.0.1 at %s, account %s", unsigned(web.Port()),
                gates.c_str(), options.id.c_str());
            // The shared world with its residents; each game server: one client after the other, until
            // the stop.
            demo::Hub hub;
            demo::Residents residents(hub, store, demo::kStartX, demo::kStartY, demo::kStartZ);
            Log("%zu residents walk the meadow", residents.Start());
            for (auto& owned : slots) {
                GameSlot* slot = owned.get();
                slot->thread = std::thread([slot, &store, &hub, &accounts, &options] {
                    size_t refused = 0;
                    const std::string developer = options.developerGate ? options.id : std::string();
                    while (!g_stop) {
                        demo::Session session(slot->server, store, hub, accounts, developer, g_stop);
                        session.Run(slot->busy);
                        slot->server.ForgetClient();
                        slot->busy = false;
                        if (slot->server.RefusedClients() > refused) {
                            refused = slot->server.RefusedClients();
                            Log("%zu further clients were refused on the gate at %u: one client plays on each", refused,
                                unsigned(slot->server.Port()));
                        }
                    }
                });
            }
            // The sessions sleep until their links or mail wake them: the stop wakes them too.
            WaitForStop();
            for (auto& slot : slots) slot->server.Wake();
            for (auto& slot : slots) slot->thread.join();
            residents.Stop();
        }
    }
    folder.Remove();
    Log("stopped");
    return status;
}
