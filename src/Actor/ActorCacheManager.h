#pragma once
// The model cache: model loads are queued, then run by one or three loader threads so the world
// does not wait for them on first sight.
#include "app/base/Singleton.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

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
    size_t Pending() const;
    size_t Loaded() const;

private:
    void LoaderLoop();

    int m_loaderCount;
    LoadRoutine m_load;
    std::vector<std::string> m_known;
    std::deque<std::string> m_queue;
    std::vector<std::thread> m_loaders;
    size_t m_loaded = 0;
    bool m_stop = false;
    mutable std::mutex m_lock;
    std::condition_variable m_wake;
};
