// kavel-demoserver: a development server for trying the client without a game service. On
// 127.0.0.1 only, on ports the system chooses, it serves a small world kept in a SQLite file in the
// user's data folder: the web login over HTTPS (a certificate made at start; the demo ID and
// password from the command line), a server list of one server, the gate with the account's
// characters (made and deleted there), the map login, and in the game a merchant whose shop buys
// and sells, a banker, a guide, wolves that fight back, loot, experience and levels, death and
// revival, and the sample quests. Made from the test kit's loopback servers and message bodies.
//
//   kavel-demoserver [--id ID] [--password PASSWORD] [--fresh]
//
// Once listening it prints the three config.cfg lines that point a client at it, then "ready";
// one line per request goes to standard error. One client plays at a time (a second connection is
// closed at once); when it leaves, the next one is served. SIGINT or SIGTERM stops it; its
// temporary folder (the certificate the client checks against) is removed then. The world's rules:
// DemoRules.h and docs/demo-world.md.
#include "Session.h"
#include "WorldStore.h"

#include "support/GameServerDouble.h"
#include "support/LoopbackServers.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <signal.h>
#include <string>
#include <thread>

namespace {

using demo::Clock;
using demo::Log;

volatile int g_stop = 0;
void OnSignal(int) { g_stop = 1; }

constexpr const char* kServiceTag = "KV_8.0.0.0";
constexpr const char* kServerName = "Demo";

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
    bool fresh = false;
};

bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "--id" || arg == "--password") && i + 1 < argc) {
            const std::string value = argv[++i];
            // The client refuses longer values and blanks itself; the server takes the same.
            if (value.empty() || value.size() > 32 || value.find_first_of(" \t\r\n&") != std::string::npos) return false;
            (arg == "--id" ? options.id : options.password) = value;
        } else if (arg == "--fresh") {
            options.fresh = true;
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

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fprintf(stderr, "usage: kavel-demoserver [--id ID] [--password PASSWORD] [--fresh] (ID and password: 1 to 32 "
                             "characters, no blanks)\n");
        return 2;
    }
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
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
    Log("world %s%s", worldPath.c_str(), options.fresh ? " (begun anew)" : "");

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
            // One client after the other, until the stop.
            size_t refused = 0;
            while (!g_stop) {
                demo::Session session(game, store, options.id, g_stop);
                session.Run();
                game.ForgetClient();
                if (game.RefusedClients() > refused) {
                    refused = game.RefusedClients();
                    Log("%zu further clients were refused: one client plays at a time", refused);
                }
            }
        }
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    Log("stopped");
    return status;
}
