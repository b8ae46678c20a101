#pragma once
// The model cache: model loads are queued, then run by one or three loader threads so the world
// does not wait for them on first sight.
#include "Network/NuvorID.h"
#include "app/base/Singleton.h"

#include <atomic>
#include <memory>

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

// One model part an actor asked for; the loader marks it arrived once the model is in memory.
struct ActorPartRequest {
    EntityKey key;
    bool isStatic = false;
    int category = 0;
    std::string model;
    std::string folder;
    Vector3 position, angles;
    bool loadNow = false;
    int part = 0;
};

class ActorPart {
public:
    explicit ActorPart(ActorPartRequest request) : m_request(std::move(request)) {}
    bool IsArrived() const { return m_arrived.load(std::memory_order_acquire); }
    void MarkArrived() { m_arrived.store(true, std::memory_order_release); }
    const ActorPartRequest& GetRequest() const { return m_request; }
    // The model's file: its folder and name.
    std::string GetPath() const { return m_request.folder + "\\" + m_request.model; }

private:
    const ActorPartRequest m_request;
    std::atomic<bool> m_arrived{false};
};

class CollisionMesh;

// A collision mesh request: the requester's type word and the request's number (0: none).
struct CollisionMeshHandle {
    uint32_t typeWord = 0;
    int32_t request = 0;
};
class NuvorActorCoreClass;
class Nuvor3D;

class ActorCacheManager : public Singleton<ActorCacheManager> {
public:
    using LoadRoutine = std::function<void(const std::string& model)>;

    explicit ActorCacheManager(bool threeLoaders);
    virtual ~ActorCacheManager();  // stops and joins the loaders; queued loads not run are dropped

    int GetLoaderCount() const { return m_loaderCount; }
    // The routine that loads one model (the resource layer's); none: queued names are only counted.
    void SetLoadRoutine(LoadRoutine routine);
    // Names queued by QueueAllModels.
    void AddKnownModel(const std::string& model);
    void QueueModel(const std::string& model);
    void QueueAllModels();
    // Starts the loaders; false when they run already.
    bool StartLoaders();
    void StopLoaders();
    bool AreLoadersRunning() const { return !m_loaders.empty(); }
    // Asks for one model part: loaded here when asked to load now or in synchronous mode, else
    // queued for the loaders.
    std::shared_ptr<ActorPart> RequestPart(const ActorPartRequest& request);
    void SetSynchronous(bool on) { m_synchronous.store(on); }
    bool IsSynchronous() const { return m_synchronous.load(); }
    size_t Pending() const;
    size_t Loaded() const;

    // Collision meshes: built from the file at the placement on a loader thread (at once when
    // asked or in synchronous mode), filed by request number under the collision lock, destroyed
    // when released (releases always queue).
    CollisionMeshHandle RequestCollisionMesh(const EntityKey& key, const std::string& file, const Vector3& position,
                                             const Vector3& angles, bool synchronous);
    const CollisionMesh* FindCollisionMesh(int32_t request) const;
    void ReleaseCollisionMesh(const CollisionMeshHandle& handle);
    size_t CollisionMeshCount() const;
    // ---- the model cache: one actor core per model file, kept until the manager goes ----
    // Moving models' load value, which also selects their resources' loader group.
    static constexpr int32_t kModelGroup = 20;
    // The core of a model file ("folder\\name.qbf"), read through the actor core on first request.
    NuvorActorCoreClass* LoadModelCore(const std::string& path, Nuvor3D* root);
    NuvorActorCoreClass* FindModelCore(const std::string& path) const;
    // Queues the player models of the 14 race and class type words whose templates name a model,
    // from rootPath + "\\model\\player".
    void PreloadPlayerModels(const std::string& rootPath);

private:
    struct CollisionJob {
        bool release = false;
        int32_t request = 0;
        std::string file;
        Vector3 position, angles;
    };
    void LoaderLoop();
    void RunCollisionJob(const CollisionJob& job);

    int m_loaderCount;
    LoadRoutine m_load;
    std::vector<std::string> m_known;
    std::deque<std::string> m_queue;
    std::deque<std::shared_ptr<ActorPart>> m_partQueue;
    std::deque<CollisionJob> m_collisionQueue;
    std::atomic<int32_t> m_requestCounter{0};
    // Collision meshes by request number, and the numbers released before their build ran.
    std::map<int32_t, std::unique_ptr<CollisionMesh>> m_collisionMeshes;
    std::set<int32_t> m_releasedEarly;
    mutable std::mutex m_collisionLock;
    std::atomic<bool> m_synchronous{false};
    std::vector<std::thread> m_loaders;
    size_t m_loaded = 0;
    bool m_stop = false;
    mutable std::mutex m_lock;
    std::condition_variable m_wake;
    mutable std::mutex m_coreLock;
    std::map<std::string, std::unique_ptr<NuvorActorCoreClass>> m_cores;
};
