/*
 * Plays a game server for one client at a time on a loopback port. A thread of its own accepts the
 * client, reads its bytes and cuts them into frames, which wait in a queue until a test counts,
 * copies or takes them. Sends run on the caller's thread. The queue, the half-received bytes, the
 * cipher mirror and the client's descriptor are shared under m_mutex; m_changed wakes threads
 * waiting on that state, and an eventfd wakes the reading thread out of its poll. The key text has
 * to be set before the first enciphered frame is built or parsed.
 */
#include "support/GameServerDouble.h"

#include <algorithm>

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace kit {
namespace {
// Connections that may wait to be accepted: a burst of clients (a load run, a client's reconnects)
// is queued, not refused.
constexpr int kListenBacklog = 64;
}  // namespace

// The socket listens before the constructor returns, so a client may connect at once and waits in
// the backlog. When bind or listen fails, no thread starts and m_listen stays -1.
GameServerDouble::GameServerDouble() {
    m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int one = 1;
    ::setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &one, sizeof(one));
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port, so several doubles can run side by side;
    // getsockname below reads back which one it was.
    sa.sin_port = 0;
    if (::bind(m_listen, reinterpret_cast<sockaddr*>(&sa), sizeof(sa)) != 0 || ::listen(m_listen, kListenBacklog) != 0) {
        ::close(m_listen);
        m_listen = -1;
        return;
    }
    socklen_t len = sizeof(sa);
    ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&sa), &len);
    m_port = ntohs(sa.sin_port);
    // Made before the thread starts, because AcceptLoop polls it from its first pass.
    m_nudge = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    m_thread = std::thread([this]() { AcceptLoop(); });
}

// m_stop is set before the nudge: the other way round, the loop could use up the nudge, still see
// no stop and sleep again. The descriptors are closed only after the join, since the thread polls
// them until then.
GameServerDouble::~GameServerDouble() {
    m_stop = true;
    Nudge();
    if (m_thread.joinable()) m_thread.join();
    if (m_nudge >= 0) ::close(m_nudge);
    if (m_wake >= 0) ::close(m_wake);
    if (m_client >= 0) ::close(m_client);
    if (m_listen >= 0) ::close(m_listen);
}

std::string GameServerDouble::HostPort() const { return "127.0.0.1:" + std::to_string(m_port); }

// Takes no lock, so it may be called with m_mutex held. The eventfd adds up its writes and one
// read empties it, so several nudges in a row can end as a single wake-up of the loop.
void GameServerDouble::Nudge() {
    const uint64_t one = 1;
    if (m_nudge >= 0) [[maybe_unused]] const ssize_t n = ::write(m_nudge, &one, sizeof one);
}

// While paused the loop leaves the client's socket out of its poll. Nothing is lost: the bytes
// stay in the kernel's buffer, and once that is full TCP holds the client's sends back.
void GameServerDouble::PauseReading(bool paused) {
    m_paused = paused;
    Nudge();
}

// Works only while a client is held. Another client's connect succeeds and its link is then closed
// at once; with the setting off it waits in the backlog instead.
void GameServerDouble::RefuseOtherClients(bool refuse) {
    m_refuseOthers = refuse;
    Nudge();
}

