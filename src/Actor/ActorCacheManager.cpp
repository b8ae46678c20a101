/*
 * Loads models, collision meshes and map pieces on worker threads and files the results under
 * request numbers. A request becomes a record that Submit either copies into a loader's ring or
 * handles at once on the caller's thread. Each worker polls its ring, and Handle passes a record
 * on to the handler for its kind. Handlers can therefore run on several threads at once, so
 * models, collision meshes and map pieces each have their own lock. Queued loads and releases of
 * one thing share a loader, whose first-in, first-out ring keeps the release behind the load. The
 * rings are not served before StartLoaders.
 */
#include "Actor/ActorCacheManager.h"
#include "Actor/SceneGraph.h"

#include "Actor/CollisionBase.h"
#include "Actor/CollisionMesh.h"
#include "EngineLib/Src/actor/NuvorActorCoreClass.h"
#include "EngineLib/Src/actor/NuvorActorInstance.h"
#include "EngineLib/Src/actor/NuvorCoreMaterial.h"
#include "EngineLib/Src/actor/NuvorCoreModel.h"
#include "EngineLib/Src/actor/NuvorCoreSkeleton.h"
#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorDevice.h"
#include "EngineLib/Src/render/NuvorMapPiece.h"
#include "EngineLib/Src/render/NuvorTerrainManager.h"
#include "EntityManager/ClientWorld.h"
#include "app/state/StartupTerrain.h"
#include "app/base/TamFileSystem.h"
#include "EngineLib/Src/render/NuvorException.h"
#include "EngineLib/Src/render/NuvorTextureSequence.h"
#include "EntityManager/EntityScriptManager.h"
#include "EntityObject/EntityTemplateDb.h"
#include "app/state/DeveloperTrace.h"
#include "quest/SiegeCastleTable.h"
#include "app/base/BugReport.h"
#include "platform/Clock.h"
#include "platform/Process.h"

#include <chrono>
#include <cstdio>
#include <system_error>
#include <thread>

namespace {
constexpr const char* kSource = "Actor/ActorCacheManager";
// Reported once a run: a burst that fills a loader's whole ring is a fault worth hearing of.
std::atomic<bool> g_overflowReported{false};

// Both values are cast before dividing, so the fraction of a second survives: 1500 ticks at 1000 a
// second give 1.5.
double ClockSeconds() { return double(plat::PerfCounter()) / double(plat::PerfFrequency()); }
}  // namespace

// Defined here rather than in the header, which just forward-declares the core and instance
// classes: the unique_ptr members need the complete types to destroy them.
ActorCacheEntry::ActorCacheEntry() = default;

ActorCacheEntry::~ActorCacheEntry() {
    // Instances go before the core they were made of.
    instances.clear();
    // An instance is created from a pointer to this core, so the core has to outlive the whole
    // map.
    core.reset();
}

// ---- loader ----

ActorCacheLoader::ActorCacheLoader(ActorCacheManager& owner, int index)
    : m_owner(owner), m_index(index), m_ring(size_t(kRingSize)) {}

// A std::thread destroyed while still joinable ends the program, so the worker is joined first.
ActorCacheLoader::~ActorCacheLoader() { Stop(); }

// Copies the request into the ring under the queue lock, so any thread may call it. It does not
// wake the worker, which finds the request at its next poll.
bool ActorCacheLoader::Queue(const ActorCacheRequest& request) {
    {
        std::lock_guard<std::mutex> lock(m_queueLock);
        // m_count tells a full ring from an empty one; m_read equals m_write in both cases.
        if (m_count < kRingSize) {
            m_ring[size_t(m_write)] = request;
            // Wraps at the end of the ring: after slot 19999 comes slot 0.
            m_write = (m_write + 1) % kRingSize;
            ++m_count;
            return true;
        }
    }
    // exchange returns the old value, so one caller in the whole run sees false and reports,
    // whichever loader overflowed. The queue lock is already free here, so the report does not
    // hold up the worker.
    if (!g_overflowReported.exchange(true)) {
        char body[160];
        std::snprintf(body, sizeof body, "nCount(%d) / nSize(%d) 크리티컬 버그입니다. Queue Overflow~~", kRingSize,
                      kRingSize);
        SendBugReport(0, "ActorCash Queue Overflow (critical bug)", body);
    }
    return false;
}

