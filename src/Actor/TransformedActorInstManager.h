#pragma once
// The model instances transformed players show: a pool of ready instances of the transformation
// bundle ("dd_s.qbf"), one lent to each transformed player by key, and a 3-second timer (id 301)
// that ends run-out transformations and shrinks an idle pool.
#include "Network/NuvorID.h"
#include "app/base/Singleton.h"
#include "platform/Window.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

class NuvorActorCoreClass;
class NuvorActorInstance;

struct TransformedInstanceRecord {
    uint32_t start = 0;  // ms of the tick when lent; while pooled, the idle counter
    uint32_t duration = 0;
    uint32_t affectKind = 0;
    uint32_t level = 0;
    std::unique_ptr<NuvorActorInstance> instance;
    TransformedInstanceRecord();
    ~TransformedInstanceRecord();
};

class TransformedActorInstManager : public Singleton<TransformedActorInstManager> {
public:
    static constexpr uintptr_t kTimerId = 301;
    static constexpr uint32_t kTimerPeriodMs = 3000;
    static constexpr size_t kPoolSize = 12;
    static constexpr uint32_t kIdleLimitMs = 59999;
    // Only players (kind 3) marked transformed (bit 0x8000) take part.
    static bool IsTransformedKey(uint32_t typeWord) { return (typeWord >> 16) == 3 && (typeWord & 0x8000u) != 0; }

    using Singleton<TransformedActorInstManager>::GetInstance;
    TransformedActorInstManager();
    virtual ~TransformedActorInstManager();

    // Loads the bundle from root + "\\model\\player", fills the pool and starts the timer.
    bool Init(const std::string& rootPath);
    void Preallocate(size_t count);
    bool Attach(uint32_t typeWord, uint32_t id, uint32_t affectKind, uint32_t level, uint32_t duration, uint32_t start,
                int32_t selector);
    void Release(uint32_t typeWord, uint32_t id);
    void ReleaseAll();
    NuvorActorInstance* GetInstance(uint32_t typeWord, uint32_t id);
    // The timer's work: ages the pool, then ends the transformations that have run out.
    void OnTick(uint32_t now);
    static void OnTimer(plat::WindowHandle window, uint32_t message, uintptr_t id, uint32_t time);

    size_t GetPoolCount() const;
    size_t GetLentCount() const;
    const std::vector<std::unique_ptr<TransformedInstanceRecord>>& GetPool() const { return m_pool; }
    NuvorActorCoreClass* GetBundle() const { return m_bundle.get(); }
    bool IsTimerRunning() const { return m_timerRunning; }
    uint64_t GetTickCount() const { return m_ticks; }

private:
    std::unique_ptr<TransformedInstanceRecord> NewRecord();
    std::unique_ptr<TransformedInstanceRecord> Take();
    void ReturnToPool(std::unique_ptr<TransformedInstanceRecord> record);
    bool Dress(TransformedInstanceRecord& record, uint32_t typeWord, uint32_t level, int32_t selector);
    void AgePool();

    std::vector<std::unique_ptr<TransformedInstanceRecord>> m_pool;
    std::map<EntityKey, std::unique_ptr<TransformedInstanceRecord>> m_lent;
    mutable std::recursive_mutex m_lock;
    std::unique_ptr<NuvorActorCoreClass> m_bundle;
    bool m_timerRunning = false;
    uint64_t m_ticks = 0;
};
