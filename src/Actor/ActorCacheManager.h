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

class NuvorActorInstance;
class NuvorActorCoreClass;
class Nuvor3D;
class NuvorMapPiece;

// One model part an actor asked for: the cache's request number for it and, once a loader made it,
// the model instance (owned by the cache until released).
struct ActorPartRequest {
    EntityKey key;
    bool isStatic = false;
    int category = 0;
    std::string model;
    std::string folder;
    Vector3 position, angles;
    bool loadNow = false;
    int part = 0;
    int32_t loadValue = 0;
};

class ActorPart {
public:
    explicit ActorPart(ActorPartRequest request) : m_request(std::move(request)) {}
    bool IsArrived() const { return m_arrived.load(std::memory_order_acquire); }
    // instance: null when the model could not be made (the part still counts as arrived).
    void MarkArrived(NuvorActorInstance* instance = nullptr) {
        m_instance.store(instance, std::memory_order_release);
        m_arrived.store(true, std::memory_order_release);
    }
    NuvorActorInstance* GetInstance() const { return m_instance.load(std::memory_order_acquire); }
    // Its entity was released before the part arrived: the loader makes no instance of it (a crowd
    // that left still queued thousands of model builds, and each entity waits for its parts before
    // it is destroyed).
    void Abandon() { m_abandoned.store(true, std::memory_order_release); }
    bool IsAbandoned() const { return m_abandoned.load(std::memory_order_acquire); }
    const ActorPartRequest& GetRequest() const { return m_request; }
    int32_t GetRequestNumber() const { return m_number; }
    void SetRequestNumber(int32_t number) { m_number = number; }
    // The model's file: its folder and name.
    std::string GetPath() const { return m_request.folder + "\\" + m_request.model; }

private:
    const ActorPartRequest m_request;
    int32_t m_number = 0;
    std::atomic<bool> m_arrived{false};
    std::atomic<bool> m_abandoned{false};
    std::atomic<NuvorActorInstance*> m_instance{nullptr};
};

class CollisionMesh;

// A collision mesh request: the requester's type word and the request's number (0: none).
struct CollisionMeshHandle {
    uint32_t typeWord = 0;
    int32_t request = 0;
};
class NuvorActorCoreClass;
class Nuvor3D;

// One loaded model: its actor core (kept while the cache lives) and the instances made of it, by
// request number.
struct ActorCacheEntry {
    std::unique_ptr<NuvorActorCoreClass> core;
    std::map<int32_t, std::unique_ptr<NuvorActorInstance>> instances;
    std::mutex lock;
    ActorCacheEntry();
    ~ActorCacheEntry();
};

// A queued request (copied by value into and out of the ring).
struct ActorCacheRequest {
    enum Kind : int32_t {
        kModel = 0,
        kReleaseModel = 1,
        kCollision = 2,
        kReleaseCollision = 3,
        kMapPiece = 4,
        kReleaseMapPiece = 5
    };
    int32_t kind = kModel;
    uint32_t typeWord = 0;
    int32_t request = 0;
    std::string name, folder;
    std::shared_ptr<ActorPart> part;  // the asking actor's part (models), kept alive while queued
    int32_t variant = 0;
    int32_t loadValue = 0;
    Vector3 position, angles;
    int32_t tileX = 0, tileY = 0;  // map pieces
    int32_t generation = 0;        // map pieces: the terrain they were asked for
    // A start-up preload (models): nobody picks the instance up; its meshes and their textures are
    // made resident, so the first of these models in the world draws without reading files.
    bool preload = false;
};

class ActorCacheManager;

// One loader: a worker thread with its own ring of waiting requests.
class ActorCacheLoader {
public:
    static constexpr int32_t kRingSize = 20000;
    ActorCacheLoader(ActorCacheManager& owner, int index);
    ~ActorCacheLoader();
    ActorCacheLoader(const ActorCacheLoader&) = delete;
    ActorCacheLoader& operator=(const ActorCacheLoader&) = delete;