// Moves the oldest request out under the lock; on an empty ring it returns false and leaves out as
// it was.
bool ActorCacheLoader::Take(ActorCacheRequest& out) {
    std::lock_guard<std::mutex> lock(m_queueLock);
    if (m_count == 0) return false;
    out = std::move(m_ring[size_t(m_read)]);
    // Puts the slot back to its defaults, so nothing of a served request lingers until the ring
    // comes round to this slot again.
    m_ring[size_t(m_read)] = ActorCacheRequest();
    m_read = (m_read + 1) % kRingSize;
    --m_count;
    return true;
}

// Counts what is still in the ring; a request already taken and being handled is not included.
size_t ActorCacheLoader::Waiting() const {
    std::lock_guard<std::mutex> lock(m_queueLock);
    return size_t(m_count);
}

// The queue lock is held inside Take and not during Handle, so other threads can go on queueing
// while a slow load runs. Requests added meanwhile are served by the same call.
void ActorCacheLoader::Drain() {
    ActorCacheRequest request;
    while (Take(request)) {
        m_owner.Handle(request);
        ++m_handled;
    }
    // Runs once per drain, not once per release, so a long row of releases is given back to the
    // system in one go.
    m_owner.TrimAfterReleases();
}

bool ActorCacheLoader::Start() {
    // A joinable thread means the worker was started and not yet joined, so a second Start changes
    // nothing.
    if (m_worker.joinable()) return false;
    {
        std::lock_guard<std::mutex> lock(m_stopLock);
        // Cleared before the thread exists: after an earlier Stop the flag is still true, and a
        // new worker would return at its first wait.
        m_stop = false;
    }
    try {
        // The std::thread constructor throws system_error when the system cannot provide a thread.
        m_worker = std::thread(&ActorCacheLoader::Run, this);
    } catch (const std::system_error&) {
        NuvorException(10, "ActorCash Thread Creation Failed!", "no function info", kSource, m_index == 0 ? 253 : 286);
        // Set before the drain, so that Submit handles further requests on their callers' threads
        // instead of adding to a ring without a worker.
        m_threadFailed = true;
        // Without a worker the requests waiting so far are served here, and later ones at once.
        Drain();
        return false;
    }
    return true;
}

// Returns when the worker has finished the drain it is in, which may mean loading everything still
// queued. If the worker was waiting, requests left in the ring stay there for a later Start. A
// second call does nothing, as the thread is no longer joinable. It must not run on the worker
// itself, which cannot join itself.
void ActorCacheLoader::Stop() {
    {
        // The flag changes under the lock the worker waits with; otherwise the notification could
        // fall between its check of the flag and its sleep, and be missed.
        std::lock_guard<std::mutex> lock(m_stopLock);
        m_stop = true;
    }
    m_stopSignal.notify_all();
    if (m_worker.joinable()) m_worker.join();
}

void ActorCacheLoader::Run() {
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(m_stopLock);
            // Returns true as soon as a stop is asked for, and false after 50 ms without one. An
            // idle loader thus picks up a new request after about 50 ms at the latest.
            if (m_stopSignal.wait_for(lock, std::chrono::milliseconds(50), [this] { return m_stop; })) return;
        }
        // The stop lock is released by now, so Stop can set its flag while a load is running.
        Drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// ---- manager ----

bool ActorCacheManager::IsFirstLoaderKind(uint32_t kind) {
    switch (kind) {
    case 3: case 4: case 5: case 11: case 27: case 49: case 51: case 71: case 76: return true;
    default: return false;
    }
}

// Creates the loaders without starting threads; requests made before StartLoaders wait in the
// rings. The vector does not change afterwards, which is why it is read without a lock.
ActorCacheManager::ActorCacheManager(bool threeLoaders) {
    const int count = threeLoaders ? 3 : 1;
    for (int i = 0; i < count; ++i) m_loaders.push_back(std::make_unique<ActorCacheLoader>(*this, i));
}

