#include "platform/ConsoleFifo.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {

namespace {
// A pipe of ours, made when missing; anything else at the path is left alone.
bool MakePipe(const std::string& path) {
    if (mkfifo(path.c_str(), 0600) == 0) return true;
    if (errno != EEXIST) return false;
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0) return false;
    return S_ISFIFO(st.st_mode) && st.st_uid == geteuid() && (st.st_mode & 077) == 0;
}
}  // namespace

std::string ConsoleFifo::RuntimeFolder() {
    const char* folder = std::getenv("XDG_RUNTIME_DIR");
    return folder && *folder ? folder : "/tmp";
}

bool ConsoleFifo::Open(const std::string& folder, const std::string& name) {
    Close();
    m_inPath = folder + "/" + name + ".in";
    m_outPath = folder + "/" + name + ".out";
    if (!MakePipe(m_inPath) || !MakePipe(m_outPath)) return false;
    // Read-write opens never wait for the other end and keep the pipes alive between writers.
    m_in = open(m_inPath.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    m_out = open(m_outPath.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (!IsOpen()) {
        Close();
        return false;
    }
    return true;
}

void ConsoleFifo::Close() {
    if (m_in >= 0) close(m_in);
    if (m_out >= 0) close(m_out);
    m_in = m_out = -1;
    m_pending.clear();
}

bool ConsoleFifo::ReadLine(std::string& line, int waitMs, size_t maxBytes) {
    auto take = [&]() {
        const size_t end = m_pending.find('\n');
        if (end == std::string::npos) return false;
        line = m_pending.substr(0, end);
        m_pending.erase(0, end + 1);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.size() > maxBytes) line.resize(maxBytes);
        return true;
    };
    if (take()) return true;
    if (m_in < 0) return false;
    pollfd p{m_in, POLLIN, 0};
    if (poll(&p, 1, waitMs) <= 0) return false;
    char buffer[256];
    const ssize_t got = read(m_in, buffer, sizeof buffer);
    if (got <= 0) return false;
    m_pending.append(buffer, size_t(got));
    // A line longer than the buffer without an end yet is taken as it stands.
    if (m_pending.size() > 4096) m_pending.push_back('\n');
    return take();
}

bool ConsoleFifo::Write(const std::string& text) {
    if (m_out < 0) return false;
    const ssize_t put = write(m_out, text.data(), text.size());
    return put == ssize_t(text.size());
}

}  // namespace plat