    // False (and dropped) when 20000 wait: the first overflow of a run is reported.
    bool Queue(const ActorCacheRequest& request);
    // Starts the worker; a loader whose thread cannot start reports and then serves its queue on
    // the calling thread (Drain).
    bool Start();
    void Stop();
    bool IsRunning() const { return m_worker.joinable(); }
    bool HasThreadFailed() const { return m_threadFailed.load(); }
    // Handles every waiting request on the calling thread.
    void Drain();
    size_t Waiting() const;
    int GetIndex() const { return m_index; }
    uint64_t GetHandledCount() const { return m_handled.load(); }

private:
    bool Take(ActorCacheRequest& out);
    void Run();

    ActorCacheManager& m_owner;
    const int m_index;
    std::vector<ActorCacheRequest> m_ring;
    int32_t m_read = 0, m_write = 0, m_count = 0;
    mutable std::mutex m_queueLock;
    std::mutex m_stopLock;
    std::condition_variable m_stopSignal;
    bool m_stop = false;
    std::atomic<bool> m_threadFailed{false};
    std::atomic<uint64_t> m_handled{0};
    std::thread m_worker;
};

class ActorCacheManager : public Singleton<ActorCacheManager> {
    static std::atomic<bool>& LoadingAbandonedFlag() {
        static std::atomic<bool> abandoned{false};
        return abandoned;
    }

public:
    // Moving models' load value, which also selects their resources' loader group.
    static constexpr int32_t kModelGroup = 20;
    // Player, mount and other interactive kinds load on loader 1 even with three loaders.
    static bool IsFirstLoaderKind(uint32_t kind);
    // The model name of a type word: its template's, else the type word in decimal. A variant other
    // than 0 (the looks of a siege building) takes the siege data's name of that variant, else of
    // variant 4, else "DummySiegeBuilding".
    static std::string ModelNameOf(uint32_t typeWord, int variant);
    // Set when the local player could not be made: the loaders then make no more models.
    static void SetLoadingAbandoned(bool on) { LoadingAbandonedFlag().store(on); }
    static bool IsLoadingAbandoned() { return LoadingAbandonedFlag().load(); }

    explicit ActorCacheManager(bool threeLoaders);
    virtual ~ActorCacheManager();  // stops and joins the loaders, then frees what they made

    int GetLoaderCount() const { return int(m_loaders.size()); }
    ActorCacheLoader* GetLoader(int index) const {
        return index >= 0 && index < int(m_loaders.size()) ? m_loaders[size_t(index)].get() : nullptr;
    }
    // Index of the loader that serves models of a type word, and collision meshes.
    int ModelLoaderOf(uint32_t typeWord) const;
    int CollisionLoader() const { return m_loaders.size() == 3 ? 2 : 0; }

    // Starts the loaders' workers; false when they run already.
    bool StartLoaders();
    void StopLoaders();
    bool AreLoadersRunning() const;
    // Asks for one model part: made here in blocking mode or when asked to load now, else queued
    // for the part's loader. A static part without a model name takes ModelNameOf(type, part).
    std::shared_ptr<ActorPart> RequestPart(const ActorPartRequest& request);
    // The instance filed under a part's request number (null until made, or once released).
    NuvorActorInstance* FindModelInstance(const ActorPart& part) const;
    // Queues the release of a part's instance.
    void ReleaseModelInstance(const ActorPart& part);
    // Blocking mode: every request runs at once on the caller's thread (world entry).
    void SetBlockingMode(bool on);
    bool IsBlocking() const { return m_blocking.load(); }
    double GetUnblockTime() const { return m_unblockTime.load(); }
    void SetSynchronous(bool on) { SetBlockingMode(on); }
    bool IsSynchronous() const { return IsBlocking(); }
    size_t Pending() const;
    size_t Loaded() const { return m_loaded.load(); }