ActorCacheManager::~ActorCacheManager() {
    // Read before stopping, because a joined loader no longer counts as running.
    const bool running = AreLoadersRunning();
    // The workers write to the maps cleared below, so they must be joined first.
    StopLoaders();
    if (running) {
        const std::string line = "actor cache: " + std::to_string(m_loaders.size()) + " loaders joined";
        DeveloperTrace(line.c_str());
    }
    {
        std::lock_guard<std::mutex> lock(m_collisionLock);
        m_collisionMeshes.clear();
    }
    {
        std::lock_guard<std::mutex> lock(m_mapPieceLock);
        m_mapPieces.clear();
    }
    std::lock_guard<std::mutex> lock(m_modelLock);
    // Destroys every core and remaining instance; raw pointers got from FindModelCore,
    // FindModelInstance or a part are invalid from here on.
    m_models.clear();
}

// The kind is the upper half of the type word: 0x30180 >> 16 is 3, a first-loader kind, so index
// 0. With three loaders other kinds get index 1, and index 2 is left to collision meshes and map
// pieces.
int ActorCacheManager::ModelLoaderOf(uint32_t typeWord) const {
    if (m_loaders.size() != 3) return 0;
    return IsFirstLoaderKind(typeWord >> 16) ? 0 : 1;
}

bool ActorCacheManager::StartLoaders() {
    bool started = false;
    // Start stands left of the ||, so it is called for each loader; the other way round, the first
    // success would skip the rest.
    for (auto& loader : m_loaders) started = loader->Start() || started;
    return started;
}

void ActorCacheManager::StopLoaders() {
    for (auto& loader : m_loaders) loader->Stop();
}

bool ActorCacheManager::AreLoadersRunning() const {
    for (const auto& loader : m_loaders)
        if (loader->IsRunning()) return true;
    return false;
}

// Locks one ring after another, so with running workers the sum is a passing figure, not an exact
// snapshot.
size_t ActorCacheManager::Pending() const {
    size_t waiting = 0;
    for (const auto& loader : m_loaders) waiting += loader->Waiting();
    return waiting;
}

void ActorCacheManager::SetBlockingMode(bool on) {
    // Stores the time just when the mode really goes from on to off; switching off twice keeps the
    // first time.
    if (m_blocking.exchange(on) && !on) m_unblockTime.store(ClockSeconds());
}

// Handling at once bypasses the ring, so such a request can overtake older ones still waiting in
// it.
void ActorCacheManager::Submit(int loader, const ActorCacheRequest& request, bool now) {
    ActorCacheLoader* target = GetLoader(loader);
    if (!target) return;
    if (now || target->HasThreadFailed()) {
        Handle(request);
        return;
    }
    target->Queue(request);
}

// A type word without a template gives its number as text: 0x30180 becomes "196992". A template
// with an empty file name gives an empty name, for which HandleModel makes no instance.
std::string ActorCacheManager::ModelNameOf(uint32_t typeWord, int variant) {
    if (variant == 0) {
        EntityScriptManager* scripts = EntityScriptManager::GetInstance();
        const CEntityScript* script = scripts ? scripts->FindScript(typeWord) : nullptr;
        return script ? script->FileName : std::to_string(typeWord);
    }
    std::string name;
    if (const SiegeCastleTable* siege = SiegeCastleTable::GetInstance())
        if ((siege->GetBuildingStatusText(typeWord, variant, name) && !name.empty()) ||
            (siege->GetBuildingStatusText(typeWord, 4, name) && !name.empty()))
            return name;
    return "DummySiegeBuilding";
}

