/*
 * Lends dressed model instances to transformed players and takes them back. Init loads the bundle,
 * fills the pool and starts the timer; Attach moves a record from m_pool to m_lent under the
 * player's key, and Release moves it back undressed. The timer leads to OnTick, which first trims
 * a pool that stays too large and then releases the records whose time has run out. m_lock guards
 * both containers and is recursive because locked methods call one another.
 */
#include "Actor/TransformedActorInstManager.h"

#include "item/EquipManager.h"

#include "EngineLib/Src/actor/NuvorActorCoreClass.h"
#include "EngineLib/Src/actor/NuvorActorInstance.h"
#include "EngineLib/Src/actor/NuvorCoreModel.h"
#include "EngineLib/Src/actor/NuvorMesh.h"
#include "EngineLib/Src/actor/NuvorModel.h"
#include "EngineLib/Src/actor/NuvorRenderer.h"
#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorException.h"
#include "app/state/DeveloperTrace.h"
#include "platform/Clock.h"
#include "platform/Timer.h"

namespace {
constexpr const char* kTransformedInstSource = "Actor/TransformedActorInstManager";
// The highest transformation level the bundle dresses.
constexpr uint32_t kMaxLevel = 6;
}  // namespace

// Defined here, where NuvorActorInstance is complete: the header just declares it, and the
// unique_ptr needs the full type to delete it.
TransformedInstanceRecord::TransformedInstanceRecord() = default;
TransformedInstanceRecord::~TransformedInstanceRecord() = default;

TransformedActorInstManager::TransformedActorInstManager() = default;

TransformedActorInstManager::~TransformedActorInstManager() {
    if (m_timerRunning) plat::KillWindowTimer(plat::MainWindow::Handle(), kTimerId);
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    // The instances go before the bundle they were created from. Left to the members' own
    // destruction, m_bundle would go first, as it is declared after both containers.
    m_lent.clear();
    m_pool.clear();
    m_bundle.reset();
}

bool TransformedActorInstManager::Init(const std::string& rootPath) {
    {
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        m_bundle = std::make_unique<NuvorActorCoreClass>("dd_s.qbf", rootPath + "\\model\\player", g_pNuvor3D, 30, true);
        Preallocate(kPoolSize);
        size_t built = 0;
        // A record without a model stays in the pool but is not counted; Dress refuses it later.
        for (const auto& record : m_pool) built += record->instance && record->instance->GetModel() ? 1 : 0;
        const std::string line = "transformed instances: " + std::to_string(built) + " of dd_s.qbf";
        DeveloperTrace(line.c_str());
    }
    const plat::WindowHandle window = plat::MainWindow::Handle();
    m_timerRunning = window && plat::SetWindowTimer(window, kTimerId, kTimerPeriodMs, &OnTimer) != 0;
    if (!m_timerRunning) NuvorException(10, "TAIM Timer Error!", "no function info", kTransformedInstSource, __LINE__);
    // False means that no timer runs: the pool has been filled by then, but no tick comes to end
    // run-out transformations.
    return m_timerRunning;
}

std::unique_ptr<TransformedInstanceRecord> TransformedActorInstManager::NewRecord() {
    auto record = std::make_unique<TransformedInstanceRecord>();
    record->instance = std::make_unique<NuvorActorInstance>();
    if (record->instance->Create(m_bundle.get(), 0x40000))
        record->instance->GetModel()->GetRenderer()->DetachAllMeshes();
    return record;
}

void TransformedActorInstManager::Preallocate(size_t count) {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    for (size_t i = 0; i < count; ++i) m_pool.push_back(NewRecord());
}

// Expects m_lock to be held. An empty pool gets three spares and the caller a fourth new record.
std::unique_ptr<TransformedInstanceRecord> TransformedActorInstManager::Take() {
    if (!m_pool.empty()) {
        auto record = std::move(m_pool.back());
        m_pool.pop_back();
        return record;
    }
    Preallocate(3);
    return NewRecord();
}

// Records go in and out at the back, so the one returned last is lent next. Its start turns into
// the idle counter, and its meshes come off so that the next player does not begin in the old
// outfit.
void TransformedActorInstManager::ReturnToPool(std::unique_ptr<TransformedInstanceRecord> record) {
    record->start = 0;
    if (record->instance && record->instance->GetModel()) record->instance->GetModel()->GetRenderer()->DetachAllMeshes();
    m_pool.push_back(std::move(record));
}

