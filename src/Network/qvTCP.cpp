/*
 * Moves framed messages between sockets and one public queue that the game drains. Outgoing frames
 * enter a connection's send ring through mf__Send and go straight to the socket, with the worker
 * sending what the socket could not take. Incoming bytes land in a receive ring, where
 * mf__UpdateAllQueues cuts them into frames and copies each to the public queue with its
 * connection's index. The worker and the game's own mf__GetMessage share the reading: the worker
 * leaves it alone while the game keeps pumping. Rings, states and flags are guarded by one
 * recursive lock, since the methods call each other while holding it.
 */
#include "Network/qvTCP.h"

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

// ---- diagnostic console ---------------------------------------------------------------------

void qvConsole::mf__Print(const char* format, ...) const {
    if (!m__on) return;
    char line[512];
    va_list args;
    va_start(args, format);
    vsnprintf(line, sizeof(line), format, args);
    va_end(args);
    std::fputs(line, stderr);
}

void qvConsole::mf__PrintSystemError(int code, const char* format, ...) const {
    if (!m__on) return;
    char line[512];
    va_list args;
    va_start(args, format);
    vsnprintf(line, sizeof(line), format, args);
    va_end(args);
    std::fprintf(stderr, "User: %s\nSystem: (%u) %s\n", line, static_cast<unsigned>(code), std::strerror(code));
}

// ---- ring ---------------------------------------------------------------------------------------

qvQueue::qvQueue(uint32_t log2Size, int* result) {
    // With at most 30, the size and the sum of two ring positions both fit in 32 bits.
    if (log2Size > 30) {
        *result = -1;
        return;
    }
    m__log2 = log2Size;
    m__size = 1u << log2Size;
    // The size is a power of two, so the mask wraps a position: for log2Size 4 the mask is 15, and
    // position 14 plus 4 gives 18 & 15 = 2.
    m__mask = m__size - 1;
    m__data = new (std::nothrow) uint8_t[m__size];
    *result = m__data ? 0 : -1;
    // A size of zero makes mf__Put and mf__PutMessage refuse with -3 instead of writing through
    // the null pointer.
    if (!m__data) m__size = m__mask = 0;
}

qvQueue::~qvQueue() { delete[] m__data; }

// Copies without taking anything out. It doesn't compare n with m__used, so callers test that
// first. In a ring of 16, reading 4 bytes from position 14 copies 2 from the end and 2 from the
// start.
void qvQueue::PeekAt(uint32_t offset, void* destination, uint32_t n) const {
    uint32_t pos = (m__read + offset) & m__mask;
    uint32_t first = m__size - pos;
    auto* out = static_cast<uint8_t*>(destination);
    if (n <= first) {
        std::memcpy(out, m__data + pos, n);
    } else {
        std::memcpy(out, m__data + pos, first);
        std::memcpy(out + first, m__data, n - first);
    }
}

void qvQueue::Read(void* destination, uint32_t n) {
    PeekAt(0, destination, n);
    Skip(n);
}

// n must not exceed m__used: the count is unsigned and would wrap to a huge value.
void qvQueue::Skip(uint32_t n) {
    m__read = (m__read + n) & m__mask;
    m__used -= n;
}

// Doesn't test for room. mf__Put and mf__PutMessage do so before their first byte, as an overrun
// would overwrite unread data.
void qvQueue::Write(const void* source, uint32_t n) {
    uint32_t first = m__size - m__write;
    auto* in = static_cast<const uint8_t*>(source);
    if (n <= first) {
        std::memcpy(m__data + m__write, in, n);
    } else {
        std::memcpy(m__data + m__write, in, first);
        std::memcpy(m__data, in + first, n - first);
    }
    CommitWrite(n);
}

// Also serves alone: after a socket read has filled the slices from FreeSlices, this makes those
// bytes count as used.
void qvQueue::CommitWrite(uint32_t n) {
    m__write = (m__write + n) & m__mask;
    m__used += n;
}

// Describes the free area as one or two pieces in stream order and returns how many. In a ring of
// 16 with 8 used and the write position at 12, they are 4 bytes at 12, then 4 at 0. Nothing counts
// as written until CommitWrite.
int qvQueue::FreeSlices(plat::IoSlice out[2]) const {
    uint32_t free = Free();
    if (free == 0) return 0;
    uint32_t first = m__size - m__write;
    if (free <= first) {
        out[0] = {m__data + m__write, free};
        return 1;
    }
    out[0] = {m__data + m__write, first};
    out[1] = {m__data, free - first};
    return 2;
}

// The same split for the waiting bytes, starting at the read position. They stay in the ring until
// Skip, so a send that takes only part loses nothing.
int qvQueue::UsedSlices(plat::IoSlice out[2]) const {
    if (m__used == 0) return 0;
    uint32_t first = m__size - m__read;
    if (m__used <= first) {
        out[0] = {m__data + m__read, m__used};
        return 1;
    }
    out[0] = {m__data + m__read, first};
    out[1] = {m__data, m__used - first};
    return 2;
}

