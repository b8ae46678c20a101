// kavel-patchserver: a patch server on 127.0.0.1 for the launcher, so that a person sees its patcher
// at work by hand (scripts/run-launcher.sh starts it and points the launcher at it). It serves, in
// plain HTTP on a free port:
//   /KavelAuth/DownFlag2.asp   the download permission the launcher asks its login server for
//                              ("KAVEL|0|1|0|DEFAULT": patching allowed, the patch server named in the
//                              settings; with --closed "KAVEL|0|0|0|DEFAULT", patching not allowed now)
//   /kavelpatch/...            a patch tree of list version 2 (env/fileinfo.lst) with two files, each
//                              as its package: patchnotes.txt and patch/welcome.bmp (a picture of
//                              some 900 KB, sent in small pieces so the bars move as a person
//                              watches), and its delete list naming patch/oldnotes.txt; with
//                              --damaged the picture's package is damaged
//   /                          the patch notes as a page, for the launcher's web view
// It prints "patchserver 127.0.0.1 PORT /kavelpatch" and "ready", logs every request with its answer
// on standard error and stops on SIGINT, SIGTERM or SIGHUP.
//   kavel-patchserver [--damaged | --closed]
#include "support/LoopbackServers.h"
#include "support/PatchFiles.h"

#include <pthread.h>
#include <signal.h>

#include <chrono>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <string>

namespace {

constexpr uint32_t kListVersion = 2;
constexpr const char* kRemotePath = "/kavelpatch";
// The package bytes go out in pieces of this size, a short pause after each (the test kit's server):
// the picture's package takes a few seconds.
constexpr size_t kPieceBytes = 512;
constexpr int kPictureWidth = 640, kPictureHeight = 480;
constexpr size_t kAtOnce = 16;
constexpr int kSilenceMs = 5000;

volatile sig_atomic_t g_stop = 0;

void Log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Log(const char* format, ...) {
    char when[32];
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(when, sizeof when, "%H:%M:%S", &local);
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    std::fprintf(stderr, "%s patchserver: %s\n", when, text);
}

const char kNotes[] =
    "Kavel patch 2 (the demo's patch server)\r\n"
    "\r\n"
    "- patchnotes.txt: these notes.\r\n"
    "- patch/welcome.bmp: a picture of the evening sky over the meadow.\r\n"
    "- patch/oldnotes.txt: removed (the delete list names it).\r\n"
    "\r\n"
    "The launcher received both files from kavel-patchserver, placed them in the game folder and\r\n"
    "wrote version 2 into version.dat. Run it again and it checks every file instead.\r\n";

void Put32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(char((v >> (8 * i)) & 0xFF));
}
void Put16(std::string& out, uint16_t v) {
    out.push_back(char(v & 0xFF));
    out.push_back(char(v >> 8));
}

// A 24-bit picture: the evening sky (dark blue to orange) over a green meadow, with stars and grass
// of a fixed random pattern, which packs badly: its package is nearly its own size.
std::string WelcomePicture() {
    const uint32_t rowBytes = (uint32_t(kPictureWidth) * 3 + 3) & ~3u;
    const uint32_t pixels = rowBytes * uint32_t(kPictureHeight);
    std::string bmp = "BM";
    Put32(bmp, 54 + pixels);
    Put32(bmp, 0);
    Put32(bmp, 54);
    Put32(bmp, 40);
    Put32(bmp, uint32_t(kPictureWidth));
    Put32(bmp, uint32_t(kPictureHeight));
    Put16(bmp, 1);
    Put16(bmp, 24);
    Put32(bmp, 0);
    Put32(bmp, pixels);
    Put32(bmp, 2835);
    Put32(bmp, 2835);
    Put32(bmp, 0);
    Put32(bmp, 0);
    uint32_t seed = 0x2545F491u;
    const auto next = [&seed] {
        seed ^= seed << 13;
        seed ^= seed >> 17;
        seed ^= seed << 5;
        return seed;
    };
    const int horizon = kPictureHeight / 3;  // rows are stored bottom up
    for (int y = 0; y < kPictureHeight; ++y) {
        std::string row;
        for (int x = 0; x < kPictureWidth; ++x) {
            const uint32_t noise = next();
            int r, g, b;
            if (y < horizon) {  // the meadow
                r = 30 + int(noise % 40);
                g = 110 + int((noise >> 8) % 80);
                b = 20 + int((noise >> 16) % 30);
            } else {  // the sky, orange at the horizon, dark blue above
                const int t = (y - horizon) * 255 / (kPictureHeight - horizon);
                r = 240 - t * 220 / 255 + int(noise % 16);
                g = 130 - t * 110 / 255 + int((noise >> 8) % 16);
                b = 60 + t * 60 / 255 + int((noise >> 16) % 16);
                if ((noise >> 24) == 0) r = g = b = 250;  // a star
            }
            row.push_back(char(b));
            row.push_back(char(g));
            row.push_back(char(r));
        }
        row.resize(rowBytes, '\0');
        bmp += row;
    }
    return bmp;
}

