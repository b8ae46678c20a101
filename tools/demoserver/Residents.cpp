/*
 * Stores the residents as characters, puts them in the hub and plays them all from a single
 * thread. What a player says to one reaches its listener in the hub's own call, which only queues
 * an answer and wakes the thread; the thread then speaks it on the resident's turn. Each turn
 * returns the time of its next deed, and the thread sleeps until the earliest of these.
 * MakeResidents has to come before Start, which takes only characters already stored. The resident
 * list has no lock: it is filled before the thread exists and cleared after it is joined.
 */
#include "Residents.h"

#include "Session.h"
#include "SocialRequests.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace demo {
namespace {

constexpr uint32_t kWalkState = 0x60006;

// The line is itself the printf format and gets one string, so it may hold one %s at most, and a
// plain percent sign must be doubled. A result over 255 bytes is cut.
std::string Fill(const char* line, const std::string& name) {
    char out[256];
    std::snprintf(out, sizeof out, line, name.c_str());
    return out;
}

}  // namespace

struct Residents::Resident {
    const rules::ResidentRule* rule = nullptr;
    Presence presence;
    size_t next = 0;  // the waypoint it walks to next (0: home)
    Clock::time_point nextAct{}, nextSay{};
    size_t said = 0;
    struct Answer {
        bool talk;  // in a talk window, else a whisper
        int32_t toId;
        std::string toName;
        Clock::time_point due;
    };
    std::mutex lock;  // the answers are noted under the hub's lock and given on the residents' turn
    std::deque<Answer> answers;
    // Owned here while the hub is handed the bare pointer, so a resident must leave the hub before
    // it is destroyed.
    std::unique_ptr<Ears> ears;
};

class Residents::Listener : public Ears {
public:
    Listener(Residents& all, Resident& r) : m_all(all), m_r(r) {}
    void Whispered(const Presence& from, const std::string&) override { Note(false, from); }
    void Talked(const Presence& from, const std::string&) override { Note(true, from); }

private:
    // The words heard are dropped: every line gets the rule's one reply. All answers wait equally
    // long and are stamped under the lock, so the queue stays in order of due time and Turn need
    // only look at its front.
    void Note(bool talk, const Presence& from) {
        {
            std::lock_guard<std::mutex> hold(m_r.lock);
            // With 16 waiting, a further line is dropped and gets no answer.
            if (m_r.answers.size() >= 16) return;  // a flood is answered once it ebbs
            m_r.answers.push_back({talk, from.id, from.name,
                                   Clock::now() + std::chrono::milliseconds(rules::kResidentAnswerMs)});
        }
        m_all.Wake();  // its answer's time is now the turn's to keep
    }
    Residents& m_all;
    Resident& m_r;
};

void MakeResidents(WorldStore& store) {
    std::vector<Character> have = store.Characters(rules::kResidentAccount);
    for (const rules::ResidentRule& rule : rules::Residents()) {
        bool made = false;
        for (const Character& c : have) made = made || c.name == rule.name;
        if (made) continue;
        // Asked only after the residents' own account was searched, or a resident made earlier
        // would count as a player's.
        if (store.NameTaken(rule.name)) {
            Log("the resident %s is not in this world: a player's character has the name", rule.name);
            continue;
        }
        Character c;
        c.account = rules::kResidentAccount;
        c.name = rule.name;
        c.type = rule.type;
        if (!MakeCharacter(store, c)) Log("the resident %s could not be made: %s", rule.name, store.LastError().c_str());
    }
}

Residents::Residents(Hub& hub, WorldStore& store, float startX, float startY, float startZ)
    : m_hub(hub), m_store(store), m_startX(startX), m_startY(startY), m_startZ(startZ) {}

Residents::~Residents() { Stop(); }

// Good for one start per object: m_stop is never set back, so a thread started after Stop would
// end at once.
size_t Residents::Start() {
    const Clock::time_point now = Clock::now();
    for (const Character& c : m_store.Characters(rules::kResidentAccount)) {
        const rules::ResidentRule* rule = rules::FindResident(c.name);
        // A stored character without a rule is passed over before it is claimed.
        if (!rule || !m_store.Claim(c.id)) continue;
        auto r = std::make_unique<Resident>();
        r->rule = rule;
        r->presence.id = c.id;
        r->presence.name = c.name;
        r->presence.type = c.type;
        r->presence.level = c.level;
        r->presence.x = m_startX + rule->homeX;
        r->presence.y = m_startY;
        r->presence.z = m_startZ + rule->homeZ;
        r->presence.life = r->presence.maxLife = rules::MaxLife(c.type, c.level);
        r->presence.mana = r->presence.maxMana = rules::MaxMana(c.type, c.level);
        // It stands at home already, so its first walk goes to waypoint 1.
        r->next = rule->round.empty() ? 0 : 1;
        r->nextAct = now + std::chrono::milliseconds(rules::kResidentRestMs);
        // Their lines come spread out, not all at once.
        r->nextSay = now + std::chrono::milliseconds(rules::kResidentSayMs / 3 * long(1 + m_residents.size()));
        r->ears = std::make_unique<Listener>(*this, *r);
        if (!m_hub.JoinResident(r->presence, r->ears.get())) continue;
        ShareGuild(m_hub, m_store, c.id);
        // The id a client's hover and menus name the resident by.
        Log("the resident %s is character %d", c.name.c_str(), int(c.id));
        // Who joins parties looks for one.
        if (rule->joinsParties) m_hub.RegisterMatching(c.id, rules::kResidentMatchingText);
        m_residents.push_back(std::move(r));
    }
    m_thread = std::thread([this] { Run(); });
    return m_residents.size();
}

