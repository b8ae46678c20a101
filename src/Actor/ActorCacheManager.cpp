#include "Actor/ActorCacheManager.h"

#include "Actor/CollisionMesh.h"
#include "Actor/CollisionBase.h"
#include "EngineLib/Src/actor/NuvorActorCoreClass.h"
#include "EntityManager/EntityScriptManager.h"

#include <system_error>

ActorCacheManager::ActorCacheManager(bool threeLoaders) : m_loaderCount(threeLoaders ? 3 : 1) {}

ActorCacheManager::~ActorCacheManager() {
    StopLoaders();
    {
        std::lock_guard<std::mutex> lock(m_collisionLock);
        m_collisionMeshes.clear();
    }
    std::lock_guard<std::mutex> lock(m_coreLock);
    m_cores.clear();
}

NuvorActorCoreClass* ActorCacheManager::LoadModelCore(const std::string& path, Nuvor3D* root) {
    // One loader at a time reads cores: two loaders asked for one model build it once.
    std::lock_guard<std::mutex> lock(m_coreLock);
    auto found = m_cores.find(path);
    if (found != m_cores.end()) return found->second.get();
    const size_t slash = path.find_last_of('\\');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    auto core = std::make_unique<NuvorActorCoreClass>(name, folder, root, kModelGroup, true);
    return m_cores.emplace(path, std::move(core)).first->second.get();
}

NuvorActorCoreClass* ActorCacheManager::FindModelCore(const std::string& path) const {
    std::lock_guard<std::mutex> lock(m_coreLock);
    auto found = m_cores.find(path);
    return found == m_cores.end() ? nullptr : found->second.get();
}

void ActorCacheManager::PreloadPlayerModels(const std::string& rootPath) {
    // Race bit in the sub-type's high byte, class code in its low byte.
    static const uint32_t kPlayers[] = {0x30180, 0x30104, 0x30288, 0x3020C, 0x30490, 0x30414, 0x30898,
                                        0x3081C, 0x380B8, 0x3803C, 0x320A8, 0x3202C, 0x310A0, 0x31024};
    EntityScriptManager* scripts = EntityScriptManager::GetInstance();
    if (!scripts) return;
    for (uint32_t type : kPlayers) {
        const CEntityScript* script = scripts->FindScript(type);
        if (script && !script->FileName.empty()) QueueModel(rootPath + "\\model\\player\\" + script->FileName);
    }
}

void ActorCacheManager::SetLoadRoutine(LoadRoutine routine) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_load = std::move(routine);
}

void ActorCacheManager::AddKnownModel(const std::string& model) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_known.push_back(model);
}

void ActorCacheManager::QueueModel(const std::string& model) {
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_queue.push_back(model);
    }
    m_wake.notify_one();
}

void ActorCacheManager::QueueAllModels() {
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_queue.insert(m_queue.end(), m_known.begin(), m_known.end());
    }
    m_wake.notify_all();
}

bool ActorCacheManager::StartLoaders() {
    std::lock_guard<std::mutex> lock(m_lock);
    if (!m_loaders.empty()) return false;
    m_stop = false;
    for (int i = 0; i < m_loaderCount; ++i) {
        try {
            m_loaders.emplace_back(&ActorCacheManager::LoaderLoop, this);
        } catch (const std::system_error&) {
            break;  // the loaders that started carry the queue
        }
    }
    return !m_loaders.empty();
}

void ActorCacheManager::StopLoaders() {
    std::vector<std::thread> loaders;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_stop = true;
        loaders.swap(m_loaders);
    }
    m_wake.notify_all();
    for (auto& t : loaders) t.join();
}

