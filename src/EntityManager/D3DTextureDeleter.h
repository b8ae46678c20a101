#pragma once
// The deferred deleter: released entities and device objects are destroyed by its worker thread
// once nothing on the main thread can still draw them: an entity no sooner than 3 seconds after its
// release and once its actor has loaded (at once while the client quits). Scenery objects go back
// to their pool instead. After a batch of destroyed entities the heap is trimmed, so the memory a
// crowd held goes back to the system.
#include "app/base/Singleton.h"

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class EntityObjectClass;

class CD3DTextureDeleter : public Singleton<CD3DTextureDeleter> {
public:
    static constexpr size_t kRingSize = 10000;
    static constexpr double kReleaseDelay = 3.0;
    // An actor that has not loaded after this long is destroyed anyway.
    static constexpr double kActorWaitLimit = 60.0;
    // Destroyed entities that start a heap trim at the end of a pass; fewer do once the queue is empty.
    static constexpr size_t kTrimBatch = 256;
    static constexpr size_t kTrimTail = 16;
    // Destroyed entities after which, at the first pass that destroys none, the render device is
    // asked to return what its driver kept from drawing them (a crowd, not a town's comings and goings).
    static constexpr size_t kDriverReturnBatch = 1024;

    struct Entry {
        int kind = 0;                       // 0 a device object, 1 an entity
        std::function<void()> release;      // kind 0
        EntityObjectClass* entity = nullptr;  // kind 1
    };

    CD3DTextureDeleter();
    virtual ~CD3DTextureDeleter();  // stops the worker; what is left is destroyed at once

    bool Start();
    void Stop();
    bool IsWorkerRunning() const { return m_worker.joinable(); }

    // Never drops: a full ring grows.
    bool Push(Entry entry);
    bool EnqueueEntity(EntityObjectClass* entity);
    // Queues a device object's release; without a running worker it runs at once.
    void Defer(std::function<void()> release);
    size_t Pending() const;
    // One worker pass over the entries present when it starts (the worker's loop body).
    void RunPass();

private:
    static void WorkerThread(CD3DTextureDeleter* deleter);
    // True when the entry was destroyed or released.
    bool ProcessEntry(Entry& entry, bool quitting);
    bool PopHead(Entry& out);
    void TrimAfterBatch(bool queueEmpty);

    std::vector<Entry> m_ring;
    size_t m_count = 0;
    size_t m_head = 0;
    size_t m_tail = 0;
    mutable std::mutex m_lock;
    std::mutex m_stopLock;
    std::condition_variable m_stopSignal;
    bool m_stop = false;
    size_t m_destroyedSinceTrim = 0;  // the worker's alone
    size_t m_destroyedSinceDriverReturn = 0;  // the worker's alone
    size_t m_destroyedAtLastPass = 0;         // the worker's alone
    std::thread m_worker;
};
