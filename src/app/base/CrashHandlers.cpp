// Crash handling. A fatal signal is handled on the faulting thread:
//  1. only the first crash of a run is handled (a later one, or a fault inside the handler, goes
//     straight to the previous action);
//  2. the crash report file is written with async-signal-safe calls only;
//  3. the report is sent (HTTP form + FTP upload) and mailed from a forked copy of the process:
//     the copy may use the heap and the network libraries, and if it hangs on a lock a vanished
//     thread held, an alarm ends it without holding up the crashing process for long;
//  4. the signal is passed on to the action installed before ours (normally: end with a core).
#include "app/base/BugReport.h"

#include "platform/Clock.h"
#include "platform/Crash.h"
#include "platform/CrashSymbols.h"
#include "platform/FileSystem.h"
#include "platform/Process.h"
#include "platform/Socket.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

const char kCrashFile[] = "c:\\kamini.dmp";
constexpr uint32_t kChildTimeoutMs = 20000;
constexpr int kSmtpPort = 25;
constexpr uint32_t kSmtpTimeoutMs = 5000;

char g_crashPath[4096] = "";
// Where the report goes when the user's data folder cannot hold it: the temporary folder, under a
// name of this process. Made before any crash, as the handler may not look at the environment.
char g_crashTempPath[4096] = "";
// Whether this crash's report file was written: no mail goes out without it.
bool g_reportWritten = false;
std::atomic<int> g_crashHandled{0};
// CrashLock: a spin flag, so the signal handler can take it too.
std::atomic_flag g_crashLock = ATOMIC_FLAG_INIT;
char g_crashSubject[80] = "";
// The crashing thread's return addresses, named by the forked copy.
constexpr int kCrashFrameMax = 64;
void* g_crashFrames[kCrashFrameMax] = {};
int g_crashFrameCount = 0;

struct CrashLockGuard {
    CrashLockGuard() {
        while (g_crashLock.test_and_set(std::memory_order_acquire)) plat::SleepMs(1);
    }
    ~CrashLockGuard() { g_crashLock.clear(std::memory_order_release); }
};

void CopyText(char* dst, size_t cap, const char* src) {
    size_t i = 0;
    for (; src && src[i] && i + 1 < cap; ++i) dst[i] = src[i];
    dst[i] = '\0';
}

void AppendText(char* dst, size_t cap, const char* src) {
    size_t len = std::strlen(dst);
    CopyText(dst + len, cap - len, src);
}

void AppendHex(char* dst, size_t cap, uint64_t value, int minDigits) {
    char buf[20];
    int pos = sizeof buf - 1;
    buf[pos] = '\0';
    int digits = 0;
    do {
        buf[--pos] = "0123456789ABCDEF"[value & 0xF];
        value >>= 4;
        ++digits;
    } while ((value || digits < minDigits) && pos > 0);
    AppendText(dst, cap, buf + pos);
}

// Used when a crash comes before start-up resolved the user's data folder.
void FallbackCrashPath(char* out, size_t cap) {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') {
        CopyText(out, cap, xdg);
    } else {
        CopyText(out, cap, std::getenv("HOME") ? std::getenv("HOME") : "/tmp");
        AppendText(out, cap, "/.local/share");
    }
    AppendText(out, cap, "/kavel/kamini.dmp");
}

// The report file, in the user's data folder or else in the temporary folder (said on standard
// error, as nobody would look there); -1 when neither takes it.
int CreateReportFile() {
    if (!g_crashPath[0]) FallbackCrashPath(g_crashPath, sizeof g_crashPath);
    int fd = plat::CrashCreateFile(g_crashPath);
    if (fd >= 0 || !g_crashTempPath[0]) return fd;
    fd = plat::CrashCreateFile(g_crashTempPath);
    plat::CrashWrite(2, "crash report: ");
    plat::CrashWrite(2, g_crashPath);
    if (fd < 0) {
        plat::CrashWrite(2, " cannot be written, nor ");
        plat::CrashWrite(2, g_crashTempPath);
        plat::CrashWrite(2, "\n");
        return -1;
    }
    plat::CrashWrite(2, " cannot be written; the report is in ");
    plat::CrashWrite(2, g_crashTempPath);
    plat::CrashWrite(2, "\n");
    CopyText(g_crashPath, sizeof g_crashPath, g_crashTempPath);
    return fd;
}