std::shared_ptr<ActorPart> ActorCacheManager::RequestPart(const ActorPartRequest& request) {
    auto part = std::make_shared<ActorPart>(request);
    if (request.loadNow || IsSynchronous()) {
        LoadRoutine load;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            load = m_load;
        }
        if (load) load(part->GetPath());
        part->MarkArrived();
        std::lock_guard<std::mutex> lock(m_lock);
        ++m_loaded;
        return part;
    }
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_partQueue.push_back(part);
    }
    m_wake.notify_one();
    return part;
}

size_t ActorCacheManager::Pending() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_queue.size() + m_partQueue.size() + m_collisionQueue.size();
}

size_t ActorCacheManager::Loaded() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_loaded;
}

void ActorCacheManager::LoaderLoop() {
    std::unique_lock<std::mutex> lock(m_lock);
    for (;;) {
        m_wake.wait(lock, [this] {
            return m_stop || !m_queue.empty() || !m_partQueue.empty() || !m_collisionQueue.empty();
        });
        if (m_stop) return;
        if (!m_collisionQueue.empty()) {
            const CollisionJob job = std::move(m_collisionQueue.front());
            m_collisionQueue.pop_front();
            lock.unlock();
            RunCollisionJob(job);
            lock.lock();
            continue;
        }
        // Parts of entities in view come before the preloading of known models.
        std::shared_ptr<ActorPart> part;
        std::string model;
        if (!m_partQueue.empty()) {
            part = std::move(m_partQueue.front());
            m_partQueue.pop_front();
            model = part->GetPath();
        } else {
            model = std::move(m_queue.front());
            m_queue.pop_front();
        }
        LoadRoutine load = m_load;
        lock.unlock();
        if (load) load(model);
        if (part) part->MarkArrived();
        lock.lock();
        ++m_loaded;
    }
}

CollisionMeshHandle ActorCacheManager::RequestCollisionMesh(const EntityKey& key, const std::string& file,
                                                            const Vector3& position, const Vector3& angles,
                                                            bool synchronous) {
    const int32_t request = ++m_requestCounter;
    CollisionJob job;
    job.request = request;
    job.file = file;
    job.position = position;
    job.angles = angles;
    if (synchronous || IsSynchronous()) {
        RunCollisionJob(job);
    } else {
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_collisionQueue.push_back(std::move(job));
        }
        m_wake.notify_one();
    }
    return CollisionMeshHandle{key.type, request};
}

const CollisionMesh* ActorCacheManager::FindCollisionMesh(int32_t request) const {
    std::lock_guard<std::mutex> lock(m_collisionLock);
    auto it = m_collisionMeshes.find(request);
    return it == m_collisionMeshes.end() ? nullptr : it->second.get();
}

void ActorCacheManager::ReleaseCollisionMesh(const CollisionMeshHandle& handle) {
    if (handle.request == 0) return;
    CollisionJob job;
    job.release = true;
    job.request = handle.request;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_collisionQueue.push_back(std::move(job));
    }
    m_wake.notify_one();
}

size_t ActorCacheManager::CollisionMeshCount() const {
    std::lock_guard<std::mutex> lock(m_collisionLock);
    return m_collisionMeshes.size();
}

void ActorCacheManager::RunCollisionJob(const CollisionJob& job) {
    if (job.release) {
        std::unique_ptr<CollisionMesh> gone;
        {
            std::lock_guard<std::mutex> lock(m_collisionLock);
            auto it = m_collisionMeshes.find(job.request);
            if (it != m_collisionMeshes.end()) {
                gone = std::move(it->second);
                m_collisionMeshes.erase(it);
            } else {
                // Another loader is still building it: the build drops it when done.
                m_releasedEarly.insert(job.request);
            }
        }
        return;  // destroyed here, outside the lock
    }
    auto mesh = std::make_unique<CollisionMesh>();
    mesh->Build(job.file, ToGfx(job.position), ToGfx(job.angles));
    std::lock_guard<std::mutex> lock(m_collisionLock);
    if (m_releasedEarly.erase(job.request)) return;
    m_collisionMeshes[job.request] = std::move(mesh);
}