std::shared_ptr<ActorPart> ActorCacheManager::RequestPart(const ActorPartRequest& asked) {
    ActorPartRequest request = asked;
    // Filled in before the part is made, because the part keeps its request const and later
    // lookups use the name stored there.
    if (request.model.empty() && request.isStatic) request.model = ModelNameOf(request.key.type, request.part);
    auto part = std::make_shared<ActorPart>(request);
    // Set before Submit, since the instance may be filed under this number before Submit returns.
    // Counting starts at 1, which leaves 0 to mean no request; models, collision meshes and map
    // pieces share the counter.
    part->SetRequestNumber(++m_requestCounter);
    ActorCacheRequest record;
    record.kind = ActorCacheRequest::kModel;
    record.typeWord = request.key.type;
    record.request = part->GetRequestNumber();
    record.name = request.model;
    record.folder = request.folder;
    record.part = part;
    // Serves as a flag here: HandleModel places the instance at the request's position and angles
    // when it is not 0.
    record.variant = request.isStatic ? 1 : 0;
    // The actor category is the core's load value: it picks the resources' loader group, and only
    // group 20 (players) keeps its meshes as shells for the equipment to put on.
    record.loadValue = request.loadValue != 0 ? request.loadValue : request.category != 0 ? request.category : kModelGroup;
    record.position = request.position;
    record.angles = request.angles;
    const int loader = ModelLoaderOf(request.key.type);
    // When handled at once, the part has normally arrived by the time it is returned; otherwise
    // the caller polls IsArrived.
    Submit(loader, record, request.loadNow || IsBlocking());
    return part;
}

// The pointer stays good after the lock is released: entries live on the heap and are not removed
// before the manager's destructor.
ActorCacheEntry* ActorCacheManager::FindModelCore(const std::string& name) const {
    std::lock_guard<std::mutex> lock(m_modelLock);
    auto found = m_models.find(name);
    return found == m_models.end() ? nullptr : found->second.get();
}

size_t ActorCacheManager::GetModelCount() const {
    std::lock_guard<std::mutex> lock(m_modelLock);
    return m_models.size();
}

// Takes the model lock and the entry's lock one after the other, not nested. The pointer is valid
// until a loader handles the part's release, so it must not be used after ReleaseModelInstance.
NuvorActorInstance* ActorCacheManager::FindModelInstance(const ActorPart& part) const {
    ActorCacheEntry* entry = FindModelCore(part.GetRequest().model);
    if (!entry) return nullptr;
    std::lock_guard<std::mutex> lock(entry->lock);
    auto found = entry->instances.find(part.GetRequestNumber());
    return found == entry->instances.end() ? nullptr : found->second.get();
}

void ActorCacheManager::ReleaseModelInstance(const ActorPart& part) {
    ActorCacheRequest record;
    record.kind = ActorCacheRequest::kReleaseModel;
    record.typeWord = part.GetRequest().key.type;
    record.request = part.GetRequestNumber();
    record.name = part.GetRequest().model;
    // Goes to the loader that the part's type word selected for loading, so it queues behind a
    // load still waiting there. Handled ahead of the load, it would find nothing and the instance
    // would stay.
    Submit(ModelLoaderOf(record.typeWord), record, false);
}

// Finds or makes the entry for a model name. The name alone is the key, so the folder and load
// value of the first request decide which core later ones share. The lock is held through the
// load, so FindModelCore waits meanwhile.
ActorCacheEntry* ActorCacheManager::EntryFor(const std::string& name, const std::string& folder, int32_t loadValue) {
    // One loader at a time makes cores: two loaders asked for one model read it once.
    std::lock_guard<std::mutex> lock(m_modelLock);
    auto found = m_models.find(name);
    if (found != m_models.end()) return found->second.get();
    auto entry = std::make_unique<ActorCacheEntry>();
    entry->core = std::make_unique<NuvorActorCoreClass>(name, folder, g_pNuvor3D, loadValue, true);
    // A core without a model is not logged but is still stored below, so the next request for that
    // name does not repeat the load.
    if (NuvorCoreModel* model = entry->core->GetCoreModel()) {
        std::string line = "model: " + folder + "\\" + name + ": " + std::to_string(model->GetMaterialCount()) +
                           " materials, " + std::to_string(model->GetLoadedMeshCount()) + " meshes, " +
                           std::to_string(model->GetAnimationCount()) + " animations, " +
                           std::to_string(model->GetSkeleton() ? model->GetSkeleton()->GetBoneCount() : 0) + " bones";
        for (int32_t i = 0; i < model->GetMaterialCount(); ++i) {
            const NuvorCoreMaterial* material = model->GetMaterial(i);
            if (const TextureSequence* sequence = material ? material->GetTextureSequence() : nullptr)
                line += ", texture sequence " + sequence->name + " of " + std::to_string(sequence->frameCount) + " frames";
        }
        DeveloperTrace(line.c_str());
        if (NuvorEngineLog* log = NuvorEngineLog::GetInstance()) log->Log("%s", line.c_str());
    }
    return m_models.emplace(name, std::move(entry)).first->second.get();
}

