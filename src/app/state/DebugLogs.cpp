#include "app/state/DebugLogs.h"

#include "app/state/ContentsManager.h"

#include "Text/FontClass.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"

#include <cstring>
#include <sys/stat.h>

uint8_t g_DeveloperMode = 0;

namespace {


const char kItemLogPath[] = "c:\\KavelItem.log";
FILE* g_itemLog = nullptr;
bool g_itemLogOpened = false;

const char* const kDeveloperLogPaths[kDevLogCount] = {
    "c:\\nuvorclient.log", "c:\\skillabout.log", "c:\\kavelnetwork.log",
    "c:\\kavelactor.log",  "c:\\kaveleffect.log", "c:\\kavelinterface.log",
};
FILE* g_developerLogs[kDevLogCount] = {};

std::vector<DebugTextEntry> g_debugText;

bool ItemLogEnabled() {
    CContentsManager* contents = CContentsManager::GetInstance();
    return contents && contents->IsContentEnabled(kItemLogContent);
}

FILE* OpenUnbuffered(const char* path, const char* mode) {
    FILE* f = plat::OpenFile(path, mode);
    if (f) std::setvbuf(f, nullptr, _IONBF, 0);
    return f;
}

void OpenItemLog() {
    if (g_itemLog) return;
    g_itemLog = OpenUnbuffered(kItemLogPath, "w");
    if (!g_itemLog) return;
    // The log names the player's items: readable by the user only.
    ::fchmod(fileno(g_itemLog), S_IRUSR | S_IWUSR);
    g_itemLogOpened = true;
}

}  // namespace


void WriteItemLog(const char* format, ...) {
    if (!format || !ItemLogEnabled()) return;
    OpenItemLog();
    if (!g_itemLog) return;
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    std::fputs(text, g_itemLog);
}

FILE* OpenItemLogForReading() {
    return std::fopen(plat::ResolveWritePath(kItemLogPath).c_str(), "r");
}

void CloseItemLog() {
    if (g_itemLog) std::fclose(g_itemLog);
    g_itemLog = nullptr;
}

void ResetItemLog() {
    if (!g_itemLogOpened) return;
    CloseItemLog();
    if (FILE* f = plat::OpenFile(kItemLogPath, "w")) std::fclose(f);
    g_itemLogOpened = false;
}

FILE* GetDeveloperLog(int which) {
    return which >= 0 && which < kDevLogCount ? g_developerLogs[which] : nullptr;
}

void OpenConsoleLogs() {
    if (g_DeveloperMode)
        for (int i = 0; i < kDevLogCount; ++i)
            if (!g_developerLogs[i]) g_developerLogs[i] = OpenUnbuffered(kDeveloperLogPaths[i], "w");
    if (ItemLogEnabled()) OpenItemLog();
}

void CloseConsoleLogs() {
    for (FILE*& f : g_developerLogs) {
        if (f) std::fclose(f);
        f = nullptr;
    }
    CloseItemLog();
    g_itemLogOpened = false;
}

void QueueDebugText(int x, int y, const char* format, ...) {
    if (!g_DeveloperMode || !format) return;
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    g_debugText.push_back({text, x, y});
}

void DrawDebugText() {
    if (FontClass* fonts = FontClass::GetInstance()) {
        // The queued text is drawn as it stands: it is never a format.
        for (const DebugTextEntry& e : g_debugText) fonts->PutString(2, e.x, e.y, 2, "%s", e.text.c_str());
    }
    std::vector<DebugTextEntry>().swap(g_debugText);
}

const std::vector<DebugTextEntry>& QueuedDebugText() { return g_debugText; }

void FormatLogLine(const char* format, va_list args, char (&buffer)[1024]) {
    std::vsnprintf(buffer, sizeof buffer, format, args);
    buffer[sizeof buffer - 1] = '\0';
    size_t len = std::strlen(buffer);
    if (len <= 1022) {
        buffer[len] = '\n';
        buffer[len + 1] = '\0';
    }
}

namespace KavelUtil {

SimpleFileLog::SimpleFileLog(const char* path, bool writeToFile, bool keepInMemory)
    : m_path(path ? path : ""), m_writeToFile(writeToFile ? 1 : 0), m_keepInMemory(keepInMemory ? 1 : 0) {}

SimpleFileLog::~SimpleFileLog() {
    WriteLine("%s : ==== End Log File ===", GetTimeText());
    if (m_file) std::fclose(m_file);
    m_file = nullptr;
    m_kept.clear();
}

void SimpleFileLog::WriteLine(const char* format, ...) {
    if (!format || (!m_writeToFile && !m_keepInMemory)) return;
    char line[1024];
    va_list args;
    va_start(args, format);
    FormatLogLine(format, args, line);
    va_end(args);
    if (m_keepInMemory) m_kept.emplace_back(line);
    if (m_writeToFile && !m_path.empty()) {
        m_file = plat::OpenFile(m_path, "a+");
        if (m_file) {
            std::fputs(line, m_file);
            ++m_lineCount;
            std::fclose(m_file);
            m_file = nullptr;
        }
    }
}

const char* SimpleFileLog::GetTimeText() {
    std::memset(m_text, 0, sizeof m_text);
    plat::LocalTime t = plat::GetLocalTime();
    std::snprintf(m_text, sizeof m_text, "%d_%d_%d_%d_%d_%d", t.year, t.month, t.day, t.hour, t.minute, t.second);
    return m_text;
}

}  // namespace KavelUtil