void GameServerDouble::AcceptLoop() {
    while (!m_stop) {
        int fd;
        bool ended, full;
        {
            std::lock_guard<std::mutex> guard(m_mutex);
            fd = m_client;
            ended = m_peerClosed;
            // A limit of 0 means none. The limit is checked before a read, not within it, so one
            // read bringing several frames can take the queue above it.
            full = m_waitLimit && m_frames.size() >= m_waitLimit;
        }
        // Asleep until the client or the listener has something, or the nudge (a stop, a client
        // forgotten, reading paused or resumed, waiting frames taken): no interval of its own. A
        // client the waiting thread reads itself is not polled here, nor one with nothing to read
        // now: paused, full, or ended (its end of stream, read again and again under the lock, kept
        // a starved server's session from the frames for seconds).
        const bool refusing = fd >= 0 && m_refuseOthers;
        // Without a client the second entry is the listener, so the same slot means "accept" or
        // "read" depending on fd. poll ignores an entry whose fd is negative and leaves its
        // revents 0, which is how a client is left out below.
        pollfd p[3] = {{m_nudge, POLLIN, 0}, {fd >= 0 ? fd : m_listen, POLLIN, 0}, {m_listen, POLLIN, 0}};
        if (fd >= 0 && (m_waiterReads || m_paused || ended || full)) p[1].fd = -1;
        // Without an eventfd nothing could end an endless poll, so the loop then looks at its
        // state every 20 ms.
        if (::poll(p, refusing ? 3 : 2, m_nudge >= 0 ? -1 : 20) <= 0) continue;
        if (p[0].revents) {
            uint64_t count;
            [[maybe_unused]] const ssize_t n = ::read(m_nudge, &count, sizeof count);
            // The nudge says that the state copied at the top of the pass may be old, so nothing
            // else is done with this poll's results; the next pass copies it afresh.
            continue;
        }
        if (refusing && p[2].revents) {
            const int other = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
            if (other >= 0) {
                ::close(other);
                ++m_refused;
            }
        }
        if (!p[1].revents) continue;
        if (fd < 0) {
            int c = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
            if (c < 0) continue;
            int one = 1;
            ::setsockopt(c, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
            // A peer that went away without a word (a half-open link) is found within about 90 s
            // of silence: its reads then fail and the link ends like a close.
            const int idle = 60, interval = 10, probes = 3;
            ::setsockopt(c, SOL_SOCKET, SO_KEEPALIVE, &one, sizeof(one));
            ::setsockopt(c, IPPROTO_TCP, TCP_KEEPIDLE, &idle, sizeof(idle));
            ::setsockopt(c, IPPROTO_TCP, TCP_KEEPINTVL, &interval, sizeof(interval));
            ::setsockopt(c, IPPROTO_TCP, TCP_KEEPCNT, &probes, sizeof(probes));
            std::lock_guard<std::mutex> guard(m_mutex);
            m_client = c;
            m_changed.notify_all();
            continue;
        }
        ReadOnce(fd);
    }
}

// Called without the lock by the loop or by WaitForActivity. The read never blocks: if there is
// nothing to read after all, EAGAIN leaves the link as it was.
void GameServerDouble::ReadOnce(int fd) {
    uint8_t buffer[65536];
    ssize_t n = ::recv(fd, buffer, sizeof(buffer), MSG_DONTWAIT);
    // Kept at once, because taking the lock may change errno.
    const int error = n < 0 ? errno : 0;
    std::lock_guard<std::mutex> guard(m_mutex);
    if (fd != m_client) return;  // forgotten meanwhile
    if (n > 0) {
        m_bytes += static_cast<size_t>(n);
        m_pending.insert(m_pending.end(), buffer, buffer + n);
        ParseReceived();
    } else if (n == 0 || (error != EAGAIN && error != EINTR)) {
        m_peerClosed = true;
        ::shutdown(fd, SHUT_RD);
    }
    m_changed.notify_all();
}

// Runs under the caller's lock. Frames are a 2-byte opcode, a 2-byte length word, both low byte
// first, and the body. An incomplete frame stays in m_pending for the next read: of 10 bytes whose
// first frame has a 3-byte body, 7 are used and 3 wait.
void GameServerDouble::ParseReceived() {
    size_t pos = 0;
    while (m_pending.size() - pos >= 4) {
        uint16_t opcode = static_cast<uint16_t>(m_pending[pos] | (m_pending[pos + 1] << 8));
        uint16_t word = static_cast<uint16_t>(m_pending[pos + 2] | (m_pending[pos + 3] << 8));
        // The upper four bits of the word are no part of the length: 0x1005 means 5 body bytes.
        // Frame::lengthWord keeps the whole word for tests that look at it.
        size_t n = word & 0x0FFFu;  // the client copies only these body bytes
        if (m_pending.size() - pos < 4 + n) break;
        Frame f;
        f.opcode = opcode;
        f.lengthWord = word;
        f.receivedAt = std::chrono::steady_clock::now();
        f.body.assign(m_pending.begin() + static_cast<long>(pos) + 4, m_pending.begin() + static_cast<long>(pos + 4 + n));
        // Bit 0x8000 marks an enciphered frame from the client: 0xD101 goes through the mirror,
        // 0x1A2E is left as it came. The header is never enciphered, so frames can be cut before
        // the key is applied.
        if ((opcode & 0x8000) && !m_exempt.count(opcode) && !f.body.empty()) m_mirror.Apply(f.body.data(), f.body.size());
        m_frames.push_back(std::move(f));
        pos += 4 + n;
    }
    m_pending.erase(m_pending.begin(), m_pending.begin() + static_cast<long>(pos));
}

// A Wake that came before the call counts as well and ends the wait at once; false can therefore
// come before the time is up.
bool GameServerDouble::WaitForClient(int timeoutMs) {
    std::unique_lock<std::mutex> lock(m_mutex);
    // A Wake ends the wait too (a server stopping).
    m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this]() { return m_client >= 0 || m_woken; });
    m_woken = false;
    return m_client >= 0;
}