// Called from workers and requesting threads alike; each handler takes the locks it needs, so none
// may be held by the caller.
void ActorCacheManager::Handle(const ActorCacheRequest& request) {
    switch (request.kind) {
    case ActorCacheRequest::kModel: HandleModel(request); break;
    case ActorCacheRequest::kReleaseModel: HandleRelease(request); break;
    case ActorCacheRequest::kCollision:
    case ActorCacheRequest::kReleaseCollision: HandleCollision(request); break;
    case ActorCacheRequest::kMapPiece: HandleMapPiece(request); break;
    case ActorCacheRequest::kReleaseMapPiece: HandleMapPieceRelease(request); break;
    default: break;
    }
}

void ActorCacheManager::HandleModel(const ActorCacheRequest& request) {
    if (IsLoadingAbandoned()) return;
    if (request.part && request.part->IsAbandoned()) {
        // Reports arrival with no instance, so that whoever waits for the part can go on.
        request.part->MarkArrived(nullptr);
        return;
    }
    // An empty name skips the load, but the part is still marked as arrived below, with null.
    ActorCacheEntry* entry = request.name.empty() ? nullptr : EntryFor(request.name, request.folder, request.loadValue);
    std::unique_ptr<NuvorActorInstance> instance;
    if (entry) {
        instance = std::make_unique<NuvorActorInstance>();
        if (instance->Create(entry->core.get(), request.typeWord)) {
            // The actor switches the mixer on once all its parts are there.
            instance->SetMixerOn(false);
            if (SceneGraphClass::CastsProjectedShadow(int(request.typeWord >> 16))) instance->TakeShadow();
            if (request.variant != 0) instance->Place(ToGfx(request.position), ToGfx(request.angles), 1.0f);
            if (request.preload) instance->PreloadResources();
        } else {
            instance.reset();
        }
    }
    // The model's two collision boxes (its bundle's header vectors) complete the collision of every
    // entity of this type word, once its actor has arrived.
    if (entry && request.typeWord != 0 && g_pEntityTemplateDb) {
        const NuvorActorCoreClass& core = *entry->core;
        CollisionInfo boxes{FromGfx(core.GetHeaderVector(0)), FromGfx(core.GetHeaderVector(1)),
                            FromGfx(core.GetHeaderVector(2)), FromGfx(core.GetHeaderVector(3))};
        g_pEntityTemplateDb->GetCollisionRegistry().Register(request.typeWord, boxes, request.name, request.folder);
    }
    // Taken before the move into the map, which leaves instance empty.
    NuvorActorInstance* made = instance.get();
    if (entry && instance) {
        std::lock_guard<std::mutex> lock(entry->lock);
        entry->instances[request.request] = std::move(instance);
    }
    // Comes after the filing: whoever sees the part as arrived can then also find its instance by
    // number.
    if (request.part) request.part->MarkArrived(made);
    // Counts finished requests, including those that ended without an instance, but not abandoned
    // ones.
    ++m_loaded;
}

// Destroys one instance and keeps the entry with its core, so the next request for this model
// needs no new load.
void ActorCacheManager::HandleRelease(const ActorCacheRequest& request) {
    ActorCacheEntry* entry = FindModelCore(request.name);
    if (!entry) return;
    std::unique_ptr<NuvorActorInstance> gone;
    {
        std::lock_guard<std::mutex> lock(entry->lock);
        auto found = entry->instances.find(request.request);
        if (found == entry->instances.end()) return;
        gone = std::move(found->second);
        entry->instances.erase(found);
    }
    // Destroyed here, outside the entry's lock.
    gone.reset();
    // Reached just when an instance was really destroyed; releases that found nothing do not bring
    // the trim nearer.
    ++m_releasedSinceTrim;
}