// Writing by shifts gives the same bytes on any host: 0xE001 becomes 01 E0.
static void PutLE16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
static void PutLE32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
static uint16_t GetLE16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
// The bytes are widened before the shift, because a top byte of 0x80 or more shifted by 24 would
// not fit a signed int.
static uint32_t GetLE32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

// Stores a record as connection (4 bytes), opcode (2), length (2) and body. It goes in whole or,
// with -3, not at all, so a reader finds no half record.
int qvQueue::mf__Put(const qvMessage& record) {
    // The sum is made in 64 bits so that it can't wrap and pass the test.
    if (static_cast<uint64_t>(m__size) < static_cast<uint64_t>(m__used) + record.length + 8) return -3;
    uint8_t header[8];
    PutLE32(header, record.connection);
    PutLE16(header + 4, record.opcode);
    PutLE16(header + 6, record.length);
    Write(header, 8);
    if (record.length) Write(record.body, record.length);
    return 0;
}

// On entry record->length is the room in record->body, on success the body's length, so a caller
// that reuses the record must set it again. Returns -1 without a whole header, -2 without the
// whole body and -3 when the body is larger than the room; in these cases the queue and the record
// stay as they were.
int qvQueue::mf__Get(qvMessage* record, uint32_t* peekSize) {
    if (m__used < 8) return -1;
    uint8_t header[8];
    PeekAt(0, header, 8);
    uint16_t length = GetLE16(header + 6);
    if (record->length < length) return -3;
    if (m__used < static_cast<uint32_t>(length) + 8) return -2;
    record->connection = GetLE32(header);
    record->opcode = GetLE16(header + 4);
    record->length = length;
    if (length) PeekAt(8, record->body, length);
    // With peekSize the record stays queued and the caller learns how many bytes it takes up: 12
    // for a 4-byte body. Without it the record is removed.
    if (peekSize) {
        *peekSize = static_cast<uint32_t>(length) + 8;
    } else {
        Skip(static_cast<uint32_t>(length) + 8);
    }
    return 0;
}

// ---- one direction ------------------------------------------------------------------------------

qvTrans::qvTrans(uint32_t log2Size, int operation, int* result) : m__queue(log2Size, result), m__operation(operation) {}

// Appends a wire frame: opcode and length, 2 bytes each, then the body. Unlike a public queue
// record it carries no connection, as the socket already implies it.
int qvTrans::mf__PutMessage(uint16_t opcode, uint16_t lengthWord, const uint8_t* body) {
    // Only lengthWord & 0x0FFF bytes would follow the word: a longer body would put the stream
    // out of step at the peer.
    if (lengthWord > 0x0FFFu) return -4;
    uint32_t n = lengthWord;
    // Room for header and body is tested together before the first write, since a header without
    // its body would make the next frame read as body. A 71-byte body needs 75 free bytes.
    if (m__queue.m__size < m__queue.m__used + n + 4) return -3;
    uint8_t header[4];
    PutLE16(header, opcode);
    PutLE16(header + 2, lengthWord);
    m__queue.Write(header, 4);
    if (n) m__queue.Write(body, n);
    return 0;
}

// Takes one whole frame from the ring. record->body must hold at least limit bytes, because
// record->length is not read as a capacity here.
int qvTrans::mf__GetMessage(qvMessage* record, uint32_t limit) {
    if (m__queue.m__used < 4) return -1;
    uint8_t header[4];
    m__queue.PeekAt(0, header, 4);
    uint16_t opcode = GetLE16(header);
    uint16_t length = GetLE16(header + 2);
    // Tested before completeness, so that a length over the limit is reported at once and not
    // waited for.
    if (length > limit) return -3;
    if (m__queue.m__used < static_cast<uint32_t>(length) + 4) return -2;
    // The header leaves the ring only when the whole body is there. After -2 the next call
    // therefore reads the same header again.
    m__queue.Skip(4);
    if (length) m__queue.Read(record->body, length);
    record->opcode = opcode;
    record->length = length;
    return 0;
}

// ---- one connection -----------------------------------------------------------------------------

qvPseudoTCP::~qvPseudoTCP() {
    mf__FreeTrans();
    delete[] m__message;
    if (m__socket >= 0) plat::SocketClose(m__socket);
}

// Deleting null does nothing, so this also suits a half-built pair and repeated calls.
void qvPseudoTCP::mf__FreeTrans() {
    delete m__lpRecv;
    delete m__lpSend;
    m__lpRecv = m__lpSend = nullptr;
}

