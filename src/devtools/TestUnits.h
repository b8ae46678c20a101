#pragma once
// The scripted test units: "testitem" has an item made for the local player (0x1B09) and drops one
// from the bags (0x1502); "testallitem" runs that for every item type in turn; "testindun" takes
// the player into the instance map "indun0" and back; "testbugreport" sends one bug report.
#include "EntityObject/NetEntity2.h"
#include "devtools/TestHsm.h"
#include "devtools/TestManager.h"
#include "Network/ItemMessages.h"

#include <cstdint>
#include <deque>
#include <memory>

namespace nft {

class TestItemHsm : public TestHsm {
public:
    enum State : uint32_t { kAcquiring = 1, kWearing = 2, kDropping = 3, kFinished = 4 };
    void Setup() override;
};

class TestItem : public TestUnit {
public:
    // The item-creation request: the name field and how much of the item text goes into it.
    static constexpr size_t kRequestSize = 165, kNameField = 161, kNameLength = 28;
    static constexpr uint32_t kDropOpcode = RCM_ITEM_DROP;

    TestUnit* Clone() const override { return new TestItem; }
    // "nft start testitem <item>": the item text (underscores for spaces).
    bool Parse(const Tokens& tokens) override;
    bool Start() override;
    void OnMessage(const TestMessage& message) override { m_machine.Dispatch(message); }
    void Tick() override;
    void Stop() override { m_machine.Clear(); }
    TestItemHsm& Machine() { return m_machine; }

private:
    TestItemHsm m_machine;
};

class TestItemAcquiringState : public TestState {
public:
    void OnEnter() override;
    TestState* OnMessage(const TestMessage& message) override;
};

// No behaviour; nothing moves to it.
class TestItemWearingState : public TestState {};

class TestItemDroppingState : public TestState {
public:
    void OnEnter() override;
    TestState* OnMessage(const TestMessage& message) override;
};

class TestAllItem : public TestUnit {
public:
    TestUnit* Clone() const override { return new TestAllItem; }
    bool Parse(const Tokens&) override { return true; }
    bool Start() override;
    void OnMessage(const TestMessage& message) override;
    void Tick() override;
    void Stop() override;
    const std::deque<uint32_t>& Pending() const { return m_pending; }

private:
    void StartNext();
    void StopCurrent();

    std::unique_ptr<TestItem> m_current;
    std::deque<uint32_t> m_pending;
};

class TestIndun : public TestUnit {
public:
    static constexpr const char* kMapName = "indun0";
    static constexpr float kX = 500.0f, kY = 3000.0f, kZ = 500.0f;

    TestUnit* Clone() const override { return new TestIndun; }
    bool Parse(const Tokens& tokens) override;
    bool Start() override;
    void Stop() override;
    const std::string& Level() const { return m_level; }

private:
    std::string m_level;
    // The player's own position before the dungeon.
    Vector3 m_saved;
};

class TestBugReport : public TestUnit {
public:
    TestUnit* Clone() const override { return new TestBugReport; }
    bool Parse(const Tokens&) override { return true; }
    bool Start() override;
};

}  // namespace nft
