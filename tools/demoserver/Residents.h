#pragma once
// The residents of the demo world (DemoRules.h's table): characters the server stores under their own
// account and drives on a thread of its own: they walk their rounds, say their lines, answer
// whispers and talk windows, and take or refuse party invitations. Every client sees them.
#include "DemoRules.h"
#include "Hub.h"
#include "WorldStore.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace demo {

// Makes the residents that the world does not have yet (a name a player took first is logged and
// left out).
void MakeResidents(WorldStore& store);

class Residents {
public:
    Residents(Hub& hub, WorldStore& store, float startX, float startY, float startZ);
    ~Residents();
    Residents(const Residents&) = delete;
    Residents& operator=(const Residents&) = delete;

    // Puts the stored residents in the world and starts their turns; the number that came.
    size_t Start();
    void Stop();

    // A party invitation from a player: true when the resident joins.
    bool JoinsParty(int32_t residentId);

private:
    using Clock = std::chrono::steady_clock;
    struct Resident;
    class Listener;
    void Run();
    // One resident's turn; when it has something to do next.
    Clock::time_point Turn(Resident& r, Clock::time_point now);
    // Ends the residents' sleep now (an answer noted, the stop).
    void Wake();

    Hub& m_hub;
    WorldStore& m_store;
    float m_startX, m_startY, m_startZ;
    std::vector<std::unique_ptr<Resident>> m_residents;
    std::atomic<bool> m_stop{false};
    std::mutex m_wakeLock;
    std::condition_variable m_wakeUp;
    bool m_woken = false;
    std::thread m_thread;
};

}  // namespace demo
