#pragma once
// The item log, the developer console, the debug overlay and the simple appending log.
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

class ListBoxClass;

// Developer switch: the console, its logs and the overlay work only while it is on.
extern uint8_t g_DeveloperMode;

// Content switch 7 turns the item log on.
constexpr int kItemLogContent = 7;

// Item log "c:\KavelItem.log": written unbuffered, exactly as formatted.
void WriteItemLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
void CloseItemLog();
// The item log as written so far (it lives where its writes land); null when there is none.
FILE* OpenItemLogForReading();
void ResetItemLog();

// The developer log files kept open by the console.
enum DeveloperLog {
    kDevLogClient,      // "c:\nuvorclient.log"
    kDevLogSkill,       // "c:\skillabout.log"
    kDevLogNetwork,     // "c:\kavelnetwork.log"
    kDevLogActor,       // "c:\kavelactor.log"
    kDevLogEffect,      // "c:\kaveleffect.log"
    kDevLogInterface,   // "c:\kavelinterface.log"
    kDevLogCount
};
FILE* GetDeveloperLog(int which);
// The console's logs: the developer logs in developer mode and the item log when its switch is on,
// opened as the console is made and closed as it goes.
void OpenConsoleLogs();
void CloseConsoleLogs();

// The base of the console: its command lines in the order added.
class ConsoleLineList {
public:
    const std::vector<std::string>& Lines() const { return m_lines; }

protected:
    std::vector<std::string> m_lines;
};

class ConsoleManagerClass : public ConsoleLineList {
public:
    ConsoleManagerClass(int left, int top, int lineHeight, int rows);
    virtual ~ConsoleManagerClass();
    ConsoleManagerClass(const ConsoleManagerClass&) = delete;
    ConsoleManagerClass& operator=(const ConsoleManagerClass&) = delete;

    void AddLine(const char* text);
    void Draw();
    ListBoxClass* GetListBox() const { return m_listBox; }

private:
    ListBoxClass* m_listBox = nullptr;
};
// The developer console the application object creates (null before and after).
extern ConsoleManagerClass* g_pConsoleManager;

// Debug overlay: lines queued for one frame.
struct DebugTextEntry {
    std::string text;
    int32_t x;
    int32_t y;
};
void QueueDebugText(int x, int y, const char* format, ...) __attribute__((format(printf, 3, 4)));
void DrawDebugText();
const std::vector<DebugTextEntry>& QueuedDebugText();

// Formats into a 1024-byte buffer; adds a line feed when the text has at most 1022 characters.
void FormatLogLine(const char* format, va_list args, char (&buffer)[1024]);

namespace KavelUtil {

class SimpleFileLog {
public:
    SimpleFileLog(const char* path, bool writeToFile, bool keepInMemory);
    virtual ~SimpleFileLog();
    SimpleFileLog(const SimpleFileLog&) = delete;
    SimpleFileLog& operator=(const SimpleFileLog&) = delete;

    void WriteLine(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // "year_month_day_hour_minute_second" of the local time, in the log's text buffer.
    const char* GetTimeText();

    int32_t LineCount() const { return m_lineCount; }
    const std::vector<std::string>& KeptLines() const { return m_kept; }

private:
    std::string m_path;
    FILE* m_file = nullptr;
    uint8_t m_writeToFile;
    char m_text[1024] = {};
    int32_t m_lineCount = 0;
    uint8_t m_keepInMemory;
    std::vector<std::string> m_kept;
};

}  // namespace KavelUtil
