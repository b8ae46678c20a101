#include "app/base/BugReport.h"

#include "app/base/ConsoleVariables.h"
#include "platform/Crash.h"
#include "platform/FileSystem.h"
#include "platform/Http.h"
#include "platform/Process.h"
#include "platform/Socket.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <memory>
#include <strings.h>

namespace {

std::atomic<BugReportSink*> g_sink{nullptr};
char g_logFileName[264] = "";

// Process-wide report state.
uint32_t g_reportCount = 0;
uint8_t g_oneReportFlag = 0;
uint8_t g_firstResetSwitch = 1;
std::string& ExecutableOverride() {
    static std::string path;
    return path;
}

const char kReportPath[] = "/closebeta/bug_report/kavel_report.asp";
const char kHttpUserAgent[] = "Mozilla/4.0 (Compatible; MSIE 4.0b2; Update; Windows 95)";
const char kReleaseExecutable[] = "KavelClient.exe";
constexpr int32_t kKeyBypassingOneReport = 3962;
constexpr uint32_t kReportsWithoutDump = 100;

struct SettingDefault {
    const char* name;
    const char* value;
};
// The upload account's password is the operator's: it lives here only as the setting's default.
const SettingDefault kSettingDefaults[] = {
    {bugreport_settings::kReportHost, ""},
    {bugreport_settings::kUploadHost, ""},
    {bugreport_settings::kUploadUser, ""},
    {bugreport_settings::kUploadPassword, ""},  // no built-in password: unset means no upload
    {bugreport_settings::kUploadCaFile, ""},
    {bugreport_settings::kMailServer, ""},
    {bugreport_settings::kMailSender, ""},
    {bugreport_settings::kMailRecipients, ""},
    {bugreport_settings::kMailDomain, "localhost"},
};

std::string ExecutableRealPath() {
    const std::string& over = ExecutableOverride();
    return over.empty() ? plat::ExecutablePath() : over;
}

std::string FileNameOf(const std::string& path) {
    size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The release build runs as "KavelClient" here; the rule keeps applying to it.
bool IsReleaseExecutable(const std::string& name) {
    return strcasecmp(name.c_str(), kReleaseExecutable) == 0 ||
           strcasecmp((name + ".exe").c_str(), kReleaseExecutable) == 0;
}

}  // namespace

namespace bugreport_settings {
std::string Get(const char* name) {
    const char* value = GetCVarString(name);
    if (value && value[0]) return value;
    for (const SettingDefault& d : kSettingDefaults)
        if (std::strcmp(d.name, name) == 0) return d.value;
    return {};
}
}  // namespace bugreport_settings

BugReporter::BugReporter() { LoadSettings(); }

BugReporter& BugReporter::Instance() {
    static BugReporter reporter;
    return reporter;
}

void BugReporter::LoadSettings() {
    std::string host = bugreport_settings::Get(bugreport_settings::kReportHost);
    if (host.empty()) {
        ReportAddress.clear();
    } else if (host.find("://") != std::string::npos) {
        ReportAddress = host + kReportPath;
    } else {
        ReportAddress = "http://" + host + kReportPath;
    }
    UploadHost = bugreport_settings::Get(bugreport_settings::kUploadHost);
}

void BugReporter::SetLogFileName(const char* path) {
    std::strncpy(g_logFileName, path ? path : "", sizeof g_logFileName - 1);
    g_logFileName[sizeof g_logFileName - 1] = '\0';
}

const char* BugReporter::GetLogFileName() { return g_logFileName; }

uint32_t BugReporter::ReportCount() { return g_reportCount; }

void BugReporter::ResetRunState() {
    g_reportCount = 0;
    g_oneReportFlag = 0;
    g_firstResetSwitch = 1;
}

void BugReporter::SetExecutablePathOverride(const std::string& realPath) { ExecutableOverride() = realPath; }

BugReportSink* SetBugReportSink(BugReportSink* sink) { return g_sink.exchange(sink); }

int SendBugReport(int32_t key, const char* subject, const char* body, const char* dumpPath) {
    const int lastError = plat::LastSystemError();
    if (BugReportSink* s = g_sink.load()) {
        s->OnBugReport(key, subject ? subject : "", body ? body : "", dumpPath);
        return 0;
    }
    ++g_reportCount;
    if (!dumpPath && g_reportCount > kReportsWithoutDump) return 0;

    BugReporter& reporter = BugReporter::Instance();
    reporter.LoadSettings();

    const std::string exePath = ExecutableRealPath();
    plat::FileTimeUtc stamp{};
    if (!plat::GetFileWriteTimeUtc(exePath.c_str(), stamp)) stamp = {0, 0, 0, 0, 0, 0};

    char date[96];
    std::snprintf(date, sizeof date, "?date%d/%d/%d %d:%d:%d", stamp.year, stamp.month, stamp.day, stamp.hour,
                  stamp.minute, stamp.second);
    std::string address = reporter.ReportAddress + date;

    std::string version = plat::FileVersionText();

    char dumpName[100] = "";
    if (dumpPath) {
        std::string ip = plat::LocalHostLastIPv4();
        if (ip.empty()) ip = "0.0.0.0";
        std::snprintf(dumpName, sizeof dumpName, "%s_%d_%d_%d.dmp", ip.c_str(), stamp.hour, stamp.minute,
                      stamp.second);
    }

    const std::string exeName = FileNameOf(exePath);
    char module[80];
    std::snprintf(module, sizeof module, "%s[@ERR(%d)]", exeName.c_str(), lastError);

    // Every value is percent-encoded, so a "&" or "=" in a folder name or a server text cannot
    // add or change a field of the form.
    char keycode[16];
    std::snprintf(keycode, sizeof keycode, "%08x", static_cast<unsigned>(key));
    char subjectText[1100];
    std::snprintf(subjectText, sizeof subjectText, "%s(%d)", subject ? subject : "", static_cast<int>(g_reportCount));
    const std::string form = "modname=" + plat::PercentEncode(module) + "&version=" + plat::PercentEncode(version) +
                             "&keycode=" + keycode + "&subject=" + plat::PercentEncode(subjectText) +
                             "&body=" + plat::PercentEncode(body ? body : "") +
                             "&Servername=" + plat::PercentEncode(reporter.ServerName) +
                             "&dumpfile=" + plat::PercentEncode(dumpName) +
                             "&strSysinfo=" + plat::PercentEncode(reporter.SystemInfo);

    // Under the release name one report goes out at a time, until a report with the bypass key.
    if (IsReleaseExecutable(exeName)) {
        if (key != kKeyBypassingOneReport && g_oneReportFlag) return 0;
        g_oneReportFlag = 1;
        if (key == kKeyBypassingOneReport) g_oneReportFlag = 0;
    }

    char answer[512];
    HttpPostRequest(address.c_str(), answer, sizeof answer, form.c_str());

    if (dumpPath && dumpName[0] && !reporter.UploadHost.empty()) {
        std::string user = bugreport_settings::Get(bugreport_settings::kUploadUser);
        std::string password = bugreport_settings::Get(bugreport_settings::kUploadPassword);
        if (password.empty()) {
            std::fprintf(stderr, "%s was not uploaded: no upload password is set (%s)\n", dumpName,
                         bugreport_settings::kUploadPassword);
        } else if (FtpUploadFile(reporter.UploadHost.c_str(), user.c_str(), password.c_str(), dumpPath, dumpName) ==
                   kFtpNoTls) {
            std::fprintf(stderr, "%s was not uploaded: %s offers no TLS\n", dumpName, reporter.UploadHost.c_str());
        }
    }

    if (g_firstResetSwitch && !reporter.LastStep.empty() && !reporter.ServerName.empty()) {
        g_firstResetSwitch = 0;
        g_oneReportFlag = 0;
        reporter.LastStep.clear();
    }
    return 0;
}

int EscapeFormChars(const char* source, char* destination, uint32_t* length, const char* characters) {
    if (!destination || !length) return 1;
    const uint32_t capacity = *length;
    size_t srcLen = source ? std::strlen(source) : 0;
    if (srcLen > capacity) srcLen = capacity;
    if (srcLen) std::memcpy(destination, source, srcLen);
    destination[srcLen] = '\0';
    uint32_t len = static_cast<uint32_t>(srcLen);
    for (const char* c = characters ? characters : ""; *c; ++c) {
        uint32_t pos = 0;
        while (pos < len) {
            char* hit = static_cast<char*>(std::memchr(destination + pos, *c, len - pos));
            if (!hit) break;
            // Each replacement grows the text by two; it must stay below the capacity.
            if (len + 2 >= capacity) break;
            uint32_t at = static_cast<uint32_t>(hit - destination);
            std::memmove(destination + at + 3, destination + at + 1, len - at);  // with the terminator
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02x", static_cast<unsigned char>(*c));
            std::memcpy(destination + at, hex, 3);
            len += 2;
            pos = at + 3;
        }
    }
    *length = len;
    return 1;
}

int HttpPostRequest(const char* address, char* answer, uint32_t answerSize, const char* form, const char* caFile) {
    if (answer && answerSize) answer[0] = '\0';
    if (!address) return -1;

    plat::HttpPostRequest request;
    request.url = address;
    if (caFile) request.caFile = caFile;
    request.userAgent = kHttpUserAgent;
    request.http10 = true;
    request.headers = {"Content-Type: application/x-www-form-urlencoded", "Accept-Encoding: gzip, deflate",
                       "Connection : Keep-Alive", "Pragma: no-cache"};
    request.maxBodyBytes = answerSize ? answerSize - 1 : 0;
    if (form) {
        const size_t formLen = std::strlen(form);
        uint32_t capacity = static_cast<uint32_t>(formLen * 3);
        std::unique_ptr<char[]> escaped(new char[capacity + 1]);
        EscapeFormChars(form, escaped.get(), &capacity, " \r\n\t");
        request.body = escaped.get();
    }

    plat::HttpResponse response;
    switch (plat::HttpPost(request, response)) {
        case plat::HttpResult::BadAddress: return -1;
        case plat::HttpResult::EmptyHost:
        case plat::HttpResult::NoSession: return -2;
        case plat::HttpResult::SendFailed: return -3;
        case plat::HttpResult::Ok: break;
    }
    if (response.status != 200) return -3;
    if (!answer || answerSize == 0 || response.rawHeaders.size() >= answerSize) return -3;
    std::memcpy(answer, response.rawHeaders.data(), response.rawHeaders.size());
    answer[response.rawHeaders.size()] = '\0';

    uint64_t expected = response.hasContentLength ? static_cast<uint64_t>(response.contentLength) : answerSize - 1;
    if (expected >= answerSize) return -3;
    answer[expected] = '\0';
    size_t got = response.body.size() < expected ? response.body.size() : static_cast<size_t>(expected);
    std::memcpy(answer, response.body.data(), got);
    answer[got] = '\0';
    return 0;
}

int FtpUploadFile(const char* host, const char* user, const char* password, const char* localPath,
                  const char* remoteName) {
    std::string local = localPath ? plat::ResolvePath(localPath) : std::string();
    const std::string caFile = bugreport_settings::Get(bugreport_settings::kUploadCaFile);
    switch (plat::FtpUpload(host ? host : "", user ? user : "", password ? password : "", local,
                            remoteName ? remoteName : "", caFile.empty() ? caFile : plat::ResolvePath(caFile))) {
        case plat::FtpResult::Ok: return 0;
        case plat::FtpResult::NoSession: return -2;
        case plat::FtpResult::NoConnection: return -3;
        case plat::FtpResult::NoTls: return kFtpNoTls;
        case plat::FtpResult::PutFailed: return -4;
    }
    return -4;
}

void InstallFatalHandlersEarly();

namespace {
// The reporter and the crash handlers exist before the program's main function runs.
const bool g_reporterReady = [] {
    BugReporter::Instance();
    InstallFatalHandlersEarly();
    return true;
}();
}  // namespace

namespace {
BugReporter::StepObserver g_stepObserver = nullptr;
}

void BugReporter::SetLastStep(const char* step) {
    LastStep = step ? step : "";
    if (g_stepObserver) g_stepObserver(LastStep.c_str());
}

BugReporter::StepObserver BugReporter::SetStepObserver(StepObserver observer) {
    StepObserver previous = g_stepObserver;
    g_stepObserver = observer;
    return previous;
}
