#pragma once
// The TCP client library of the network core. A worker thread waits on the sockets of every
// connection, cuts complete frames (u16 opcode, u16 length, body) out of the received stream and
// moves them into a public queue under the client's lock; the main thread takes messages from that
// queue once per frame and puts outgoing frames into a connection's send ring. When the queue holds
// no whole message the main thread reads what the sockets already hold itself, under the same lock
// and through the same frame cutting: bytes that have arrived reach dispatch in that frame without
// waiting for the worker to get a core.
#include "platform/Socket.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// One message as the public queue and the rings hand it over. On a read, 'length' is the capacity
// of 'body' on entry and the body length on return.
struct qvMessage {
    uint32_t connection = 0;
    uint16_t opcode = 0;
    uint16_t length = 0;
    uint8_t* body = nullptr;
};

// The connection word of a notice the client library itself queued (the close notice). A frame
// from the server never carries it, so a server cannot forge a close.
constexpr uint32_t kQvLocalNotice = 0x80000000u;
constexpr uint16_t kQvCloseNoticeOpcode = 0x1219;
constexpr uint32_t kQvCloseNoticeBody = 0x80000001u;
constexpr int kQvMaxConnections = 30;
constexpr int kQvWorkerExitCode = 4657;

struct qvServerSpec {
    std::string host;  // dotted IPv4
    uint16_t port = 0;
    uint32_t connections = 1;
    uint32_t recvLog2 = 15;
    uint32_t sendLog2 = 14;
};

// Diagnostic lines; with the flag off every write does nothing.
class qvConsole {
public:
    explicit qvConsole(bool on) : m__on(on) {}
    virtual ~qvConsole() = default;
    void mf__Print(const char* format, ...) const __attribute__((format(printf, 2, 3)));
    void mf__PrintSystemError(int code, const char* format, ...) const __attribute__((format(printf, 3, 4)));
    bool mf__IsOn() const { return m__on; }

private:
    bool m__on;
};

// A byte ring whose size is a power of two.
class qvQueue {
public:
    qvQueue(uint32_t log2Size, int* result);
    virtual ~qvQueue();
    qvQueue(const qvQueue&) = delete;
    qvQueue& operator=(const qvQueue&) = delete;

    // Public-queue records: 8-byte header {u32 connection, u16 opcode, u16 length}, then the body.
    int mf__Put(const qvMessage& record);
    int mf__Get(qvMessage* record, uint32_t* peekSize = nullptr);

    uint32_t Free() const { return m__size - m__used; }
    // Copies n bytes at 'offset' past the read position, wrapping.
    void PeekAt(uint32_t offset, void* destination, uint32_t n) const;
    void Read(void* destination, uint32_t n);
    void Write(const void* source, uint32_t n);
    void Skip(uint32_t n);
    void CommitWrite(uint32_t n);  // bytes written directly into the free area
    int FreeSlices(plat::IoSlice out[2]) const;
    int UsedSlices(plat::IoSlice out[2]) const;

    uint32_t m__log2 = 0;
    uint32_t m__mask = 0;
    uint32_t m__read = 0;
    uint32_t m__write = 0;
    uint32_t m__size = 0;
    uint32_t m__used = 0;
    uint8_t* m__data = nullptr;
};

// One direction of a connection: its ring plus the state of the transfer in flight.
class qvTrans {
public:
    enum : int { kOpReceive = 2, kOpSend = 3 };
    qvTrans(uint32_t log2Size, int operation, int* result);
    virtual ~qvTrans() = default;

    // Send ring: opcode, the length word, then its body bytes; -3 when it does not fit. A length
    // word above 0x0FFF is refused (-4): the wire would carry a word that differs from the bytes.
    int mf__PutMessage(uint16_t opcode, uint16_t lengthWord, const uint8_t* body);
    // Receive ring: cuts one frame whose length is at most 'limit' into record->body.
    int mf__GetMessage(qvMessage* record, uint32_t limit);

    qvQueue m__queue;
    int m__operation;
    uint32_t m__posted = 0;
};

class qvTCPBase;

class qvPseudoTCP {
public:
    enum : int { kStateIdle = 0, kStateConnected = 2, kStateRecvClosed = 3 };
    virtual ~qvPseudoTCP();

    int mf__CreateTrans(uint32_t recvLog2, uint32_t sendLog2);
    void mf__FreeTrans();
    // 0 not connected; 1 does not fit; 2 queued behind a pending send; 3 sent at once; 4 pending; -1 failed.
    int mf__Send(const qvMessage& message);
    // Readiness to receive: -2 ring full, 1 waiting for data.
    int mf__IOCPRecv();
    // 2 nothing to send, 0 all sent at once, 1 pending, -1 failed. Called under the lock.
    int mf__IOCPSend();
    // Moves every complete frame of the receive ring into the public queue: the number moved, or
    // -1 when the stream is out of step. A frame the public queue has no room for stays in the ring
    // and marks the connection stalled: nothing is read from its socket until the game drains the
    // queue (the TCP window holds the rest), so no frame is ever dropped.
    int mf__UpdateAllQueues(qvQueue* publicQueue, uint32_t bytes);