void WriteReportFile(const char* title, const plat::CrashInfo* info) {
    const int fd = CreateReportFile();
    if (fd < 0) return;
    g_reportWritten = true;
    plat::CrashWrite(fd, "Kavel crash report\n");
    plat::CrashWrite(fd, "event: ");
    plat::CrashWrite(fd, title);
    plat::CrashWrite(fd, "\n");
    if (info) {
        plat::CrashWrite(fd, "signal: ");
        plat::CrashWriteDecimal(fd, info->signal);
        plat::CrashWrite(fd, " ");
        plat::CrashWrite(fd, info->signalName);
        plat::CrashWrite(fd, "\nfault address: ");
        plat::CrashWriteHex(fd, info->faultAddress);
        plat::CrashWrite(fd, "\ninstruction: ");
        plat::CrashWriteHex(fd, info->instruction);
        plat::CrashWrite(fd, "\n");
    }
    const BugReporter& reporter = BugReporter::Instance();
    plat::CrashWrite(fd, "last step: ");
    plat::CrashWrite(fd, reporter.LastStep.c_str());
    plat::CrashWrite(fd, "\nserver: ");
    plat::CrashWrite(fd, reporter.ServerName.c_str());
    plat::CrashWrite(fd, "\nlog file: ");
    plat::CrashWrite(fd, BugReporter::GetLogFileName());
    plat::CrashWrite(fd, "\nbacktrace:\n");
    plat::CrashWriteBacktrace(fd);
    plat::CrashCloseFile(fd);
}

void MailCrashFile() {
    std::string server = bugreport_settings::Get(bugreport_settings::kMailServer);
    if (server.empty()) return;
    SendCrashMail(server.c_str(), bugreport_settings::Get(bugreport_settings::kMailSender).c_str(),
                  bugreport_settings::Get(bugreport_settings::kMailRecipients).c_str(), g_crashPath);
}

// In the forked copy: name the functions and source lines of the backtrace, report with the file
// attached, then mail it (the mail removes the file).
void SendFromCopy(void*) {
    if (!g_reportWritten) {
        SendBugReport(0, g_crashSubject, "crash (no report file could be written)");
        return;
    }
    plat::AppendSymbolisedFrames(g_crashPath, g_crashFrames, g_crashFrameCount);
    SendBugReport(0, g_crashSubject, "crash", g_crashPath);
    MailCrashFile();
}

void OnFatalSignal(const plat::CrashInfo& info) {
    if (g_crashHandled.exchange(1) != 0) {
        plat::PassOnFatalSignal(info.signal);
        return;
    }
    {
        CrashLockGuard lock;
        WriteReportFile(info.signalName, &info);
        g_crashFrameCount = plat::CaptureFrames(g_crashFrames, kCrashFrameMax);
        g_crashSubject[0] = '\0';
        AppendText(g_crashSubject, sizeof g_crashSubject, "crash ");
        AppendHex(g_crashSubject, sizeof g_crashSubject, info.codeSegment, 4);
        AppendText(g_crashSubject, sizeof g_crashSubject, ":");
        AppendHex(g_crashSubject, sizeof g_crashSubject, info.instruction, 8);
        AppendText(g_crashSubject, sizeof g_crashSubject, " ");
        plat::RunInForkedChild(SendFromCopy, nullptr, kChildTimeoutMs);
    }
    plat::PassOnFatalSignal(info.signal);
}

void ResolveCrashPath() {
    std::string real = plat::ResolveWritePath(kCrashFile);
    CopyText(g_crashPath, sizeof g_crashPath, real.c_str());
    plat::CrashTemporaryPath(g_crashTempPath, sizeof g_crashTempPath, "kavel-crash-");
}

}  // namespace

