#pragma once
// A text console without a window: a pair of named pipes in the user's runtime folder
// ("<name>.in" is read, "<name>.out" written), created with mode 0600. Lines written into the
// input pipe come back one at a time; output goes to the other pipe and is dropped while nobody
// drains it.
#include <string>

namespace plat {

class ConsoleFifo {
public:
    ConsoleFifo() = default;
    ~ConsoleFifo() { Close(); }
    ConsoleFifo(const ConsoleFifo&) = delete;
    ConsoleFifo& operator=(const ConsoleFifo&) = delete;

    // $XDG_RUNTIME_DIR, else /tmp.
    static std::string RuntimeFolder();
    // Makes (or reuses) both pipes in folder. A path that exists but is no pipe of this user is
    // refused, not replaced.
    bool Open(const std::string& folder, const std::string& name);
    void Close();
    bool IsOpen() const { return m_in >= 0 && m_out >= 0; }
    // The next whole line without its end (at most maxBytes), waiting up to waitMs for it.
    bool ReadLine(std::string& line, int waitMs, size_t maxBytes = 255);
    bool Write(const std::string& text);
    const std::string& InputPath() const { return m_inPath; }
    const std::string& OutputPath() const { return m_outPath; }

private:
    int m_in = -1, m_out = -1;
    std::string m_inPath, m_outPath;
    std::string m_pending;
};

}  // namespace plat
