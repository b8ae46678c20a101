#pragma once
// The launcher's downloading layer: one session, one connection to a host, one request at a time,
// and a work thread that sleeps on an auto-reset event and runs the owner's work routine (Work)
// each time it is woken.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "platform/Http.h"

// Request flags as the callers pass them; every request carries no-cache-write and
// no-auto-redirect whatever is passed.
enum : uint32_t {
    MC_FLAG_NO_CACHE_WRITE = 0x04000000,
    MC_FLAG_NO_AUTO_REDIRECT = 0x00200000,
};

// Called on the work thread after each run of Work that returned true.
using MCTransferCompleteCallback = void (*)(void* value);

// An auto-reset event: Set wakes one Wait (or the next one) and resets itself.
class MCAutoEvent {
public:
    void Set();
    void Reset();
    void Wait();
    // Waits at most ms; true when the event was set.
    bool WaitFor(uint32_t ms);

private:
    std::mutex m_mutex;
    std::condition_variable m_cond;
    bool m_set = false;
};

class MCTransfer {
public:
    static constexpr int kServiceNone = -1;
    static constexpr int kServiceHttp = 3;

    MCTransfer();
    virtual ~MCTransfer();
    MCTransfer(const MCTransfer&) = delete;
    MCTransfer& operator=(const MCTransfer&) = delete;

    // Stops the work thread (clears the running flag, wakes it and waits for it; a transfer in
    // progress is cut off), then closes the request and the connection. The session stays, so
    // the agent can be started again.
    virtual void Close();
    // server: a host name or an "http://" / "https://" address; port 0 the scheme's own.
    virtual bool Connect(const char* server, const char* user, const char* password, int port);
    virtual bool Reconnect(const char* server, const char* user, const char* password, int port);
    // object into buffer; size is the buffer's size in and the body's size out.
    virtual bool DownloadToBuffer(const char* object, void* buffer, uint32_t& size);
    virtual bool DownloadToFile(const char* object, const char* localPath);
    virtual bool Open(const char* object, uint32_t flags) = 0;
    virtual bool GetSize(uint32_t& size) = 0;
    // The work routine of the thread; true lets it wait for the next Signal, false ends it.
    virtual bool Work();

    // Connect, then run the work thread.
    bool Start(const char* server, const char* user, const char* password, int port,
               MCTransferCompleteCallback callback, void* value);
    // Wakes the work thread once (only while running).
    void Signal();

    // Exactly n bytes of the open request's body.
    bool ReadToBuffer(void* buffer, uint32_t n);
    // The rest of the body into buffer; n is the buffer's size in and the bytes stored out. A body
    // larger than the buffer fails (n 0).
    bool ReadToBufferUnknownSize(void* buffer, uint32_t& n);
    // A full http or https address, status 200 required.
    bool OpenUrl(const char* url, uint32_t flags);
    bool DownloadUrlToBuffer(const char* url, void* buffer, uint32_t& n);
    void CloseRequest();

    bool IsRunning() const { return m_running.load(); }
    bool IsConnected() const { return m_session.Connected(); }
    bool HasRequest() const { return m_session.RequestOpen(); }
    // The last failure text ("file:line failed to step\n=>detail\n"), for logs and tests.
    const std::string& LastError() const { return m_lastError; }

protected:
    explicit MCTransfer(int service);
    // Sends a GET (caller's extra header lines in headers, separated by CR LF); no status check.
    bool SendRequest(const char* object, const char* headers);
    void SetLastError(const std::string& text) { m_lastError = text; }

    plat::HttpClient m_session;  // root handle; its connection and request are the other two
    int m_service;

private:
    void ThreadMain();
    void StopThread();

    std::atomic<bool> m_running{false};
    MCAutoEvent m_wake;
    MCTransferCompleteCallback m_callback = nullptr;
    void* m_callbackValue = nullptr;
    std::thread m_thread;
    std::string m_lastError;
};
