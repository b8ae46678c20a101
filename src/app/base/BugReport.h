#pragma once
// Bug reports: any code that detects an inconsistency sends one with a numeric key, a subject and a
// body. The reporter keeps the context every report carries (server, last start-up step, system).
// Reports are posted as a form to the operator's web handler; a crash report file named with the
// report is uploaded by FTP. Fatal signals write a crash report, report it and mail it.
#include <cstdint>
#include <string>

class BugReporter {
public:
    static BugReporter& Instance();

    std::string ServerName;     // form field Servername
    std::string LastStep;       // last start-up or loading step reached
    std::string SystemInfo;     // form field strSysinfo
    std::string ReportAddress;  // "http://<report host>/closebeta/bug_report/kavel_report.asp"
    std::string UploadHost;     // FTP server receiving crash report files

    void SetLastStep(const char* step);
    // Watches every stored step (start-up diagnostics); null stops watching. Returns the previous.
    using StepObserver = void (*)(const char* step);
    static StepObserver SetStepObserver(StepObserver observer);
    void SetSystemInfo(const char* info) { SystemInfo = info ? info : ""; }
    // Copies the path into the 264-byte log-file name; a longer path is cut (kept terminated).
    static void SetLogFileName(const char* path);
    static const char* GetLogFileName();

    // Re-reads the operator settings (report host, upload host) into the fields above.
    void LoadSettings();

    // The process-wide report state: counter, one-report flag, first-reset switch.
    static uint32_t ReportCount();
    static void ResetRunState();
    // Tests name the executable the rules look at (its name and time stamp); empty restores it.
    static void SetExecutablePathOverride(const std::string& realPath);

private:
    BugReporter();
};

// The one call that sends a report; its result is not used by callers.
int SendBugReport(int32_t key, const char* subject, const char* body, const char* dumpPath = nullptr);

// Posts a form to a web address and copies the answer body into answer (terminated).
// 0 success (or no request could be made: empty answer); -1 the address cannot be split;
// -2 no host or no session; -3 any failure once the request exists (sending, status other
// than 200, answer larger than the buffer, reading). caFile: the PEM file an https server's
// certificate is checked against (null or empty: the system's trusted certificates).
int HttpPostRequest(const char* address, char* answer, uint32_t answerSize, const char* form,
                    const char* caFile = nullptr);

// Replaces each character of `characters`, in that order, by "%xx" (lower-case hex) in a copy of
// source; stops replacing a character once the length would reach *length (in: capacity, out:
// resulting length). destination must hold *length + 1 bytes. Always returns 1.
int EscapeFormChars(const char* source, char* destination, uint32_t* length, const char* characters);

// Uploads a local file (a game path) by FTP over TLS in binary mode: 0 put, -2 no session, -3 no
// connection or login, -4 the file could not be put, kFtpNoTls the server offers no TLS (or its
// certificate does not check out against the BugUploadCaFile setting or the system's trusted
// certificates): nothing was sent.
constexpr int kFtpNoTls = -5;
int FtpUploadFile(const char* host, const char* user, const char* password, const char* localPath,
                  const char* remoteName);

// Operator settings, read from console variables (config.cfg "setvariable <name> <value>") with
// these defaults.
namespace bugreport_settings {
const char* const kReportHost = "BugReportHost";        // default: none (reports stay local)
const char* const kUploadHost = "BugUploadHost";        // default: none
const char* const kUploadUser = "BugUploadUser";        // default: "kavel"
const char* const kUploadPassword = "BugUploadPassword";  // default: none, and then no upload
// PEM file of the certificates the upload server's certificate is checked against; default: none,
// and then the system's trusted certificates.
const char* const kUploadCaFile = "BugUploadCaFile";
const char* const kMailServer = "CrashMailServer";      // "host" or "host:port"; default: none
const char* const kMailSender = "CrashMailFrom";
const char* const kMailRecipients = "CrashMailTo";      // comma-separated
const char* const kMailDomain = "CrashMailHeloDomain";  // default "localhost"
// The setting's value, or its default.
std::string Get(const char* name);
}  // namespace bugreport_settings

// Crash handling: fatal signals write a crash report to the user's data folder, send it as a bug
// report with the file attached and mail it to the operator. Runs during global initialisation;
// start-up may call it again once the user folders are known (it only refreshes the paths).
void InstallCrashHandlers();
void RemoveCrashHandlers();
// Real path of the crash report file.
std::string CrashReportPath();
// SMTP session: server "host" or "host:port" (25 when none). 1 when the dialogue completed.
int SendCrashMail(const char* server, const char* sender, const char* recipients, const char* filePath);

namespace plat {
class TcpConnection;
}
// Sends a file's bytes unencoded, then deletes the file. 1 when all was sent or the file cannot be
// opened (nothing sent); 0 when a send failed (the file stays).
int SendFileOverSocket(plat::TcpConnection& socket, const char* filePath);

// Tests observe reports through a sink: while one is installed, every call goes to it instead of
// the network and leaves the reporter's counters alone.
class BugReportSink {
public:
    virtual ~BugReportSink() = default;
    virtual void OnBugReport(int32_t key, const char* subject, const char* body, const char* dumpPath) = 0;
};
BugReportSink* SetBugReportSink(BugReportSink* sink);