// Expects both directions to be empty, as it overwrites their pointers. On failure it frees
// whichever direction was already built.
int qvPseudoTCP::mf__CreateTrans(uint32_t recvLog2, uint32_t sendLog2) {
    const qvConsole& con = *m__client;
    delete[] m__message;
    m__message = new (std::nothrow) uint8_t[m__client->mf__MaxMessage() + 1];
    if (!m__message) return -1;
    int result = 0;
    m__lpRecv = new (std::nothrow) qvTrans(recvLog2, qvTrans::kOpReceive, &result);
    // Both tests are needed: the object can exist while its ring got no memory, which only result
    // tells.
    if (!m__lpRecv || result != 0) {
        con.mf__Print(".m__lpRecv = new qvTrans(...): 실패!\n");
        mf__FreeTrans();
        return -1;
    }
    m__lpSend = new (std::nothrow) qvTrans(sendLog2, qvTrans::kOpSend, &result);
    if (!m__lpSend || result != 0) {
        con.mf__Print(".m__lpSend = new qvTrans(...): 실패!\n");
        mf__FreeTrans();
        return -1;
    }
    return 0;
}

// Starts no read; it only tells whether one is possible: 1 yes, -1 no receive side, -2 ring full.
int qvPseudoTCP::mf__IOCPRecv() {
    if (!m__lpRecv) return -1;
    // When mf__IOCPWork asks, the whole frames have already been moved out. A full ring then holds
    // one unfinished frame that can never complete, so the caller closes.
    if (m__lpRecv->m__queue.Free() == 0) {
        m__client->mf__Print("\"받는\" 큐가 차서 더 이상 메세지를 받을 수 없다.\n");
        return -2;
    }
    // Readiness based: the worker waits for data on the socket and reads into the free area.
    return 1;
}

// Sends what the ring holds. Returns 0 when all went out, 1 when some is left, 2 when there was
// nothing and -1 on a socket error. The caller must hold the client's lock.
int qvPseudoTCP::mf__IOCPSend() {
    if (!m__lpSend) return -1;
    plat::IoSlice slices[2];
    int count = m__lpSend->m__queue.UsedSlices(slices);
    if (count == 0) return 2;
    uint32_t want = m__lpSend->m__queue.m__used;
    m__lpSend->m__posted = want;
    int error = 0;
    long sent = plat::SocketSend(m__socket, slices, count, &error);
    if (sent < 0 && !plat::IsWouldBlock(error)) {
        m__client->mf__Print("[%u] mf__IOCPSend(): WSASend() failed!: WSAGetLastError() = %d(%s)\n", m__index, error,
                             plat::SocketErrorName(error));
        return -1;
    }
    if (sent > 0) m__lpSend->m__queue.Skip(static_cast<uint32_t>(sent));
    // A partial send and a would-block both fail this test and become pending. With 75 bytes
    // wanted and 40 sent, 35 stay in the ring.
    if (sent == static_cast<long>(want)) {
        m__sendPending = false;
        return 0;
    }
    // The rest goes out when the socket can take it; the worker watches for that.
    m__sendPending = true;
    // The worker may be asleep on a list without this socket's write side; waking it makes it
    // build a new one.
    m__client->mf__WakeWorker();
    return 1;
}

// Returns 0 when not connected, 1 when the frame was refused, 2 when it was queued behind a
// pending send, 3 when all went out, 4 when part did and -1 on a socket error.
int qvPseudoTCP::mf__Send(const qvMessage& message) {
    std::lock_guard<std::recursive_mutex> guard(m__client->mf__Lock());
    if (m__state != kStateConnected || !m__lpSend) return 0;
    if (m__lpSend->mf__PutMessage(message.opcode, message.length, message.body) != 0) return 1;
    // The frame is already in the ring behind the older bytes, and the worker will send them in
    // order.
    if (m__sendPending) return 2;
    int r = mf__IOCPSend();
    if (r < 0) return -1;
    return r == 1 ? 4 : 3;
}

