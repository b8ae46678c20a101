/*
 * Runs scripted tests against the live client: a unit reads its arguments from command tokens,
 * acts in Start, and is then driven by ticks and network messages. The item test hands both to a
 * state machine whose enter steps send requests and whose message handlers wait for the matching
 * opcode before moving on. The all-items test keeps a queue of item types and runs one inner item
 * test at a time, forwarding messages and ticks to it. The dungeon test works in Start and Stop
 * alone, sharing the saved position between them.
 */
#include "devtools/TestUnits.h"

#include "Actor/SceneGraph.h"
#include "EntityManager/ClientWorld.h"
#include "EntityObject/PlayerEntity.h"
#include "Network/Disposer.h"
#include "Network/GmCommandMessages.h"
#include "app/base/BugReport.h"
#include "devtools/DevCommandManager.h"
#include "item/ItemRequestBlock.h"
#include "item/ItemScriptManager.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace nft {

namespace {

// True only when a disposer exists and SendProtocol returns 0. The block's length is not passed,
// so the caller must size the buffer for the opcode.
bool Send(uint32_t opcode, const void* block) {
    CDisposer* core = CDisposer::GetInstance();
    return core && core->SendProtocol(opcode, block, g_NullNuvorID2) == 0;
}

bool IsNet(const TestMessage& message, uint32_t protocol) {
    return message.kind == "net" && message.protocol == protocol;
}

// Moves the local player and gives it the same point as its walk target.
void PlacePlayer(const Vector3& at) {
    if (!g_pPlayerEntity) return;
    if (g_pSceneGraph) g_pSceneGraph->SetEntityPosition(g_pPlayerEntity, at.x, at.y, at.z);
    else g_pPlayerEntity->SetPosition(at.x, at.y, at.z);
    g_pPlayerEntity->SetMoveTarget(at.x, at.y, at.z, 0, 1);
}

}  // namespace

// ---- item test ----

void TestItemHsm::Setup() {
    // The ids given here are what Transition and GetNumber work with. A run goes 1, 3, 4: no
    // transition leads to kWearing.
    Attach(new TestItemAcquiringState, kAcquiring);
    Attach(new TestItemWearingState, kWearing);
    Attach(new TestItemDroppingState, kDropping);
    Attach(new TestStateDummy("TestItemFinishedState"), kFinished);
}

// The item text is the fourth token, so "nft start testitem 123" has just enough tokens and stores
// "123".
bool TestItem::Parse(const Tokens& tokens) {
    if (tokens.size() < 4) return false;
    params.Set("item", TestParam<String>(tokens[3]));
    return true;
}

bool TestItem::Start() {
    // Init ties the machine to this unit before the first transition, because the acquiring
    // state's OnEnter reads the item from the unit's params.
    m_machine.Init(this);
    m_machine.Transition(TestItemHsm::kAcquiring);
    return true;
}

void TestItem::Tick() {
    m_machine.Tick();
    const TestState* current = m_machine.GetCurrent();
    finished = current && current->GetNumber() == TestItemHsm::kFinished;
}

void TestItemAcquiringState::OnEnter() {
    String item;
    Unit()->params.Get("item", item);
    const std::string name = CommandArguments::Spaced(item.Str());
    // Zero-filled, so a short name is followed by zeros: a 40-character name copies 28 bytes and
    // leaves bytes 28 to 164 at 0.
    uint8_t block[TestItem::kRequestSize] = {};
    // The name field takes the first characters only; the count (last four bytes) stays 0.
    std::memcpy(block, name.data(), std::min(name.size(), TestItem::kNameLength));
    Send(kGmMakeItemOpcode, block);
}

TestState* TestItemAcquiringState::OnMessage(const TestMessage& message) {
    // The report of the request's own send reaches the root: this waits for the server's reply.
    if (IsNet(message, kGmMakeItemOpcode)) GetMachine()->Transition(TestItemHsm::kDropping);
    return nullptr;
}

