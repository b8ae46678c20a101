/*
 * Feeds a ring of entries to one worker thread, which wakes about every 10 ms and runs a pass over
 * what is queued. An entry that is not yet due goes back to the tail, and one that is due has its
 * callback run, its entity pooled or its entity deleted. m_lock guards the ring alone and is free
 * while an entry is processed, so a release callback may queue more work. m_stopLock guards the
 * stop flag and the start of the thread.
 */
#include "EntityManager/D3DTextureDeleter.h"

#include "Actor/NuvorActor.h"
#include "EntityManager/EntityFactory.h"
#include "EntityObject/EntityObject.h"
#include "app/state/DeveloperTrace.h"
#include "app/GameClientManager.h"
#include "app/state/NuvorSystem.h"
#include "platform/Clock.h"

#include "platform/Process.h"
#include "platform/gfx/RenderDevice.h"

#include <chrono>
#include <system_error>

CD3DTextureDeleter::CD3DTextureDeleter() : m_ring(kRingSize) {}

CD3DTextureDeleter::~CD3DTextureDeleter() {
    Stop();
    Entry entry;
    while (PopHead(entry)) ProcessEntry(entry, true);
}

// False means either that a worker already runs or that the system could not create a thread.
bool CD3DTextureDeleter::Start() {
    std::lock_guard<std::mutex> lock(m_stopLock);
    if (m_worker.joinable()) return false;
    m_stop = false;
    try {
        m_worker = std::thread(&CD3DTextureDeleter::WorkerThread, this);
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

// The lock is dropped before the join because the worker needs m_stopLock to leave its wait;
// joining while holding it would deadlock. Afterwards the thread is no longer joinable, so Start
// may be called again.
void CD3DTextureDeleter::Stop() {
    {
        std::lock_guard<std::mutex> lock(m_stopLock);
        if (!m_worker.joinable()) return;
        m_stop = true;
    }
    m_stopSignal.notify_all();
    m_worker.join();
    DeveloperTrace("deleter thread stopped");
}

bool CD3DTextureDeleter::Push(Entry entry) {
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_count == m_ring.size()) {
        // Full: unroll into a ring twice the size rather than lose the entry.
        std::vector<Entry> grown(m_ring.size() * 2);
        // Copying from the head puts the oldest entry in slot 0: a full ring of 10000 with its
        // head at 3 moves slot 3 to 0 and slot 2 to 9999, and the tail becomes 10000.
        for (size_t i = 0; i < m_count; ++i) grown[i] = std::move(m_ring[(m_head + i) % m_ring.size()]);
        m_ring.swap(grown);
        m_head = 0;
        m_tail = m_count;
    }
    m_ring[m_tail] = std::move(entry);
    m_tail = (m_tail + 1) % m_ring.size();
    ++m_count;
    return true;
}

bool CD3DTextureDeleter::PopHead(Entry& out) {
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_count == 0) return false;
    out = std::move(m_ring[m_head]);
    // Overwriting the slot makes sure that nothing a callback captured stays alive in the ring.
    m_ring[m_head] = Entry();
    m_head = (m_head + 1) % m_ring.size();
    --m_count;
    return true;
}

bool CD3DTextureDeleter::EnqueueEntity(EntityObjectClass* entity) {
    if (!entity) return false;
    Entry entry;
    entry.kind = 1;
    entry.entity = entity;
    return Push(std::move(entry));
}

void CD3DTextureDeleter::Defer(std::function<void()> release) {
    if (!release) return;
    if (!IsWorkerRunning()) {
        release();
        return;
    }
    Entry entry;
    entry.kind = 0;
    entry.release = std::move(release);
    Push(std::move(entry));
}

size_t CD3DTextureDeleter::Pending() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_count;
}

bool CD3DTextureDeleter::ProcessEntry(Entry& entry, bool quitting) {
    if (entry.kind == 0) {
        if (entry.release) entry.release();
        return true;
    }
    EntityObjectClass* entity = entry.entity;
    if (!entity) return true;
    if (!quitting) {
        // An entity released 10 s ago with parts outstanding is requeued; at 60 s it goes
        // regardless.
        const double waited = GetPerformanceTime() - double(entity->releaseTime);
        if (waited <= kReleaseDelay) return false;
        // The worker only looks at the parts; completing the collision is the main thread's work.
        if (entity->actor && !entity->actor->AllPartsArrived() && waited < kActorWaitLimit) return false;
    }
    const int kind = entity->key.Kind();
    CEntityFactory* factory = CEntityFactory::GetInstance();
    if (factory && ((kind >= 6 && kind <= 10) || kind == 19)) {
        // The pool keeps the object itself, so its actor has to be dropped here.
        entity->actor.reset();
        factory->ReturnPlainEntity(entity);
    } else {
        delete entity;
        ++m_destroyedSinceTrim;
        ++m_destroyedSinceDriverReturn;
    }
    return true;
}

void CD3DTextureDeleter::TrimAfterBatch(bool queueEmpty) {
    // A pass that destroyed nothing ends a burst: entries may still wait for their delay or parts.
    if (m_destroyedSinceDriverReturn >= kDriverReturnBatch && m_destroyedSinceDriverReturn == m_destroyedAtLastPass) {
        m_destroyedSinceDriverReturn = 0;
        gfx::RequestDriverMemoryReturn();
    }
    m_destroyedAtLastPass = m_destroyedSinceDriverReturn;
    // With 40 destroyed, the trim runs only if the queue is empty; with 10 the count carries over
    // to later passes.
    if (m_destroyedSinceTrim < kTrimBatch && !(queueEmpty && m_destroyedSinceTrim >= kTrimTail)) return;
    m_destroyedSinceTrim = 0;
    plat::ReturnFreedHeap();
}

void CD3DTextureDeleter::RunPass() {
    const bool quitting = g_QuitRequested.load();
    size_t n;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        n = m_count;
    }
    // The count taken beforehand bounds the pass, since requeued entries would otherwise be popped
    // again and again until they came due.
    for (size_t i = 0; i < n; ++i) {
        Entry entry;
        if (!PopHead(entry)) break;
        if (!ProcessEntry(entry, quitting)) Push(std::move(entry));
    }
    TrimAfterBatch(Pending() == 0);
}

void CD3DTextureDeleter::WorkerThread(CD3DTextureDeleter* deleter) {
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(deleter->m_stopLock);
            if (deleter->m_stopSignal.wait_for(lock, std::chrono::milliseconds(10), [deleter] { return deleter->m_stop; }))
                break;
        }
        deleter->RunPass();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // What was queued before the stop is still run, so nothing queued is lost.
    deleter->RunPass();
}