// During global initialisation the user folders may not be set up yet: only the signals are taken.
void InstallFatalHandlersEarly() {
    plat::CrashTemporaryPath(g_crashTempPath, sizeof g_crashTempPath, "kavel-crash-");
    plat::InstallFatalSignalHandlers(OnFatalSignal);
}

void InstallCrashHandlers() {
    ResolveCrashPath();
    plat::InstallFatalSignalHandlers(OnFatalSignal);
}

void RemoveCrashHandlers() { plat::RestoreFatalSignalHandlers(); }

std::string CrashReportPath() {
    if (!g_crashPath[0]) ResolveCrashPath();
    return g_crashPath;
}

namespace {

// The report to mail: open and not empty, or none.
FILE* OpenMailedReport(const char* filePath) {
    FILE* file = filePath && filePath[0] ? plat::OpenFile(filePath, "rb") : nullptr;
    if (!file) return nullptr;
    const int first = std::fgetc(file);
    if (first == EOF) {
        std::fclose(file);
        return nullptr;
    }
    std::rewind(file);
    return file;
}

}  // namespace

int SendFileOverSocket(plat::TcpConnection& socket, const char* filePath) {
    FILE* file = OpenMailedReport(filePath);
    if (!file) return 0;
    char chunk[1024];
    for (;;) {
        size_t n = std::fread(chunk, 1, sizeof chunk, file);
        if (n == 0) break;
        if (socket.Send(chunk, static_cast<int>(n)) <= 0) {
            std::fclose(file);
            return 0;
        }
    }
    std::fclose(file);
    std::remove(plat::ResolvePath(filePath).c_str());
    return 1;
}

int SendCrashMail(const char* server, const char* sender, const char* recipients, const char* filePath) {
    if (!server) return 0;
    // A mail without its report tells nobody anything.
    if (FILE* report = OpenMailedReport(filePath)) std::fclose(report);
    else return 0;
    std::string host = server;
    int port = kSmtpPort;
    size_t colon = host.rfind(':');
    if (colon != std::string::npos) {
        port = std::atoi(host.c_str() + colon + 1);
        host.resize(colon);
        if (port <= 0 || port > 65535) return 0;
    }
    plat::TcpConnection socket;
    if (!socket.Open(kSmtpTimeoutMs)) return 0;
    if (!socket.Connect(host, static_cast<uint16_t>(port))) return 0;

    char reply[2048];
    auto send = [&](const std::string& text) { return socket.Send(text.data(), static_cast<int>(text.size())) > 0; };
    auto receive = [&] { socket.Receive(reply, sizeof reply); };
    const std::string from = sender ? sender : "";

    receive();
    if (!send("HELO " + bugreport_settings::Get(bugreport_settings::kMailDomain) + "\r\n")) return 0;
    receive();
    if (!send("MAIL From: <" + from + ">\r\n")) return 0;
    receive();
    const char* p = recipients ? recipients : "";
    auto skip = [&] {
        while (*p == ' ' || *p == ',') ++p;
    };
    skip();
    while (*p) {
        const char* end = std::strchr(p, ',');
        size_t len = end ? static_cast<size_t>(end - p) : std::strlen(p);
        if (!send("RCPT To: <" + std::string(p, len) + ">\r\n")) return 0;
        receive();
        p += len;
        skip();
    }
    if (!send("DATA\r\n")) return 0;
    receive();
    uint8_t ip[4] = {0, 0, 0, 0};
    socket.LocalIPv4(ip);
    char subject[80];
    std::snprintf(subject, sizeof subject, "Subject: Exception (%d.%d.%d.%d)\r\n\r\n\r\n", ip[0], ip[1], ip[2], ip[3]);
    if (!send("From: <" + from + ">\r\n") || !send(subject)) return 0;
    if (!SendFileOverSocket(socket, filePath)) return 0;
    if (!send("\r\n.\r\n")) return 0;
    receive();
    if (!send("QUIT\r\n")) return 0;
    receive();
    return 1;
}
