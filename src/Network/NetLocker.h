#pragma once
// Request locks: a request that must not be sent again before its answer is locked by opcode; a
// lock that is never released expires after 40 seconds.
#include <cstdint>
#include <list>

class NetLockElement {
public:
    static constexpr double kExpirySeconds = 40.0;
    explicit NetLockElement(int32_t id_) : id(id_) {}
    virtual ~NetLockElement() = default;
    void AddAge(double seconds) {
        age += seconds;
        if (age > kExpirySeconds) expired = true;
    }

    int32_t id;
    double age = 0.0;
    bool locked = true;
    bool expired = false;
};

class NetLocker : public std::list<NetLockElement*> {
public:
    // Publishes itself as the global request-lock list.
    NetLocker();
    virtual ~NetLocker();
    NetLocker(const NetLocker&) = delete;
    NetLocker& operator=(const NetLocker&) = delete;

    void Lock(int32_t id);
    bool IsLocked(int32_t id) const;
    void Unlock(int32_t id);
    void Update(double elapsedSeconds);
};

// The global request-lock list (null while the frame manager does not exist).
extern NetLocker* g_pNetLocker;