// With 15 releases counted nothing happens; with 40 after a long drain the heap is trimmed once
// and the count returns to 0.
void ActorCacheManager::TrimAfterReleases() {
    size_t released = m_releasedSinceTrim.load();
    while (released >= kTrimReleases)
        if (m_releasedSinceTrim.compare_exchange_weak(released, 0)) {
            plat::ReturnFreedHeap();
            return;
        }
}

// The records carry no part, so nobody is told of the arrival. The instances stay filed under
// their numbers and keep their resources in use.
void ActorCacheManager::PreloadPlayerModels(const std::string& rootPath) {
    // Race bit in the sub-type's high byte, class code in its low byte.
    static const uint32_t kPlayers[] = {0x30180, 0x30104, 0x30288, 0x3020C, 0x30490, 0x30414, 0x30898,
                                        0x3081C, 0x380B8, 0x3803C, 0x320A8, 0x3202C, 0x310A0, 0x31024};
    EntityScriptManager* scripts = EntityScriptManager::GetInstance();
    if (!scripts) return;
    for (uint32_t type : kPlayers) {
        // Taken even for a type that is then skipped; gaps do no harm, as numbers need to be
        // unique, not consecutive.
        const int32_t number = ++m_requestCounter;
        const CEntityScript* script = scripts->FindScript(type);
        if (!script || script->FileName.empty()) continue;
        ActorCacheRequest record;
        record.typeWord = type;
        record.request = number;
        record.name = script->FileName;
        record.folder = rootPath + "\\model\\player";
        record.loadValue = 20;
        record.preload = true;
        // Every listed word has kind 3, which ModelLoaderOf also sends to index 0, so later
        // requests for these models queue behind the preload.
        Submit(0, record, false);
    }
}

void ActorCacheManager::PreloadMountModels(const std::string& rootPath) {
    EntityScriptManager* scripts = EntityScriptManager::GetInstance();
    if (!scripts) return;
    for (int i = 0; i < 20; ++i) {
        const CEntityScript* script = scripts->FindVehicleScriptByRidingKind(i);
        if (!script || script->FileName.empty()) continue;
        ActorCacheRequest record;
        record.typeWord = script->TypeWord;
        record.request = ++m_requestCounter;
        record.name = script->FileName;
        record.folder = rootPath + "\\model\\monster";
        record.loadValue = 30;
        record.preload = true;
        // With three loaders the mounts wait in another ring than the player models; with one
        // loader both share index 0.
        Submit(m_loaders.size() == 3 ? 1 : 0, record, false);
    }
}

CollisionMeshHandle ActorCacheManager::RequestCollisionMesh(const EntityKey& key, const std::string& file,
                                                            const Vector3& position, const Vector3& angles,
                                                            bool synchronous) {
    ActorCacheRequest record;
    record.kind = ActorCacheRequest::kCollision;
    record.typeWord = key.type;
    record.request = ++m_requestCounter;
    // For collision meshes the folder field carries the whole file path, and name stays empty.
    record.folder = file;
    record.position = position;
    record.angles = angles;
    Submit(CollisionLoader(), record, synchronous || IsBlocking());
    // The handle is returned whether or not the mesh exists yet; FindCollisionMesh gives null for
    // its number until the build is filed.
    return CollisionMeshHandle{key.type, record.request};
}

const CollisionMesh* ActorCacheManager::FindCollisionMesh(int32_t request) const {
    std::lock_guard<std::mutex> lock(m_collisionLock);
    auto it = m_collisionMeshes.find(request);
    return it == m_collisionMeshes.end() ? nullptr : it->second.get();
}

void ActorCacheManager::ReleaseCollisionMesh(const CollisionMeshHandle& handle) {
    // A default handle has number 0, meaning nothing was requested.
    if (handle.request == 0) return;
    ActorCacheRequest record;
    record.kind = ActorCacheRequest::kReleaseCollision;
    record.typeWord = handle.typeWord;
    record.request = handle.request;
    Submit(CollisionLoader(), record, false);
}