const char kPage[] =
    "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Kavel patch 2</title>"
    "<style>body{background:#203040;color:#e8e0c8;font:14px sans-serif;margin:12px}"
    "h1{font-size:18px;color:#f0d26e;margin:0 0 8px}li{margin:4px 0}</style></head><body>"
    "<h1>Kavel patch 2</h1><p>The demo's patch server brings two files:</p><ul>"
    "<li><b>patchnotes.txt</b>: the patch notes.</li>"
    "<li><b>patch/welcome.bmp</b>: the evening sky over the meadow.</li></ul>"
    "<p>The launcher below receives them, places them in the game folder and says when all updates "
    "are applied.</p></body></html>";

struct Options {
    bool damaged = false;
    bool closed = false;
};

bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        if (word == "--damaged") options.damaged = true;
        else if (word == "--closed") options.closed = true;
        else {
            std::fprintf(stderr, "kavel-patchserver: unknown option %s\nusage: kavel-patchserver [--damaged | --closed]\n",
                         word.c_str());
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) return 2;

    kit::PatchServerFolder tree;
    tree.SetListVersion(kListVersion);
    const uint64_t when = kit::FileTimeOf(1767225600);  // 1 January 2026
    tree.AddFile("patchnotes.txt", kNotes, kListVersion, when);
    const kit::PatchRecord& picture = tree.AddFile("patch/welcome.bmp", WelcomePicture(), kListVersion, when);
    // The launcher reads the delete list before the file list and stops at a list it cannot read (one
    // without a record too): the notes of the first patch go.
    tree.AddDeleted("patch/oldnotes.txt", kListVersion);
    std::map<std::string, std::string> objects;
    for (const auto& [name, bytes] : tree.Objects()) objects[std::string(kRemotePath) + "/" + name] = bytes;
    if (options.damaged) {
        // The package's block stream spoiled after its header: every attempt unpacks garbage.
        const std::string name = std::string(kRemotePath) + "/patch/" + picture.packFile;
        for (auto& [path, bytes] : objects) {
            if (path != name) continue;
            for (size_t i = 64; i < bytes.size(); i += 97) bytes[i] = char(bytes[i] ^ 0x5A);
        }
    }
    const std::string flag = options.closed ? "KAVEL|0|0|0|DEFAULT" : "KAVEL|0|1|0|DEFAULT";

    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    {
        kit::HttpTestServer server;
        server.KeepNoRequests();
        // The launcher's transfers and its web view's connections (which it may open before it asks
        // anything, and keep) each hold one while they last.
        server.ServeAtOnce(kAtOnce);
        server.SetSilenceLimit(kSilenceMs);
        server.SetPieceSize(kPieceBytes);
        server.SetHandler([&](const kit::HttpTestServer::Request& request, std::string& body) {
            std::string path = request.target.substr(0, request.target.find('?'));
            // The launcher joins its login address and the permission page with a slash of its own.
            while (path.size() > 1 && path[0] == '/' && path[1] == '/') path.erase(0, 1);
            int status = 404;
            if (request.method != "GET") {
                status = 405;
                body = "Only GET.\n";
            } else if (path == "/KavelAuth/DownFlag2.asp") {
                status = 200;
                body = flag;
            } else if (path == "/") {
                status = 200;
                body = kPage;
            } else if (const auto it = objects.find(path); it != objects.end()) {
                status = 200;
                body = it->second;
            } else {
                body = "Not here.\n";
            }
            Log("%s %s -> %d (%zu bytes)", request.method.c_str(), request.target.c_str(), status, body.size());
            return status;
        });
        if (server.Port() == 0) {
            std::fprintf(stderr, "kavel-patchserver: no port to listen on\n");
            return 1;
        }
        std::printf("patchserver 127.0.0.1 %u %s\nready\n", unsigned(server.Port()), kRemotePath);
        std::fflush(stdout);
        Log("patch list version %u on http://127.0.0.1:%u%s%s", kListVersion, unsigned(server.Port()), kRemotePath,
            options.damaged ? " (the picture's package damaged)" : options.closed ? " (patching not allowed)" : "");
        while (!g_stop) {
            int signal = 0;
            if (sigwait(&stopSignals, &signal) == 0) g_stop = 1;
        }
        if (server.TurnedAway() > 0) Log("%zu connections were turned away (all %zu busy)", server.TurnedAway(), kAtOnce);
    }
    Log("stopped");
    return 0;
}