bool TransformedActorInstManager::Dress(TransformedInstanceRecord& record, uint32_t typeWord, uint32_t level,
                                        int32_t selector) {
    // The equipment manager puts the transformation's outfit of this level on the bundle's body;
    // a level without an outfit refuses.
    CEquipManager* equipment = CEquipManager::GetInstance();
    if (level > kMaxLevel || !equipment || !record.instance || !record.instance->GetModel()) return false;
    return equipment->DressTransformedActor(typeWord, record.instance.get(), int(level), selector != 0);
}

bool TransformedActorInstManager::Attach(uint32_t typeWord, uint32_t id, uint32_t affectKind, uint32_t level,
                                         uint32_t duration, uint32_t start, int32_t selector) {
    if (!IsTransformedKey(typeWord)) return false;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    const EntityKey key(typeWord, id);
    // A second Attach for a key gives the old record back first; as the last in the pool, it is
    // the one Take then returns. If Dress refuses, the player is left without an instance.
    if (auto found = m_lent.find(key); found != m_lent.end()) {
        ReturnToPool(std::move(found->second));
        m_lent.erase(found);
    }
    auto record = Take();
    record->start = start;
    record->duration = duration;
    record->affectKind = affectKind & 0xFFFFu;
    // The record keeps 8 bits of the level, but Dress tests the whole value: 0x106 is stored as 6
    // and still refused.
    record->level = level & 0xFFu;
    if (!Dress(*record, typeWord, level, selector)) {
        ReturnToPool(std::move(record));
        return false;
    }
    m_lent.emplace(key, std::move(record));
    return true;
}

void TransformedActorInstManager::Release(uint32_t typeWord, uint32_t id) {
    if (!IsTransformedKey(typeWord)) return;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    auto found = m_lent.find(EntityKey(typeWord, id));
    if (found == m_lent.end()) return;
    ReturnToPool(std::move(found->second));
    m_lent.erase(found);
}

void TransformedActorInstManager::ReleaseAll() {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    for (auto& entry : m_lent) ReturnToPool(std::move(entry.second));
    m_lent.clear();
}

// The record still owns the instance. After a Release the same pointer may be lent to another
// player, so ask again rather than keep it.
NuvorActorInstance* TransformedActorInstManager::GetInstance(uint32_t typeWord, uint32_t id) {
    if (!IsTransformedKey(typeWord)) return nullptr;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    auto found = m_lent.find(EntityKey(typeWord, id));
    return found == m_lent.end() ? nullptr : found->second->instance.get();
}

// Runs under the caller's lock. Counting from 0, a record passes the limit on its twentieth pass
// (20 * 3000 = 60000) and is freed; resetting the others makes the next one wait as long, so the
// pool shrinks by one record at a time.
void TransformedActorInstManager::AgePool() {
    if (m_pool.size() <= kPoolSize) return;
    for (size_t i = 0; i < m_pool.size(); ++i) {
        m_pool[i]->start += kTimerPeriodMs;
        if (m_pool[i]->start <= kIdleLimitMs) continue;
        m_pool.erase(m_pool.begin() + std::ptrdiff_t(i));
        for (auto& record : m_pool) {
            record->start = record->duration = record->affectKind = record->level = 0;
        }
        return;
    }
}

void TransformedActorInstManager::OnTick(uint32_t now) {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    ++m_ticks;
    AgePool();
    for (auto it = m_lent.begin(); it != m_lent.end();) {
        const TransformedInstanceRecord& record = *it->second;
        // Copied, because Release destroys the map entry that holds it.
        const EntityKey key = it->first;
        ++it;  // the release below erases the entry, not the walk's next one
        // A duration of 60000 ends on the first tick more than 63000 ms after start. The 32-bit
        // difference stays right when the tick count wraps, and the 64-bit sum keeps a huge
        // duration from wrapping into a short one.
        if (uint64_t(record.duration) + 3000u < uint64_t(now - record.start)) Release(key.type, key.id);
    }
}

void TransformedActorInstManager::OnTimer(plat::WindowHandle, uint32_t message, uintptr_t id, uint32_t) {
    if (message != plat::WM_TIMER || id != kTimerId) return;
    TransformedActorInstManager* manager = GetInstance();
    if (!manager) return;
    if (manager->m_ticks == 0) DeveloperTrace("transformed instances: timer 301 runs");
    manager->OnTick(plat::TickCount());
}

size_t TransformedActorInstManager::GetPoolCount() const {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return m_pool.size();
}

size_t TransformedActorInstManager::GetLentCount() const {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return m_lent.size();
}