// Counts the given bytes as received, then moves whole frames to the public queue until the ring
// runs short, the queue lacks room or a length is invalid. Returns the number moved, or -1 when
// the connection must be closed. The caller holds the lock.
int qvPseudoTCP::mf__UpdateAllQueues(qvQueue* publicQueue, uint32_t bytes) {
    if (!m__lpRecv) return -1;
    qvQueue& ring = m__lpRecv->m__queue;
    ring.CommitWrite(bytes);
    int moved = 0;
    // Cleared first, so that a resumed connection stays stalled only if the loop runs out of room
    // again.
    m__stalled = false;
    for (;;) {
        if (ring.m__used >= 4) {
            uint8_t header[4];
            ring.PeekAt(0, header, 4);
            const uint32_t length = GetLE16(header + 2);
            // A public record's header is 8 bytes, the wire's 4: a 100-byte body takes 104 bytes
            // in the ring but needs 108 in the queue.
            const uint32_t need = length + 8;
            // Only a whole frame of valid length can stall. Short or overlong ones go on to
            // mf__GetMessage, which tells them apart.
            if (length <= m__client->mf__MaxMessage() && ring.m__used >= length + 4 && publicQueue->Free() < need) {
                if (need > publicQueue->m__size) {
                    // It could never fit: the queue is smaller than the frame.
                    m__client->mf__Print("qvPseudoTCP::mf__UpdateAllQueues: 공용큐가 가득찼다.\n");
                    return -1;
                }
                // Held back in the ring until the game has taken enough out of the queue.
                m__stalled = true;
                m__stallNeed = need;
                m__client->m__anyStalled = true;
                // One signal covers the whole batch, given after its frames are queued.
                if (moved > 0) m__client->mf__SignalReceive();
                if (publicQueue->m__used > m__client->m__maxQueued) m__client->m__maxQueued = publicQueue->m__used;
                return moved;
            }
        }
        qvMessage record;
        record.body = m__message;
        int r = m__lpRecv->mf__GetMessage(&record, m__client->mf__MaxMessage());
        // With an invalid length the start of the next frame can't be found, so the connection
        // can't go on.
        if (r == -3) {
            m__client->mf__Print("qvPseudoTCP::mf__UpdateAllQueues: 클라이언트(0x%08X: #%u)의 받는 큐가 엉켰다.\n", m__index,
                                 m__index);
            return -1;
        }
        if (r == -1 || r == -2) {
            if (moved > 0) m__client->mf__SignalReceive();
            if (publicQueue->m__used > m__client->m__maxQueued) m__client->m__maxQueued = publicQueue->m__used;
            return moved;
        }
        record.connection = m__index;  // the local-notice bit stays clear for server frames
        publicQueue->mf__Put(record);  // room was checked above
        ++moved;
    }
}

// ---- client base --------------------------------------------------------------------------------

qvTCPBase::qvTCPBase(const qvServerSpec* specs, uint32_t specCount, uint32_t publicQueueLog2, uint32_t maxMessage,
                     int* result, bool consoleFlag)
    : qvConsole(consoleFlag), m__publicQueueLog2(publicQueueLog2), m__maxMessage(maxMessage) {
    *result = -1;
    // maxMessage stops at 0xFFFF because the length field of frames and records has 16 bits.
    if (!specs || specCount == 0 || maxMessage == 0 || maxMessage > 0xFFFF) return;
    // Summed in 64 bits so that large counts can't wrap below the limit.
    uint64_t total = 0;
    for (uint32_t i = 0; i < specCount; ++i) total += specs[i].connections;
    if (total > static_cast<uint64_t>(kQvMaxConnections)) {
        mf__Print("# of clients = %u > Max. # of clients(%u)\n", static_cast<unsigned>(total), kQvMaxConnections);
        return;
    }
    m__specs = new qvServerSpec[specCount];
    for (uint32_t i = 0; i < specCount; ++i) m__specs[i] = specs[i];
    m__specCount = specCount;
    m__connectionCount = static_cast<uint32_t>(total);
    m__connections = new qvPseudoTCP[m__connectionCount ? m__connectionCount : 1];
    uint32_t n = 0;
    for (uint32_t i = 0; i < specCount; ++i) {
        // n runs on across the specs: with 2 and 3 connections, the first spec gets indexes 0 and
        // 1, the second 2 to 4. mf__flushAll walks in the same order.
        for (uint32_t k = 0; k < specs[i].connections; ++k, ++n) {
            m__connections[n].m__client = this;
            m__connections[n].m__specIndex = i;
            m__connections[n].m__index = n;
        }
    }
    int qr = 0;
    m__lpPublicQueue = new qvQueue(publicQueueLog2, &qr);
    if (qr != 0) return;
    *result = 0;
    m__result = 0;
}

// For a qvTCPClient the derived destructor has already joined the worker, so no other thread of
// the client uses these arrays when they go.
qvTCPBase::~qvTCPBase() {
    mf__Print("# of max. bytes in queue = %u / %u\n", m__maxQueued, m__lpPublicQueue ? m__lpPublicQueue->m__size : 0);
    delete[] m__connections;
    delete m__lpPublicQueue;
    delete[] m__specs;
}

// Takes the next record for the game; record->length must hold the room in record->body.
int qvTCPBase::mf__GetMessage(qvMessage* record) {
    std::lock_guard<std::recursive_mutex> guard(m__lock);
    if (!m__lpPublicQueue) return -1;
    int r = m__lpPublicQueue->mf__Get(record);
    // Nothing whole is queued: take what the sockets hold now rather than leaving it for the worker's
    // next turn (a frame later on a busy machine).
    if ((r == -1 || r == -2) && mf__Pump() > 0) r = m__lpPublicQueue->mf__Get(record);
    // Taking a record may have made room, so held-back frames and close notices are tried again
    // here.
    if (m__anyStalled) mf__ResumeStalled();
    return r;
}

uint32_t qvTCPBase::mf__QueuedBytes() {
    std::lock_guard<std::recursive_mutex> guard(m__lock);
    return m__lpPublicQueue ? m__lpPublicQueue->m__used : 0;
}