size_t ActorCacheManager::CollisionMeshCount() const {
    std::lock_guard<std::mutex> lock(m_collisionLock);
    return m_collisionMeshes.size();
}

void ActorCacheManager::HandleCollision(const ActorCacheRequest& request) {
    if (request.kind == ActorCacheRequest::kReleaseCollision) {
        // Declared before the lock, so it is destroyed after it: the mesh is freed with the lock
        // already released.
        std::unique_ptr<CollisionMesh> gone;
        std::lock_guard<std::mutex> lock(m_collisionLock);
        auto it = m_collisionMeshes.find(request.request);
        if (it != m_collisionMeshes.end()) {
            gone = std::move(it->second);
            m_collisionMeshes.erase(it);
        } else {
            // Another loader is still building it: the build drops it when done.
            m_releasedEarly.insert(request.request);
        }
        return;
    }
    auto mesh = std::make_unique<CollisionMesh>();
    // Built without the lock, so lookups of other meshes need not wait for it.
    mesh->Build(request.folder, ToGfx(request.position), ToGfx(request.angles));
    std::lock_guard<std::mutex> lock(m_collisionLock);
    // If request 7 was released before its build finished, 7 is in the set: erase removes it and
    // returns 1, and the new mesh is dropped instead of being filed.
    if (m_releasedEarly.erase(request.request)) return;
    m_collisionMeshes[request.request] = std::move(mesh);
}

// ---- map pieces ----

namespace {

// Without a path and without an engine the result is empty.
std::string RootOr(const std::string& rootPath) {
    if (!rootPath.empty()) return rootPath;
    return g_pNuvor3D ? std::string(g_pNuvor3D->GetRootPath()) : std::string();
}

// Cuts at the last separator of either sort: "A\B" gives "B", and a name without one comes back
// whole.
std::string LastNamePart(const std::string& name) {
    const size_t cut = name.find_last_of("\\/");
    return cut == std::string::npos ? name : name.substr(cut + 1);
}

}  // namespace