std::vector<uint8_t> GameServerDouble::PlainFrame(uint16_t opcode, const std::vector<uint8_t>& body) {
    return RawFrame(opcode, static_cast<uint16_t>(body.size()), body);
}

// The length word is written as given and need not match the body, so a test can send a header
// that disagrees with what follows.
std::vector<uint8_t> GameServerDouble::RawFrame(uint16_t opcode, uint16_t lengthWord, const std::vector<uint8_t>& body) {
    std::vector<uint8_t> out{static_cast<uint8_t>(opcode), static_cast<uint8_t>(opcode >> 8),
                             static_cast<uint8_t>(lengthWord), static_cast<uint8_t>(lengthWord >> 8)};
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// Bit 0x4000 marks the frames enciphered towards the client, as 0x8000 does for those coming from
// it; the four header bytes stay plain. The mirror is applied here, when the frame is built, not
// when it is sent.
std::vector<uint8_t> GameServerDouble::BuildFrame(uint16_t opcode, const std::vector<uint8_t>& body) {
    std::vector<uint8_t> out = PlainFrame(opcode, body);
    std::lock_guard<std::mutex> guard(m_mutex);
    if ((opcode & 0x4000) && !m_exempt.count(opcode) && out.size() > 4) m_mirror.Apply(out.data() + 4, out.size() - 4);
    return out;
}

// The lock is held only to copy the descriptor, so the reading thread can go on while a send
// blocks. True means that the kernel took all the bytes, not that the client has read them.
bool GameServerDouble::WriteAll(const uint8_t* data, size_t length) {
    int fd;
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        fd = m_client;
    }
    if (fd < 0) return false;
    while (length > 0) {
        // MSG_NOSIGNAL turns a write to a closed link into an error; otherwise SIGPIPE would end
        // the whole test process.
        ssize_t n = ::send(fd, data, length, MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR) continue;
            if (errno == EAGAIN) {
                pollfd p{fd, POLLOUT, 0};
                ::poll(&p, 1, 100);
                continue;
            }
            return false;
        }
        data += n;
        length -= static_cast<size_t>(n);
    }
    return true;
}

bool GameServerDouble::SendFrame(uint16_t opcode, const std::vector<uint8_t>& body) {
    std::vector<uint8_t> frame = BuildFrame(opcode, body);
    return WriteAll(frame.data(), frame.size());
}

// Takes frames already built, headers included, and joins them so that they go out in one write.
bool GameServerDouble::SendBatch(const std::vector<std::vector<uint8_t>>& frames) {
    std::vector<uint8_t> all;
    for (const auto& f : frames) all.insert(all.end(), f.begin(), f.end());
    return WriteAll(all.data(), all.size());
}

bool GameServerDouble::SendRaw(const std::vector<uint8_t>& bytes) { return WriteAll(bytes.data(), bytes.size()); }

// The cuts are offsets from the start of bytes, in rising order; one that does not move forward or
// lies past the end is skipped. Ten bytes with cuts 4, 2, 7 and 12 go out as 4, 3 and 3 bytes,
// with a pause after each of the first two.
bool GameServerDouble::SendSplit(const std::vector<uint8_t>& bytes, const std::vector<size_t>& cuts, int pauseMs) {
    size_t from = 0;
    for (size_t cut : cuts) {
        if (cut <= from || cut > bytes.size()) continue;
        if (!WriteAll(bytes.data() + from, cut - from)) return false;
        from = cut;
        std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
    }
    return from >= bytes.size() || WriteAll(bytes.data() + from, bytes.size() - from);
}