void TestItemDroppingState::OnEnter() {
    NuvorItemSlotManager* slots = g_pPlayerEntity ? g_pPlayerEntity->GetItemSlotManager() : nullptr;
    // Highest inventory and slot first; inventory 0 and slot 0 are never taken.
    const auto drop = [slots] {
        // Without a player or slot manager the count is 0, the loop is skipped and the lambda
        // returns false.
        for (int inven = slots ? slots->GetInventoryCount() : 0; inven >= 1; --inven)
            for (int slot = slots->GetSlotCount(inven); slot >= 1; --slot)
                if (NuvorItemBase* item = slots->GetSlotItem(inven, slot)) {
                    ItemRequestBlock block;
                    block.U32(item->GetId().type).U32(item->GetId().id).U8(inven).U8(slot).U8(1);
                    Send(TestItem::kDropOpcode, block.Data());
                    return true;
                }
        return false;
    };
    if (drop()) {
        TestManager::Log("TestItemDroppingState> Dropped");
        return;
    }
    TestManager::Log("TestItemDroppingState> Failed to drop");
    // Asked inside the enter step: the end state is entered, but this one stays current.
    GetMachine()->Transition(TestItemHsm::kFinished);
}

TestState* TestItemDroppingState::OnMessage(const TestMessage& message) {
    if (IsNet(message, TestItem::kDropOpcode)) GetMachine()->Transition(TestItemHsm::kFinished);
    return nullptr;
}

// ---- every item ----

bool TestAllItem::Start() {
    // With no script manager the queue stays empty, and StartNext marks the run finished at once.
    if (CItemScriptManager* scripts = GetItemScriptManager())
        for (const auto& entry : scripts->GetScripts()) m_pending.push_back(uint32_t(entry.first));
    StartNext();
    return true;
}

void TestAllItem::StartNext() {
    if (m_pending.empty()) {
        finished = true;
        return;
    }
    const std::string type = std::to_string(m_pending.front());
    auto test = std::make_unique<TestItem>();
    // The tokens mimic a typed command, so Parse finds the type at index 3.
    if (test->Parse({"nft", "start", "testitem", type}) && test->Start()) {
        m_pending.pop_front();
        m_current = std::move(test);
        TestManager::Log("TestAllItem> Start TestItem on %s", type.c_str());
        return;
    }
    TestManager::Log("TestAllItem> Failed to start TestItem on %s", type.c_str());
}

void TestAllItem::StopCurrent() {
    // Makes a repeated call harmless, since both Tick and Stop come here.
    if (!m_current) return;
    m_current->Stop();
    m_current.reset();
    TestManager::Log("TestAllItem> Stop TestItem");
}

void TestAllItem::OnMessage(const TestMessage& message) {
    if (m_current) m_current->OnMessage(message);
}

void TestAllItem::Tick() {
    if (!m_current) {
        finished = true;
        return;
    }
    if (!m_current->finished) {
        m_current->Tick();
        return;
    }
    // An inner test that finishes in one tick is replaced in the next one.
    StopCurrent();
    StartNext();
}

void TestAllItem::Stop() { StopCurrent(); }

// ---- dungeon ----

bool TestIndun::Parse(const Tokens& tokens) {
    if (tokens.size() < 4) {
        TestManager::Log("TestIndun::parse> Indun level must be provided");
        return false;
    }
    // Kept for Level() only; Start enters kMapName whatever this text says.
    m_level = tokens[3].Str();
    return true;
}

bool TestIndun::Start() {
    // Must come before PlacePlayer, which overwrites the position Stop returns to.
    if (g_pPlayerEntity) m_saved = g_pPlayerEntity->position;
    if (g_pClientWorld) g_pClientWorld->EnterInstanceZone(kMapName);
    PlacePlayer(Vector3(kX, kY, kZ));
    return true;
}

void TestIndun::Stop() {
    PlacePlayer(m_saved);
    if (g_pClientWorld) {
        g_pClientWorld->LeaveInstanceZone();
        g_pClientWorld->EnterAt(m_saved.x, m_saved.y, m_saved.z, 0);
    }
}

// ---- bug report ----

bool TestBugReport::Start() {
    SendBugReport(0, "TestBugReport", "testing report");
    return true;
}

}  // namespace nft
