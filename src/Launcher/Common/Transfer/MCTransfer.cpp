/*
 * Runs transfers over one m_session, either directly in the caller's thread or in a worker thread
 * that waits for signals. Start connects and launches the worker, Signal wakes it for one run of
 * Work, and the callback reports each run that succeeded. The download methods open a request,
 * learn its length, read the body into memory or a file, and close the request again. Most
 * failures are caught inside the method, kept as text through SetLastError and returned as false.
 */
#include "Launcher/Common/Transfer/MCTransfer.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

#include "Launcher/Common/Standard/MCException.h"
#include "Launcher/Common/Standard/MCFile.h"

namespace {
// Pieces in which a file download is moved from the answer to the disk.
constexpr uint32_t kFilePiece = 64 * 1024;

// Splits at either line character and drops empty lines, so "A: 1\r\nB: 2\r\n" gives two entries.
// Null gives none.
std::vector<std::string> HeaderLines(const char* headers) {
    std::vector<std::string> lines;
    if (!headers) return lines;
    std::string text(headers), line;
    for (char c : text) {
        if (c == '\r' || c == '\n') {
            if (!line.empty()) lines.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}
}  // namespace

// The event is a flag and not a counter: several calls before a Wait release it once.
void MCAutoEvent::Set() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_set = true;
    m_cond.notify_one();
}

void MCAutoEvent::Reset() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_set = false;
}

void MCAutoEvent::Wait() {
    std::unique_lock<std::mutex> lock(m_mutex);
    // The condition covers a Set that came before the Wait and wake-ups without cause. Clearing
    // the flag under the same lock makes each Set serve one waiter.
    m_cond.wait(lock, [this] { return m_set; });
    m_set = false;
}

// False means that the time ran out with the event still unset; true consumes it as Wait does.
bool MCAutoEvent::WaitFor(uint32_t ms) {
    std::unique_lock<std::mutex> lock(m_mutex);
    if (!m_cond.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_set; })) return false;
    m_set = false;
    return true;
}

// An object made this way has no service, so Connect refuses it.
MCTransfer::MCTransfer() : MCTransfer(kServiceNone) {}

MCTransfer::MCTransfer(int service) : m_session("TRANSFER"), m_service(service) {}

MCTransfer::~MCTransfer() { Close(); }

// m_running is cleared before the wake-up, so that the woken thread sees it and leaves its loop.
// The abort is lifted only after the join, when no run is left that it should stop.
void MCTransfer::StopThread() {
    m_running = false;
    if (!m_thread.joinable()) return;
    if (m_thread.get_id() == std::this_thread::get_id()) {
        // Asked from inside a run (a callback): the loop ends when the run returns.
        m_thread.detach();
        return;
    }
    // A cooperative stop: a transfer in progress fails at once, the thread leaves its loop.
    m_session.Abort();
    m_wake.Set();
    m_thread.join();
    m_session.ClearAbort();
}

// The worker is stopped first, so that a joined thread can no longer use the session when it is
// disconnected.
void MCTransfer::Close() {
    StopThread();
    m_session.Disconnect();
}

bool MCTransfer::Connect(const char* server, const char* user, const char* password, int port) {
    try {
        MC_VERIFY(m_session.Valid(), "no session");
        MC_VERIFY(m_service != kServiceNone, "no service");
        MC_VERIFY(server && *server, "no server");
        // Checked before the cast to 16 bits, where 65536 would turn into port 0.
        MC_VERIFY(port >= 0 && port <= 65535, std::to_string(port));
        MC_VERIFY(m_session.Connect(server, static_cast<uint16_t>(port), user ? user : "", password ? password : ""),
                  server);
        return true;
    } catch (const MCException& e) {
        SetLastError(e.GetMessage());
        return false;
    }
}

bool MCTransfer::Reconnect(const char* server, const char* user, const char* password, int port) {
    m_session.Disconnect();
    if (!m_session.Valid()) return false;
    return Connect(server, user, password, port);
}

bool MCTransfer::Start(const char* server, const char* user, const char* password, int port,
                       MCTransferCompleteCallback callback, void* value) {
    // A thread left from an earlier run ends before the connection changes under it.
    StopThread();
    if (!Connect(server, user, password, port)) return false;
    m_callback = callback;
    m_callbackValue = value;
    // A wake-up left from the stop of an earlier thread must not start a run.
    m_wake.Reset();
    // Set before the thread exists, as ThreadMain would otherwise find it false and end at once.
    // The callback and its value are stored earlier for the same reason: the thread may read them
    // right away.
    m_running = true;
    m_thread = std::thread(&MCTransfer::ThreadMain, this);
    return true;
}

// Does nothing when no worker runs. Signals that arrive during a run merge into one further run.
void MCTransfer::Signal() {
    if (m_running) m_wake.Set();
}

// m_running is tested again after the wait because StopThread uses the same event to wake the
// thread. When Work returns false the loop ends without a callback, and a new Start is needed.
void MCTransfer::ThreadMain() {
    while (m_running) {
        m_wake.Wait();
        if (!m_running) break;
        if (Work()) {
            if (m_callback) m_callback(m_callbackValue);
        } else {
            m_running = false;
        }
    }
}

bool MCTransfer::Work() { return m_running; }

bool MCTransfer::SendRequest(const char* object, const char* headers) {
    if (!object || !m_session.Connected()) return false;
    return m_session.OpenRequest(object, HeaderLines(headers));
}

void MCTransfer::CloseRequest() { m_session.CloseRequest(); }