// Retries what a full public queue held back: close notices first, then frames still in the rings.
void qvTCPBase::mf__ResumeStalled() {
    std::lock_guard<std::recursive_mutex> guard(m__lock);
    if (!m__lpPublicQueue) return;
    bool still = false;
    bool resumed = false;
    for (uint32_t n = 0; n < m__connectionCount; ++n) {
        qvPseudoTCP* c = &m__connections[n];
        // A connection with a waiting notice has lost its receive side, so it has no frames to
        // resume.
        if (c->m__closeNoticePending) {
            if (!mf__PutCloseNotice(c)) still = true;
            continue;
        }
        if (!c->m__stalled) continue;
        if (!c->m__lpRecv) {
            c->m__stalled = false;
            continue;
        }
        // m__stallNeed is the size of the first held frame as a record. Until that fits, trying
        // would move nothing.
        if (m__lpPublicQueue->Free() < c->m__stallNeed) {
            still = true;
            continue;
        }
        // Zero new bytes: this only goes on with frames already in the ring.
        if (c->mf__UpdateAllQueues(m__lpPublicQueue, 0) < 0) {
            mf__Print("qvTCPClient::mf__IOCPWork: qvPseudoTCP::mf__UpdateAllQueues() failed!: 특정 클라이언트(0x%08X: #%u)의 "
                      "서버와의 연결을 \"강제로\" 끊는다.\n",
                      c->m__index, c->m__index);
            c->m__stalled = false;
            mf__closeRecv(c);
            if (c->m__closeNoticePending) still = true;
            continue;
        }
        if (c->m__stalled) {
            still = true;
        } else {
            resumed = true;
        }
    }
    // Set after the loop, because the calls in it may raise the flag themselves; still gathers
    // what is really left waiting.
    m__anyStalled = still;
    // The worker reads the socket again.
    if (resumed) mf__WakeWorker();
}

// Queues the close as a record like a server message, marked by kQvLocalNotice in its connection
// field. It goes behind the frames already queued, so the game gets those first.
bool qvTCPBase::mf__PutCloseNotice(qvPseudoTCP* connection) {
    uint8_t body[4];
    PutLE32(body, kQvCloseNoticeBody);
    qvMessage notice;
    notice.connection = connection->m__index | kQvLocalNotice;
    notice.opcode = kQvCloseNoticeOpcode;
    notice.length = 4;
    notice.body = body;
    const bool put = m__lpPublicQueue && m__lpPublicQueue->mf__Put(notice) == 0;
    // A full queue keeps the notice until the game has drained it: the close must not be lost.
    connection->m__closeNoticePending = !put;
    // This flag makes the next mf__GetMessage try the notice again.
    if (!put) m__anyStalled = true;
    if (put) mf__SignalReceive();
    return put;
}

void qvTCPBase::mf__OnSendDone(qvPseudoTCP* connection, uint32_t bytes) {
    std::lock_guard<std::recursive_mutex> guard(m__lock);
    if (!connection->m__lpSend) {
        mf__Print("IOOP_RD: m__lpSend = 0\n");
        return;
    }
    qvQueue& q = connection->m__lpSend->m__queue;
    // Skipping more than is used would wrap the ring's unsigned count.
    if (bytes > q.m__used) bytes = q.m__used;
    q.Skip(bytes);
    // Cleared even when bytes remain: mf__OnWritable then calls mf__IOCPSend, which sets it again
    // if the socket takes less than the rest.
    connection->m__sendPending = false;
}

void qvTCPBase::mf__flushAll() {
    std::lock_guard<std::recursive_mutex> guard(m__lock);
    uint32_t n = 0;
    for (uint32_t i = 0; i < m__specCount; ++i) {
        for (uint32_t k = 0; k < m__specs[i].connections; ++k, ++n) {
            qvPseudoTCP* c = &m__connections[n];
            // A pending connection is left to the worker, which sends once its socket is writable.
            if (c->m__state != qvPseudoTCP::kStateConnected || c->m__sendPending) continue;
            if (c->mf__IOCPSend() < 0) {
                mf__Print("qvTCPBase::mf__flushAll: mf__IOCPSend() failed!: 해당하는 상대방(#%u.%u)과의 연결을 끊는다.\n", i, k);
                mf__closeRecv(c);
            }
        }
    }
}

// Ends receiving and tells the game, but keeps the socket and the send ring until mf__closeSend or
// mf__closeConnection. The new state already stops sends, flushes and reads. A second call finds
// no receive side and returns -1, so one close gives one notice. Unmoved bytes in the ring are
// dropped.
int qvTCPBase::mf__closeRecv(qvPseudoTCP* connection) {
    std::lock_guard<std::recursive_mutex> guard(m__lock);
    if (!connection->m__lpRecv) {
        mf__Print("qvTCPBase::mf__closeRecv: m__lpRecv = 0\n");
        return -1;
    }
    delete connection->m__lpRecv;
    connection->m__lpRecv = nullptr;
    connection->m__stalled = false;
    connection->m__state = qvPseudoTCP::kStateRecvClosed;
    mf__PutCloseNotice(connection);
    return 0;
}