int32_t ActorCacheManager::RequestMapPiece(int32_t tileX, int32_t tileY, const std::string& rootPath) {
    ActorCacheRequest record;
    record.kind = ActorCacheRequest::kMapPiece;
    record.request = ++m_requestCounter;
    record.folder = RootOr(rootPath);
    record.tileX = tileX;
    record.tileY = tileY;
    {
        std::lock_guard<std::mutex> lock(m_mapPieceLock);
        // Notes which terrain the piece is meant for. If ClearMapPieces raises the number from 2
        // to 3 before the build, HandleMapPiece sees 2 against 3 and drops the request.
        record.generation = m_mapGeneration;
    }
    ActorCacheLoader* loader = GetLoader(CollisionLoader());
    // Waits just when a worker is there to empty the ring; without one the loop below would not
    // end. An empty ring can still mean that the last piece is being handled, but the builds
    // themselves take turns under the map-piece lock.
    if (IsBlocking() && loader && loader->IsRunning()) {
        // The pieces asked for before go in first: the queue runs dry, then this one is built here.
        while (loader->Waiting() != 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    Submit(CollisionLoader(), record, IsBlocking());
    return record.request;
}

int32_t ActorCacheManager::RequestMapPieceByName(int32_t tileX, int32_t tileY, const std::string& zoneName,
                                                 const std::string& rootPath) {
    ActorCacheRequest record;
    record.kind = ActorCacheRequest::kMapPiece;
    record.request = ++m_requestCounter;
    // A name that is not empty sends HandleMapPiece down its instance-zone branch; an empty one is
    // treated like an ordinary tile.
    record.name = zoneName;
    record.folder = RootOr(rootPath);
    record.tileX = tileX;
    record.tileY = tileY;
    {
        std::lock_guard<std::mutex> lock(m_mapPieceLock);
        record.generation = m_mapGeneration;
    }
    Submit(CollisionLoader(), record, IsBlocking());
    return record.request;
}

void ActorCacheManager::ReleaseMapPiece(int32_t request) {
    if (request <= 0) return;  // none, or a part the loaders never made
    ActorCacheRequest record;
    record.kind = ActorCacheRequest::kReleaseMapPiece;
    record.request = request;
    // Queued even in blocking mode, on the loader that builds the pieces, so a build still waiting
    // there runs first.
    Submit(CollisionLoader(), record, false);
}

// Returns a shared pointer, so the piece stays alive for the caller even if it is released
// meanwhile.
std::shared_ptr<NuvorMapPiece> ActorCacheManager::FindMapPiece(int32_t request) const {
    std::lock_guard<std::mutex> lock(m_mapPieceLock);
    auto found = m_mapPieces.find(request);
    return found == m_mapPieces.end() ? nullptr : found->second.piece;
}

size_t ActorCacheManager::MapPieceCount() const {
    std::lock_guard<std::mutex> lock(m_mapPieceLock);
    return m_mapPieces.size();
}

// Reads the files first without the lock, then builds and files the piece under it. A dropped
// request is not reported: FindMapPiece just goes on returning null for its number.
void ActorCacheManager::HandleMapPiece(const ActorCacheRequest& request) {
    // The tile's own header is read again here: a file that cannot be read (or names another tile)
    // drops the request.
    WorldMapInfo reader(request.folder);
    MapSettings settings;
    if (request.name.empty()) {
        if (!reader.LoadTile(request.tileX, request.tileY)) return;
        if (!PieceSettingsFor(request.folder, request.tileX, request.tileY, settings)) return;
    } else {
        // An instance zone's piece: its height map with the light, attribute and layer files beside it.
        if (!reader.Load(request.name, true)) return;
        if (!PieceSettingsIn(reader.mapFolder, LastNamePart(request.name), request.tileX, request.tileY, settings)) return;
    }
    reader.FillWaterSettings(settings);
    // The terrain is looked up under the lock its world's end takes: a piece asked for by a world
    // that has gone is never built.
    std::lock_guard<std::mutex> lock(m_mapPieceLock);
    NuvorTerrainManager* terrain = NuvorTerrainManager::GetInstance();
    if (!terrain || request.generation != m_mapGeneration) return;
    // Runs under the lock, so ClearMapPieces either waits for this build and then removes the
    // piece, or came first and made the check above fail.
    std::shared_ptr<NuvorMapPiece> piece = terrain->LoadPiece(settings);
    if (!piece) return;
    piece->SetKeepUntil(NuvorPerformanceTime() + NuvorTerrainManager::kKeepSeconds);
    m_mapPieces[request.request] = HeldMapPiece{request.tileX, request.tileY, std::move(piece)};
}

void ActorCacheManager::ClearMapPieces() {
    std::map<int32_t, HeldMapPiece> gone;
    {
        std::lock_guard<std::mutex> lock(m_mapPieceLock);
        // Raised under the same lock as the check in HandleMapPiece, so no build can slip in
        // between the new number and the emptied map.
        ++m_mapGeneration;
        gone.swap(m_mapPieces);
    }
    // Destroyed here, while their terrain still lives (unless the table still holds them).
}

void ActorCacheManager::HandleMapPieceRelease(const ActorCacheRequest& request) {
    // Declared outside the locked block, so this last reference goes after the lock is released.
    std::shared_ptr<NuvorMapPiece> gone;
    {
        std::lock_guard<std::mutex> lock(m_mapPieceLock);
        auto found = m_mapPieces.find(request.request);
        if (found == m_mapPieces.end()) return;
        HeldMapPiece held = std::move(found->second);
        m_mapPieces.erase(found);
        // A copy kept for the comparison below: the terrain may by now hold a newer piece for the
        // same tile, made for another request, and that one must stay.
        gone = held.piece;
        // A tile unloaded before its piece was built finds the piece in the table now: it goes too.
        if (NuvorTerrainManager* terrain = NuvorTerrainManager::GetInstance())
            if (terrain->PeekPiece(held.tileX, held.tileY) == gone)
                terrain->RemovePiece(NuvorTerrainManager::KeyOf(held.tileX, held.tileY));
    }
    // The piece is destroyed here, outside the lock, unless a query still holds it.
}
