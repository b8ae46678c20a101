#pragma once
// Engine resources: game data that is read from a file and may be dropped and read again later.
// Callers hold a ResHandle and ask the resource manager for the object when they need the data.
#include "EngineLib/Src/actor/EngineMemoryFile.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

// Word 1: category << 16 | resource kind; word 2: serial. Ordered by word 1, then word 2.
struct ResHandle {
    static constexpr uint32_t kNullWord1 = 0x0FFFFFFFu;
    static constexpr uint32_t kNullWord2 = 0xFFFFFFFFu;

    uint32_t word1 = kNullWord1;
    uint32_t word2 = kNullWord2;

    constexpr ResHandle() = default;
    constexpr ResHandle(uint32_t w1, uint32_t w2) : word1(w1), word2(w2) {}
    static constexpr ResHandle Null() { return ResHandle(); }

    constexpr bool IsNull() const { return word1 == kNullWord1 && word2 == kNullWord2; }
    constexpr uint32_t Category() const { return word1 >> 16; }
    constexpr uint32_t Kind() const { return word1 & 0xFFFFu; }
    constexpr uint64_t Key() const { return uint64_t(word1) << 32 | word2; }
    friend constexpr bool operator==(const ResHandle& a, const ResHandle& b) {
        return a.word1 == b.word1 && a.word2 == b.word2;
    }
    friend constexpr bool operator<(const ResHandle& a, const ResHandle& b) { return a.Key() < b.Key(); }
};

class NuvorCoreSkeleton;

// Resource categories (taken from the file's extension by the factory).
namespace rescat {
constexpr uint32_t Skeleton = 10, Mesh = 20, Animation = 30, Material = 40, Texture = 50, SoundSample = 60,
                   Music = 70, Unknown = 90;
}

// What a caller fills to ask for a handle.
struct ResCreateParams {
    std::string path;   // folders separated by "\"
    int32_t kind = 160; // 10, 20, ..., 160: selects the factory's name table
    std::string name;   // the animation keeps it as its name; the manager and the factory do not read it
    int32_t loadKind = 1;  // how a texture reads its file
    // A mesh: skinned when its model loads animations; bone names resolve against the skeleton.
    bool loadAnimations = false;
    NuvorCoreSkeleton* skeleton = nullptr;
};

class NuvorBaseResource {
public:
    static constexpr uint32_t kMaxFileSize = 52428800;  // 50 MiB

    NuvorBaseResource();
    virtual ~NuvorBaseResource();
    NuvorBaseResource(const NuvorBaseResource&) = delete;
    NuvorBaseResource& operator=(const NuvorBaseResource&) = delete;

    virtual int32_t Reset();
    // The base measures the file through the packed file system and keeps its path.
    virtual bool Create(uint32_t word1, uint32_t word2, const ResCreateParams& params);
    virtual void Destroy() {}
    virtual bool Load(EngineMemoryFile& file, uint32_t flags) { return false; }
    virtual bool Unload() { return true; }
    // Brings the data of an unloaded resource back into memory.
    virtual bool Recreate() = 0;
    // Free the loaded data under the resource's lock (trimming uses the first, purging the second).
    virtual void UnloadLocked() = 0;
    virtual void ReleaseLocked() = 0;
    virtual uint32_t GetSize() const { return m_size.load(std::memory_order_relaxed); }
    virtual void SetSize(uint32_t bytes) { m_size.store(bytes, std::memory_order_relaxed); }
    virtual void AddSize(uint32_t bytes) { m_size.fetch_add(bytes, std::memory_order_relaxed); }
    virtual bool IsEmpty() = 0;
    virtual bool IsOlderThan(const NuvorBaseResource& other) const { return GetLastUse() < other.GetLastUse(); }
    virtual bool IsNewerThan(const NuvorBaseResource& other) const { return other.GetLastUse() < GetLastUse(); }

    ResHandle GetHandle() const { return m_handle; }
    std::string GetPath() const { return m_path; }
    int32_t GetStatus() const { return m_status; }

    // Reference count, changed only atomically; read without a lock.
    int32_t AddRef() { return m_refCount.fetch_add(1, std::memory_order_acq_rel) + 1; }
    int32_t ReleaseRef() { return m_refCount.fetch_sub(1, std::memory_order_acq_rel) - 1; }
    int32_t GetRefCount() const { return m_refCount.load(std::memory_order_acquire); }
    // Seconds since 1970 of the last use.
    int32_t GetLastUse() const { return m_lastUse.load(std::memory_order_relaxed); }
    void SetLastUse(int32_t seconds) { m_lastUse.store(seconds, std::memory_order_relaxed); }

    // Live resource objects of the process.
    static int32_t GetLiveCount() { return s_liveCount.load(); }

protected:
    friend class NuvorResourceManager;
    void SetHandle(ResHandle handle) { m_handle = handle; }
    // Reads the resource's file whole and, under the resource lock, drops the old data (clear) and
    // hands the file to Load.
    template <typename Clear>
    bool ReloadFile(Clear clear) {
        EngineMemoryFile file;
        if (!file.Open(m_path.c_str())) return false;
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        clear();
        return Load(file, 0);
    }

    std::recursive_mutex m_lock;
    int32_t m_status = 1;
    std::string m_path;
    ResHandle m_handle{0xFFFFFFFFu, 0xFFFFFFFFu};

private:
    std::atomic<int32_t> m_refCount{0};
    std::atomic<int32_t> m_lastUse{0};
    std::atomic<uint32_t> m_size{0};
    static inline std::atomic<int32_t> s_liveCount{0};
};