int qvTCPBase::mf__closeSend(qvPseudoTCP* connection) {
    std::lock_guard<std::recursive_mutex> guard(m__lock);
    if (!connection->m__lpSend) {
        mf__Print("qvTCPBase::mf__closeSend: m__lpSend = 0\n");
        return -1;
    }
    plat::SocketClose(connection->m__socket);
    connection->m__socket = plat::kInvalidSocket;
    delete connection->m__lpSend;
    connection->m__lpSend = nullptr;
    connection->m__sendPending = false;
    // The state becomes idle just below, so a later close can't count the same connection down
    // again.
    if (connection->m__state != qvPseudoTCP::kStateIdle && m__connected > 0) --m__connected;
    connection->m__state = qvPseudoTCP::kStateIdle;
    return 0;
}

// Drops both directions and the socket at once without telling the game; a notice still waiting is
// dropped as well.
int qvTCPBase::mf__closeConnection(qvPseudoTCP* connection) {
    std::lock_guard<std::recursive_mutex> guard(m__lock);
    plat::SocketClose(connection->m__socket);
    connection->m__socket = plat::kInvalidSocket;
    connection->mf__FreeTrans();
    connection->m__sendPending = false;
    connection->m__stalled = false;
    connection->m__closeNoticePending = false;
    if (connection->m__state != qvPseudoTCP::kStateIdle && m__connected > 0) --m__connected;
    connection->m__state = qvPseudoTCP::kStateIdle;
    return 0;
}

// ---- client -------------------------------------------------------------------------------------

qvTCPClient::qvTCPClient(const qvServerSpec* specs, uint32_t specCount, uint32_t publicQueueLog2, uint32_t maxMessage,
                         int* result, bool consoleFlag)
    : qvTCPBase(specs, specCount, publicQueueLog2, maxMessage, result, consoleFlag) {
    // From here the result is -1 until the last statement, so each early return reports failure.
    if (*result != 0) return;
    *result = -1;
    if (!m__hEventManagerToWorker.IsValid()) return;
    auto fail = [this]() {
        // Covers all connections, so those opened before the failing one are closed too.
        for (uint32_t n = 0; n < m__connectionCount; ++n) mf__closeConnection(&m__connections[n]);
    };
    for (uint32_t n = 0; n < m__connectionCount; ++n) {
        qvPseudoTCP* c = &m__connections[n];
        const qvServerSpec& spec = m__specs[c->m__specIndex];
        uint32_t address = 0;
        int error = 0;
        if (!plat::ParseIPv4(spec.host.c_str(), &address)) {
            mf__Print("qvTCPClient::qvTCPClient: connect() failed!: WSALastErrorCode = %d(%s)\n", 0, "Bad address");
            fail();
            return;
        }
        c->m__address = address;
        c->m__port = plat::HostToNet16(spec.port);
        c->m__socket = plat::TcpConnect(c->m__address, c->m__port, &error);
        if (c->m__socket < 0) {
            mf__Print("qvTCPClient::qvTCPClient: connect() failed!: WSALastErrorCode = %d(%s)\n", error,
                      plat::SocketErrorName(error));
            fail();
            return;
        }
        c->m__state = qvPseudoTCP::kStateConnected;
        if (c->mf__CreateTrans(spec.recvLog2, spec.sendLog2) != 0) {
            fail();
            return;
        }
        ++m__connected;
        if (c->mf__IOCPRecv() < 0) {
            fail();
            return;
        }
    }
    // The worker's wait lists hold the wake and each connection: sized once here, so that the worker
    // allocates nothing as it runs (a leak check of the main thread's, between two inputs of a fuzz
    // run, met a list the worker was growing and called its new block lost).
    m__waitEntries.reserve(size_t(m__connectionCount) + 1);
    m__waitOwners.reserve(size_t(m__connectionCount) + 1);
    // std::thread throws when no thread can be started. It is started last, so the set-up above
    // needs no lock.
    try {
        m__hThread = std::thread([this]() { mf__EventWork(); });
    } catch (...) {
        mf__PrintSystemError(0, "qvTCPClient::qvTCPClient: HANDLE CreateThread(..., IOCPWorkerThread, ...) failed!");
        fail();
        return;
    }
    *result = 0;
}

qvTCPClient::~qvTCPClient() {
    // The worker is joined whatever the connections: a joinable thread left to its destructor ends the process.
    if (m__connectionCount > 0 || m__hThread.joinable()) {
        int r = mf__close();
        mf__Print("qvTCPClient::mf__close(): 0x%08X\n", static_cast<unsigned>(r));
    }
}