// Counts the frames waiting in the queue now, so those already taken do not count. A client that
// closes does not end the wait early.
bool GameServerDouble::WaitForFrames(size_t count, int timeoutMs) {
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&]() { return m_frames.size() >= count; });
}

std::vector<GameServerDouble::Frame> GameServerDouble::TakeReceived() {
    bool closed = false;
    return TakeReceived(closed);
}

// The closed flag and the frames are read under one lock, so they describe the same moment.
std::vector<GameServerDouble::Frame> GameServerDouble::TakeReceived(bool& closed) {
    std::lock_guard<std::mutex> guard(m_mutex);
    closed = m_peerClosed;
    std::vector<Frame> taken(std::make_move_iterator(m_frames.begin()), std::make_move_iterator(m_frames.end()));
    m_frames.clear();
    if (m_waitLimit) Nudge();
    return taken;
}

bool GameServerDouble::TakeFrame(Frame& frame, bool& closed) {
    std::lock_guard<std::mutex> guard(m_mutex);
    closed = m_peerClosed;
    if (m_frames.empty()) return false;
    // After an overshoot several takes are needed: with a limit of 3 and 5 frames waiting, the
    // takes at 5, 4 and 3 each nudge, and only the last brings the queue below the limit.
    const bool wasFull = m_waitLimit && m_frames.size() >= m_waitLimit;
    frame = std::move(m_frames.front());
    m_frames.pop_front();
    if (wasFull) Nudge();  // the reading thread reads the client again
    return true;
}

// Returns on a frame, the client's end, a Wake or the deadline, and does not say which; the caller
// looks at the queue. Every way out holds the lock again, as m_woken is reset under it.
void GameServerDouble::WaitForActivity(std::chrono::steady_clock::time_point until) {
    std::unique_lock<std::mutex> lock(m_mutex);
    auto ready = [this]() { return m_woken || !m_frames.empty() || m_peerClosed.load(); };
    if (!m_waiterReads || m_client < 0 || m_wake < 0) {
        m_changed.wait_until(lock, until, ready);
        m_woken = false;
        return;
    }
    // This thread reads the client itself: one wake-up from the bytes to the answer.
    while (!ready()) {
        const int fd = m_client;
        lock.unlock();
        // Rounded up, so that a remainder of 0.3 ms becomes a poll of 1 ms rather than 0, which
        // would end the wait before its deadline.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - std::chrono::steady_clock::now()).count();
        if (left <= 0) {
            lock.lock();
            break;
        }
        pollfd p[2] = {{fd, POLLIN, 0}, {m_wake, POLLIN, 0}};
        const int n = ::poll(p, 2, int(std::min<long long>(left, 1 << 30)));
        if (n > 0 && p[1].revents) {
            uint64_t count;
            [[maybe_unused]] const ssize_t got = ::read(m_wake, &count, sizeof count);
        }
        if (n > 0 && p[0].revents) ReadOnce(fd);
        lock.lock();
        if (fd != m_client) break;  // forgotten meanwhile
    }
    m_woken = false;
}

// A waiting thread sleeps either on m_changed or in its own poll, so both are signalled. m_woken
// keeps the call for a thread that is not waiting yet.
void GameServerDouble::Wake() {
    std::lock_guard<std::mutex> guard(m_mutex);
    m_woken = true;
    m_changed.notify_all();
    const uint64_t one = 1;
    if (m_wake >= 0) [[maybe_unused]] const ssize_t n = ::write(m_wake, &one, sizeof one);
}

// If the eventfd cannot be made, the loop goes on reading. The nudge makes a sleeping loop take
// the client out of its poll, or put it back. Accepting stays with the loop in both cases.
void GameServerDouble::ReadWhileWaiting(bool waiterReads) {
    std::lock_guard<std::mutex> guard(m_mutex);
    if (waiterReads && m_wake < 0) m_wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    m_waiterReads = waiterReads && m_wake >= 0;
    Nudge();
}

std::vector<GameServerDouble::Frame> GameServerDouble::Received() {
    std::lock_guard<std::mutex> guard(m_mutex);
    return std::vector<Frame>(m_frames.begin(), m_frames.end());
}