// Succeeds only with exactly n bytes. Reads may return less, so the loop goes on; an answer that
// ends early is an error, and the buffer then holds only its beginning.
bool MCTransfer::ReadToBuffer(void* buffer, uint32_t n) {
    try {
        MC_VERIFY(m_session.RequestOpen(), "no request");
        auto* out = static_cast<uint8_t*>(buffer);
        uint32_t done = 0;
        while (done < n) {
            size_t got = 0;
            MC_VERIFY(m_session.Read(out + done, n - done, got), "");
            if (got == 0) MC_FAIL("dwReadBytes==0", "Not Completed Read");
            done += static_cast<uint32_t>(got);
        }
        return true;
    } catch (const MCException& e) {
        SetLastError(e.GetMessage());
        return false;
    }
}

// On entry n is the room in the buffer, on return the bytes stored, and 0 after a failure.
bool MCTransfer::ReadToBufferUnknownSize(void* buffer, uint32_t& n) {
    uint32_t room = n;
    n = 0;
    try {
        MC_VERIFY(m_session.RequestOpen(), "no request");
        auto* out = static_cast<uint8_t*>(buffer);
        uint32_t stored = 0;
        for (;;) {
            // Each piece is read aside first, so that an excess is noticed before it reaches the
            // buffer. With room for 1500, a piece of 1024 leaves 476, and a following piece of 600
            // is refused. stored never exceeds room, so the subtraction cannot wrap.
            uint8_t piece[1024];
            size_t got = 0;
            MC_VERIFY(m_session.Read(piece, sizeof piece, got), "");
            if (got == 0) break;
            // An answer that does not fit is refused rather than cut short unnoticed.
            if (got > room - stored) MC_FAIL("fit the answer into the buffer", std::to_string(room));
            std::memcpy(out + stored, piece, got);
            stored += static_cast<uint32_t>(got);
        }
        n = stored;
        return true;
    } catch (const MCException& e) {
        SetLastError(e.GetMessage());
        return false;
    }
}

// Only status 200 counts as success. The request then stays open for the read methods; on failure
// it is closed here. The flags have no effect.
bool MCTransfer::OpenUrl(const char* url, uint32_t /*flags*/) {
    try {
        MC_VERIFY(url && *url, "no address");
        MC_VERIFY(m_session.OpenUrl(url), url);
        MC_VERIFY(m_session.Status() == 200, std::to_string(m_session.Status()));
        return true;
    } catch (const MCException& e) {
        SetLastError(e.GetMessage());
        m_session.CloseRequest();
        return false;
    }
}

// n is the room on entry and changes only on success. Unlike DownloadToBuffer, an answer of length
// 0 is accepted.
bool MCTransfer::DownloadUrlToBuffer(const char* url, void* buffer, uint32_t& n) {
    uint32_t room = n;
    bool ok = false;
    if (OpenUrl(url, MC_FLAG_NO_CACHE_WRITE | MC_FLAG_NO_AUTO_REDIRECT)) {
        uint32_t length = 0;
        if (GetSize(length)) {
            if (length <= room && ReadToBuffer(buffer, length)) {
                n = length;
                ok = true;
            }
        } else {
            uint64_t any = 0;
            // No length at all: read to the end; a length too large for 32 bits fails.
            if (!m_session.ContentLength(any)) {
                // A copy is passed because ReadToBufferUnknownSize sets its argument to 0 on
                // failure, and n must keep its value then.
                uint32_t got = room;
                ok = ReadToBufferUnknownSize(buffer, got);
                if (ok) n = got;
            }
        }
    }
    m_session.CloseRequest();
    return ok;
}

// The length must be known, above 0 and no larger than the room in size, all checked before a byte
// is read. size changes only on success.
bool MCTransfer::DownloadToBuffer(const char* object, void* buffer, uint32_t& size) {
    try {
        MC_VERIFY(Open(object, MC_FLAG_NO_CACHE_WRITE | MC_FLAG_NO_AUTO_REDIRECT), object ? object : "");
        uint32_t length = 0;
        MC_VERIFY(GetSize(length), object);
        MC_VERIFY(length > 0, object);
        MC_VERIFY(length <= size, std::to_string(length));
        // ReadToBuffer has already stored its own message, which is passed on here as the detail.
        MC_VERIFY(ReadToBuffer(buffer, length), LastError());
        size = length;
        m_session.CloseRequest();
        return true;
    } catch (const MCException& e) {
        SetLastError(e.GetMessage());
        m_session.CloseRequest();
        return false;
    }
}

bool MCTransfer::DownloadToFile(const char* object, const char* localPath) {
    MCFile file;
    try {
        MC_VERIFY(localPath && *localPath, "no path");
        MC_VERIFY(Open(object, MC_FLAG_NO_CACHE_WRITE | MC_FLAG_NO_AUTO_REDIRECT), object ? object : "");
        // Opened only after the request succeeded, because this empties an existing file; a
        // request that cannot be opened leaves that file unchanged.
        MC_VERIFY(file.OpenWritable(localPath, false), localPath);
        uint32_t length = 0;
        MC_VERIFY(GetSize(length), object);
        MC_VERIFY(length > 0, object);
        // Moved in pieces: the server's length never decides how much memory is taken.
        std::vector<uint8_t> piece(std::min(length, kFilePiece));
        uint32_t done = 0;
        while (done < length) {
            // For 150000 bytes the pieces are 65536, 65536 and 18928. n never exceeds the buffer,
            // which has the size of the first piece.
            uint32_t n = std::min<uint32_t>(length - done, kFilePiece);
            MC_VERIFY(ReadToBuffer(piece.data(), n), LastError());
            MC_VERIFY(file.Write(piece.data(), n, 1), localPath);
            done += n;
        }
        file.Close();
        m_session.CloseRequest();
        return true;
    } catch (const MCException& e) {
        SetLastError(e.GetMessage());
        file.Close();
        m_session.CloseRequest();
        return false;
    }
}