    // Collision meshes: built from the file at the placement on a loader thread (at once when
    // asked or in blocking mode), filed by request number under the collision lock, destroyed
    // when released (releases always queue).
    CollisionMeshHandle RequestCollisionMesh(const EntityKey& key, const std::string& file, const Vector3& position,
                                             const Vector3& angles, bool synchronous);
    const CollisionMesh* FindCollisionMesh(int32_t request) const;
    void ReleaseCollisionMesh(const CollisionMeshHandle& handle);
    size_t CollisionMeshCount() const;

    // Map pieces: the terrain of one tile, read and built on the collision loader and handed to the
    // terrain manager's piece table (at once in blocking mode, after the loader's queue ran dry).
    // rootPath: the data root (the engine root's when empty). The request number.
    int32_t RequestMapPiece(int32_t tileX, int32_t tileY, const std::string& rootPath = {});
    // An instance zone's piece: zoneName is the zone's folder below "\World\InstanceZone\"; its
    // files carry the name's last part. Handled at once in blocking mode, without waiting.
    int32_t RequestMapPieceByName(int32_t tileX, int32_t tileY, const std::string& zoneName,
                                  const std::string& rootPath = {});
    // Queues the piece's release: the loader lets it go, and takes it out of the terrain's table
    // when that still holds it.
    void ReleaseMapPiece(int32_t request);
    std::shared_ptr<NuvorMapPiece> FindMapPiece(int32_t request) const;
    size_t MapPieceCount() const;
    // The terrain goes (its world is deleted): every piece is let go here, and pieces asked for
    // before are never built.
    void ClearMapPieces();

    // ---- the model cache: one actor core per model name, kept until the manager goes ----
    ActorCacheEntry* FindModelCore(const std::string& name) const;
    size_t GetModelCount() const;
    // Queues the player models of the 14 race and class type words whose templates name a model,
    // from rootPath + "\\model\\player" (loader 1), and the 20 mounts' from "\\model\\monster".
    void PreloadPlayerModels(const std::string& rootPath);
    void PreloadMountModels(const std::string& rootPath);

    // A loader's handling of one request (on its worker, or the caller's thread).
    void Handle(const ActorCacheRequest& request);
    // After a loader's queue ran dry: once a batch of instances was destroyed, their memory goes
    // back to the system (they were freed on the loader's thread, after the deleter's own trim).
    void TrimAfterReleases();
    static constexpr size_t kTrimReleases = 16;

private:
    void HandleModel(const ActorCacheRequest& request);
    void HandleRelease(const ActorCacheRequest& request);
    void HandleCollision(const ActorCacheRequest& request);
    void HandleMapPiece(const ActorCacheRequest& request);
    void HandleMapPieceRelease(const ActorCacheRequest& request);
    ActorCacheEntry* EntryFor(const std::string& name, const std::string& folder, int32_t loadValue);
    void Submit(int loader, const ActorCacheRequest& request, bool now);

    std::vector<std::unique_ptr<ActorCacheLoader>> m_loaders;
    std::atomic<size_t> m_releasedSinceTrim{0};
    std::atomic<int32_t> m_requestCounter{0};
    std::atomic<bool> m_blocking{false};
    std::atomic<double> m_unblockTime{0.0};
    std::atomic<size_t> m_loaded{0};
    // Collision meshes by request number, and the numbers released before their build ran.
    std::map<int32_t, std::unique_ptr<CollisionMesh>> m_collisionMeshes;
    std::set<int32_t> m_releasedEarly;
    mutable std::mutex m_collisionLock;
    // Map pieces by request number (with their tile), under their own lock, which also serialises
    // their builds: the terrain manager builds one piece at a time from its map settings.
    struct HeldMapPiece {
        int32_t tileX = 0, tileY = 0;
        std::shared_ptr<NuvorMapPiece> piece;
    };
    std::map<int32_t, HeldMapPiece> m_mapPieces;
    int32_t m_mapGeneration = 0;  // under the map-piece lock
    mutable std::mutex m_mapPieceLock;
    mutable std::mutex m_modelLock;
    std::map<std::string, std::unique_ptr<ActorCacheEntry>> m_models;
};