// The caller must not hold m__lock: the worker takes it in its loop, and the join would then wait
// forever. A repeated call returns at once, as a joined thread is no longer joinable.
void qvTCPClient::mf__StopWorker() {
    if (!m__hThread.joinable()) return;
    // The flag is set before the signal. The other way round, the worker could wake, see no stop,
    // reset the event and wait again without end.
    m__stop.store(true);
    m__hEventManagerToWorker.Signal();
    m__hThread.join();
}

// The worker is joined first, so that no socket is closed while it waits on it.
int qvTCPClient::mf__close() {
    mf__StopWorker();
    for (uint32_t n = 0; n < m__connectionCount; ++n) mf__closeConnection(&m__connections[n]);
    return m__exitCode;
}

// Each turn builds the wait list anew, waits without the lock so that the game can send meanwhile,
// then serves the ready sockets.
void qvTCPClient::mf__EventWork() {
    std::vector<plat::WaitEntry>& entries = m__waitEntries;
    std::vector<qvPseudoTCP*>& owners = m__waitOwners;
    for (;;) {
        entries.clear();
        owners.clear();
        // The wake event is always entry 0 and has no connection; sockets start at 1, with owners
        // in the same order.
        entries.push_back({m__hEventManagerToWorker.Handle(), true, false, false, false, false});
        owners.push_back(nullptr);
        // Read once per turn, so that the list and the wait's time limit agree.
        const bool mainReading = mf__MainReading();
        {
            std::lock_guard<std::recursive_mutex> guard(m__lock);
            for (uint32_t n = 0; n < m__connectionCount; ++n) {
                qvPseudoTCP* c = &m__connections[n];
                if (c->m__state != qvPseudoTCP::kStateConnected) continue;
                // A stalled connection is not read: its frames wait in the socket until the game
                // has made room, so nothing is dropped and the cipher stream keeps its place.
                bool wantRead = !mainReading && c->m__lpRecv && c->m__lpRecv->m__queue.Free() > 0 && !c->m__stalled;
                // Asked for only while bytes are pending: an idle socket is nearly always writable
                // and would end the wait at once, turn after turn.
                bool wantWrite = c->m__sendPending;
                if (!wantRead && !wantWrite) continue;
                entries.push_back({c->m__socket, wantRead, wantWrite, false, false, false});
                owners.push_back(c);
            }
        }
        // Reads left to the main thread are taken back once it has been away kPumpAwayMs.
        int ready = plat::WaitForAny(entries.data(), static_cast<int>(entries.size()), mainReading ? kPumpAwayMs : -1);
        if (ready < 0) {
            mf__Print("qvTCPClient::mf__EventWork: WaitForMultipleObjects(): !(WAIT_OBJECT_0 <= ... < WAIT_OBJECT_0 + "
                      "dwEvents): Ignored!\n");
            continue;
        }
        if (entries[0].readable) {
            // Reset before the stop flag is read, so that a signal arriving later stays set and
            // ends the next wait.
            m__hEventManagerToWorker.Reset();
            if (m__stop.load()) {
                mf__Print("qvTCPClient::mf__EventWork: m__hEventManagerToWorker가 발생!: 쓰레드를 종료한다.\n");
                m__exitCode = kQvWorkerExitCode;
                return;
            }
        }
        // The lock was free during the wait, so states may have changed since; both handlers test
        // them again under the lock.
        for (size_t e = 1; e < entries.size(); ++e) {
            qvPseudoTCP* c = owners[e];
            if (entries[e].writable) mf__OnWritable(c);
            if (entries[e].readable) mf__OnReadable(c);
        }
    }
}

// The steady clock doesn't jump when the system time is set, so differences stay true durations.
static int64_t SteadyMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// True while the last mf__Pump is less than kPumpAwayMs old; before the first one the worker
// reads. Relaxed order is enough, as the answer only decides who reads and the rings are guarded
// by m__lock.
bool qvTCPClient::mf__MainReading() const {
    return m__pumped.load(std::memory_order_relaxed) &&
           SteadyMs() - m__lastPumpMs.load(std::memory_order_relaxed) < kPumpAwayMs;
}

// Reads the open, unstalled connections on the caller's thread. Returns how many of them added to
// the public queue, not how many messages came.
int qvTCPClient::mf__Pump() {
    std::lock_guard<std::recursive_mutex> guard(m__lock);
    if (!m__lpPublicQueue) return 0;
    // Coming back from away: the worker may be waiting to read; it rebuilds its list without reads.
    const bool wasAway = !mf__MainReading();
    m__lastPumpMs.store(SteadyMs(), std::memory_order_relaxed);
    m__pumped.store(true, std::memory_order_relaxed);
    if (wasAway) mf__WakeWorker();
    int moved = 0;
    for (uint32_t n = 0; n < m__connectionCount; ++n) {
        qvPseudoTCP* c = &m__connections[n];
        if (c->m__state != qvPseudoTCP::kStateConnected || !c->m__lpRecv || c->m__stalled) continue;
        const uint32_t before = m__lpPublicQueue->m__used;
        mf__OnReadable(c);
        // mf__OnReadable returns nothing, so growth of the queue tells. A close notice counts too,
        // and mf__GetMessage then finds it at once.
        if (m__lpPublicQueue->m__used != before) ++moved;
    }
    return moved;
}