// Takes no lock itself: Received() does, and a std::mutex must not be locked twice by one thread.
std::vector<GameServerDouble::Frame> GameServerDouble::ReceivedOf(uint16_t opcode) {
    std::vector<Frame> found;
    for (const Frame& frame : Received())
        if (frame.opcode == opcode) found.push_back(frame);
    return found;
}

size_t GameServerDouble::ReceivedCount() {
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_frames.size();
}

// Counts raw bytes, headers and unfinished frames included. Taking or clearing frames and
// ForgetClient leave the count as it is.
size_t GameServerDouble::ReceivedBytes() {
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_bytes;
}

// Drops whole frames only; the start of a half-received one stays in m_pending, so the stream
// keeps its place.
void GameServerDouble::ClearReceived() {
    std::lock_guard<std::mutex> guard(m_mutex);
    m_frames.clear();
    if (m_waitLimit) Nudge();
}

void GameServerDouble::SetKeyText(const char* field, size_t fieldSize) {
    std::lock_guard<std::mutex> guard(m_mutex);
    m_mirror.SetKeyText(field, fieldSize);
}

// Holds for both directions, for frames built or parsed from now on.
void GameServerDouble::SetCipherExempt(uint16_t opcode) {
    std::lock_guard<std::mutex> guard(m_mutex);
    m_exempt.insert(opcode);
}

// Ends only the sending side: what was already sent still arrives before the end of stream, and
// the client's own frames can still be read.
void GameServerDouble::CloseClient() {
    std::lock_guard<std::mutex> guard(m_mutex);
    if (m_client >= 0) ::shutdown(m_client, SHUT_WR);
}

// Leaves the descriptor open and m_client set, so the next read meets the end of the stream and
// marks the link closed, as if the client had left.
void GameServerDouble::CutClient() {
    std::lock_guard<std::mutex> guard(m_mutex);
    if (m_client < 0) return;
    // What still waits in the socket goes too: its close resets the link.
    linger l{1, 0};
    ::setsockopt(m_client, SOL_SOCKET, SO_LINGER, &l, sizeof(l));
    ::shutdown(m_client, SHUT_RDWR);
    Nudge();
}

// A linger time of 0 makes close drop unsent data and send a reset. With m_client at -1 the loop
// turns to the listener again; frames already received stay in the queue.
void GameServerDouble::ResetClient() {
    std::lock_guard<std::mutex> guard(m_mutex);
    if (m_client < 0) return;
    linger l{1, 0};
    ::setsockopt(m_client, SOL_SOCKET, SO_LINGER, &l, sizeof(l));
    ::close(m_client);
    m_client = -1;
    Nudge();
}

// Clears what belongs to one link: leftover bytes would be put in front of the next client's first
// frame, and a set m_peerClosed would keep that client out of the poll. The exempt opcodes stay.
void GameServerDouble::ForgetClient() {
    std::lock_guard<std::mutex> guard(m_mutex);
    if (m_client >= 0) ::close(m_client);
    m_client = -1;
    m_pending.clear();
    m_frames.clear();
    m_peerClosed = false;
    m_mirror.Clear();
    Nudge();
}

// The end is noticed only by a read, so it is not seen while reading is paused or the queue is
// full; with ReadWhileWaiting on, a thread in WaitForActivity has to do that read.
bool GameServerDouble::WaitForClientClosed(int timeoutMs) {
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this]() { return m_peerClosed.load(); });
}

}  // namespace kit

namespace kit {

bool GameServerDouble::AnswerGateHello(const std::string& keyText) {
    constexpr size_t kKeyFieldSize = 172;
    std::vector<uint8_t> field(kKeyFieldSize, 0);
    // At most 171 characters are copied, so the field always ends in a zero byte.
    std::copy_n(keyText.begin(), std::min(keyText.size(), kKeyFieldSize - 1), field.begin());
    // Keyed before the hello leaves: the client answers on the new key at once, and its next frame
    // may be read before this thread would get back from the send.
    SetKeyText(reinterpret_cast<const char*>(field.data()), field.size());
    // 0x2001 has bit 0x4000 clear, so the hello goes out plain although the key is already set:
    // 176 bytes, starting 01 20 AC 00.
    return SendFrame(0x2001, field);
}

}  // namespace kit