    qvTCPBase* m__client = nullptr;
    uint32_t m__specIndex = 0;
    uint32_t m__index = 0;
    uint32_t m__address = 0;  // network order
    uint16_t m__port = 0;     // network order
    int m__socket = plat::kInvalidSocket;
    int m__state = kStateIdle;
    bool m__sendPending = false;
    bool m__stalled = false;            // a complete frame waits for room in the public queue
    uint32_t m__stallNeed = 0;          // the room it needs
    bool m__closeNoticePending = false;  // the close notice waits for room in the public queue
    uint8_t* m__message = nullptr;
    qvTrans* m__lpRecv = nullptr;
    qvTrans* m__lpSend = nullptr;
};

class qvTCPBase : public qvConsole {
public:
    qvTCPBase(const qvServerSpec* specs, uint32_t specCount, uint32_t publicQueueLog2, uint32_t maxMessage,
              int* result, bool consoleFlag);
    virtual ~qvTCPBase();
    virtual int mf__close() = 0;

    // Main thread.
    int mf__GetMessage(qvMessage* record);
    // Bytes of whole and partial records in the public queue (each record is 8 bytes and its body).
    uint32_t mf__QueuedBytes();
    void mf__flushAll();
    int mf__closeSend(qvPseudoTCP* connection);
    int mf__closeRecv(qvPseudoTCP* connection);
    int mf__closeConnection(qvPseudoTCP* connection);
    void mf__OnSendDone(qvPseudoTCP* connection, uint32_t bytes);

    qvPseudoTCP* mf__Connection(uint32_t index) const {
        return index < m__connectionCount ? &m__connections[index] : nullptr;
    }
    uint32_t mf__ConnectionCount() const { return m__connectionCount; }
    uint32_t mf__ConnectedCount() const { return m__connected; }
    uint64_t mf__ReceiveSignals() const { return m__receiveSignals.load(); }
    uint32_t mf__MaxQueued() const { return m__maxQueued; }
    uint32_t mf__MaxMessage() const { return m__maxMessage; }
    std::recursive_mutex& mf__Lock() { return m__lock; }
    qvQueue* mf__PublicQueue() { return m__lpPublicQueue; }

    // Wakes the worker so it rebuilds its wait list (a send became pending, a stall ended).
    virtual void mf__WakeWorker() {}
    // Reads, without blocking, what every connection's socket holds and cuts it into the public
    // queue; under the lock. The number of messages that entered the queue.
    virtual int mf__Pump() { return 0; }
    // Moves what stalled connections hold back into the public queue once it has room; under the lock.
    void mf__ResumeStalled();
    bool mf__AnyStalled() const { return m__anyStalled; }
    void mf__SignalReceive() { m__receiveSignals.fetch_add(1); }

protected:
    qvServerSpec* m__specs = nullptr;
    uint32_t m__specCount = 0;
    uint32_t m__publicQueueLog2;
    uint32_t m__maxMessage;
    qvQueue* m__lpPublicQueue = nullptr;
    uint32_t m__maxQueued = 0;
    qvPseudoTCP* m__connections = nullptr;
    uint32_t m__connectionCount = 0;
    uint32_t m__connected = 0;
    bool m__anyStalled = false;  // some connection holds a frame or notice back; under the lock
    // The receive event: counted, since the client polls the queue once per frame and never waits.
    std::atomic<uint64_t> m__receiveSignals{0};
    std::recursive_mutex m__lock;
    int m__result = 0;

    bool mf__PutCloseNotice(qvPseudoTCP* connection);

    friend class qvPseudoTCP;
};

class qvTCPClient : public qvTCPBase {
public:
    // Connects every connection of every spec (blocking) and starts the worker; *result 0 or -1.
    qvTCPClient(const qvServerSpec* specs, uint32_t specCount, uint32_t publicQueueLog2, uint32_t maxMessage,
                int* result, bool consoleFlag);
    ~qvTCPClient() override;
    // Stops the worker and closes every connection; the worker's exit code (4657 after a normal stop).
    int mf__close() override;
    void mf__WakeWorker() override { m__hEventManagerToWorker.Signal(); }
    int mf__Pump() override;
    bool mf__WorkerRunning() const { return m__hThread.joinable(); }
    // Stops the worker and waits for it; the connections stay open (mf__close closes them too).
    void mf__StopWorker();

    // The receive completion: cuts frames, then waits for more; called by the worker.
    void mf__IOCPWork(qvPseudoTCP* connection, uint32_t bytes);

private:
    void mf__EventWork();
    void mf__OnReadable(qvPseudoTCP* connection);
    void mf__OnWritable(qvPseudoTCP* connection);

    // While the main thread reads the sockets itself (it pumped within kPumpAwayMs) the worker leaves
    // reading to it and only watches sends: no second thread wakes and takes the lock for every
    // arriving segment. Once the main thread has been away that long (a map loading), the worker
    // reads again so the sockets' buffers keep draining.
    static constexpr int kPumpAwayMs = 100;
    bool mf__MainReading() const;
    std::atomic<int64_t> m__lastPumpMs{0};
    std::atomic<bool> m__pumped{false};

    plat::WakeEvent m__hEventManagerToWorker;
    std::atomic<bool> m__stop{false};
    std::thread m__hThread;
    int m__exitCode = 0;
    // The worker's wait list, refilled at every wake. Held by the client, not on the worker's stack:
    // no allocation per wake, and a leak check that runs while the worker lives finds its blocks
    // through the client.
    std::vector<plat::WaitEntry> m__waitEntries;
    std::vector<qvPseudoTCP*> m__waitOwners;
};