// Makes one receive into the free part of the ring. The worker and mf__Pump both call it, so the
// other may have emptied the socket first; that shows as would-block and is no error.
void qvTCPClient::mf__OnReadable(qvPseudoTCP* c) {
    std::lock_guard<std::recursive_mutex> guard(m__lock);
    if (c->m__state != qvPseudoTCP::kStateConnected) return;
    if (!c->m__lpRecv || !c->m__lpSend) {
        mf__Print("!qvhTCP->m__lpRecv || !qvhTCP->m__lpSend\n");
        mf__closeRecv(c);
        return;
    }
    plat::IoSlice slices[2];
    int count = c->m__lpRecv->m__queue.FreeSlices(slices);
    if (count == 0) return;
    int error = 0;
    long got = plat::SocketReceive(c->m__socket, slices, count, &error);
    if (got > 0) {
        mf__IOCPWork(c, static_cast<uint32_t>(got));
        return;
    }
    if (got < 0 && plat::IsWouldBlock(error)) return;
    // Zero bytes means that the peer closed in order, a negative count that the connection failed.
    // Only the log differs; both end the receive side.
    if (got == 0) {
        mf__Print("[C#%u(%08X): %s] 서버와의 연결이 \"정상적으로\" 끊어졌다.\n", c->m__index, c->m__index, "WSARecv");
    } else {
        mf__Print("WSAGetOverlappedResult() failed: %s(%u)\n", plat::SocketErrorName(error), static_cast<unsigned>(error));
        if (!plat::IsConnectionReset(error)) mf__Print("WSALastError() != WSAECONNRESET\n");
        mf__Print("[C#%u(0x%08X): %s] 서버와의 연결이 \"비 정상적으로\" 끊어졌다.\n", c->m__index, c->m__index, "WSARecv");
    }
    mf__closeRecv(c);
}

void qvTCPClient::mf__OnWritable(qvPseudoTCP* c) {
    std::lock_guard<std::recursive_mutex> guard(m__lock);
    if (c->m__state != qvPseudoTCP::kStateConnected || !c->m__sendPending || !c->m__lpSend) return;
    plat::IoSlice slices[2];
    int count = c->m__lpSend->m__queue.UsedSlices(slices);
    // With nothing left the flag must fall, or the worker would keep waking for a writable socket.
    if (count == 0) {
        c->m__sendPending = false;
        return;
    }
    int error = 0;
    long sent = plat::SocketSend(c->m__socket, slices, count, &error);
    if (sent > 0) {
        mf__OnSendDone(c, static_cast<uint32_t>(sent));
        // What a partial send left goes out now rather than waiting for the next frame's flush.
        if (c->m__lpSend->m__queue.m__used > 0 && c->mf__IOCPSend() < 0) mf__closeRecv(c);
        return;
    }
    // The flag stays set, so the worker waits for this socket again.
    if (sent < 0 && plat::IsWouldBlock(error)) return;
    mf__Print("WSAGetOverlappedResult() failed: %s(%u)\n", plat::SocketErrorName(error), static_cast<unsigned>(error));
    if (!plat::IsConnectionReset(error)) mf__Print("WSALastError() != WSAECONNRESET\n");
    mf__Print("[C#%u(0x%08X): %s] 서버와의 연결이 \"비 정상적으로\" 끊어졌다.\n", c->m__index, c->m__index, "WSASend(?)");
    c->m__sendPending = false;
    mf__closeRecv(c);
}

// Follows a receive that has already put the bytes into the ring's free slices;
// mf__UpdateAllQueues counts them in and moves the frames on.
void qvTCPClient::mf__IOCPWork(qvPseudoTCP* c, uint32_t bytes) {
    std::lock_guard<std::recursive_mutex> guard(m__lock);
    if (!c->m__lpRecv) {
        mf__Print("IOOP_RD: m__lpRecv = 0\n");
        return;
    }
    int r = c->mf__UpdateAllQueues(m__lpPublicQueue, bytes);
    if (r == -1) {
        mf__Print("qvTCPClient::mf__IOCPWork: qvPseudoTCP::mf__UpdateAllQueues() failed!: 특정 클라이언트(0x%08X: #%u)의 "
                  "서버와의 연결을 \"강제로\" 끊는다.\n",
                  c->m__index, c->m__index);
        mf__closeRecv(c);
        return;
    }
    // A stalled connection's ring may be full; it drains once the game makes room.
    if (!c->m__stalled && c->mf__IOCPRecv() < 0) {
        mf__Print("qvTCPClient::mf__IOCPWork: mf__IOCPRecv: 특정 클라이언트(0x%08X: #%u)와의 연결을 \"강제로\" 끊는다.\n",
                  c->m__index, c->m__index);
        mf__closeRecv(c);
    }
}