void Residents::Wake() {
    // The flag is set under the lock, so a wake that comes while the turns still run is found by
    // the next wait and not lost.
    std::lock_guard<std::mutex> hold(m_wakeLock);
    m_woken = true;
    m_wakeUp.notify_all();
}

// May run twice, as when the destructor follows a direct call: the second finds no thread to join
// and an empty list.
void Residents::Stop() {
    m_stop = true;
    Wake();
    if (m_thread.joinable()) m_thread.join();
    for (auto& r : m_residents) {
        m_hub.Leave(r->presence.id);
        m_store.Release(r->presence.id);
    }
    m_residents.clear();
}

bool Residents::JoinsParty(int32_t residentId) {
    for (const auto& r : m_residents)
        if (r->presence.id == residentId) return r->rule->joinsParties;
    return false;
}

void Residents::Run() {
    while (!m_stop) {
        const Clock::time_point now = Clock::now();
        Clock::time_point due = now + std::chrono::hours(1);  // a bound, not a poll: none has nothing due
        // The turns run without m_wakeLock, because they call the hub, and the hub's calls to a
        // listener take that lock in Wake.
        for (auto& r : m_residents) due = std::min(due, Turn(*r, now));
        // Asleep until the next walk, line or answer, or an answer noted meanwhile.
        std::unique_lock<std::mutex> hold(m_wakeLock);
        m_wakeUp.wait_until(hold, due, [this] { return m_woken || m_stop; });
        m_woken = false;
    }
}

Residents::Clock::time_point Residents::Turn(Resident& r, Clock::time_point now) {
    const rules::ResidentRule& rule = *r.rule;
    // Answers that are due, given outside the resident's own lock (the hub calls its ears under its lock).
    std::vector<Resident::Answer> due;
    {
        std::lock_guard<std::mutex> hold(r.lock);
        while (!r.answers.empty() && r.answers.front().due <= now) {
            due.push_back(r.answers.front());
            r.answers.pop_front();
        }
    }
    for (const Resident::Answer& a : due) {
        const std::string line = Fill(rule.whisperReply, a.toName);
        const uint8_t noLinks[3] = {0, 0, 0};
        const uint8_t result = a.talk ? m_hub.TalkLine(r.presence.id, a.toId, line)
                                      : m_hub.Whisper(r.presence.id, a.toName, line, noLinks, {});
        // A refused answer is only logged; it has left the queue and is not tried again.
        Log("%s answers %s%s", rule.name, a.toName.c_str(), result ? ": gone" : "");
    }
    Clock::time_point next = Clock::time_point::max();
    {
        std::lock_guard<std::mutex> hold(r.lock);
        // An answer noted after this look is not missed, since its Wake cuts the coming sleep
        // short.
        if (!r.answers.empty()) next = r.answers.front().due;
    }
    if (now >= r.nextSay && !rule.says.empty()) {
        r.nextSay = now + std::chrono::milliseconds(rules::kResidentSayMs);
        const uint8_t noLinks[3] = {0, 0, 0};
        std::string why;
        m_hub.Say(r.presence.id, rule.sayType, rule.says[r.said++ % rule.says.size()], noLinks, {}, why);
    }
    if (!rule.says.empty()) next = std::min(next, r.nextSay);
    // Without a round it never walks, so nextAct must not count towards the next due time.
    if (rule.round.empty()) return next;
    if (now < r.nextAct) return std::min(next, r.nextAct);
    // The next waypoint of its round: a walk there, then a rest.
    const float wx = r.next == 0 ? rule.homeX : rule.round[r.next - 1].first;
    const float wz = r.next == 0 ? rule.homeZ : rule.round[r.next - 1].second;
    const float toX = m_startX + wx, toZ = m_startZ + wz;
    const float distance = std::hypot(toX - r.presence.x, toZ - r.presence.z);
    m_hub.Walk(r.presence.id, kWalkState, toX, m_startY, toZ);
    // The place jumps to the goal as the walk begins. The next leg is measured from there, which
    // holds because nextAct lets the walk finish first.
    r.presence.x = toX, r.presence.z = toZ;
    // With two waypoints the order is 1, 2, 0 (home), then 1 again.
    r.next = (r.next + 1) % (rule.round.size() + 1);
    // Walking time plus rest: were the speed 200, a leg of 500 would take 2500 ms before the rest
    // begins.
    r.nextAct = now + std::chrono::milliseconds(int(distance / rules::kResidentSpeed * 1000) + rules::kResidentRestMs);
    return std::min(next, r.nextAct);
}

}  // namespace demo
