// The skill windows' item workflows against a game-server double: the race window's reinforce
// checks and their codes before anything is reserved, the question, the 3-second bar and the
// 12-byte requests, the answers that raise the stage or keep the expiry, the return that takes a
// level back, a refused send that releases the item, the expiry warning and the icons; the erase
// window's request and answer; the portal window's destinations and the warp request.
#include "Actor/SceneGraph.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/UIMgr.h"
#include "Interface3/Chat/ChatWindows.h"
#include "Guild/GuildDataManager.h"
#include "Interface3/MainInterface/UIChildDlg.h"
#include "Interface3/MainInterface/UICoolingTimeImage.h"
#include "Interface3/Chat/UIPartyMatchingMgr.h"
#include "Interface3/UISkill/UIEraseAbility.h"
#include "Interface3/UISkill/UIPortalWarp.h"
#include "Interface3/UISkill/UISkillBase.h"
#include "Interface3/UISkill/UISkillCommon.h"
#include "Network/Disposer.h"
#include "Network/NetLocker.h"
#include "Network/ProtocolRegistration.h"
#include "Network/SkillMessages.h"
#include "Skill/PartyMgr.h"
#include "Skill/SkillData.h"
#include "Skill/SkillSlotManager.h"
#include "Skill/SkillTree.h"
#include "app/state/ContentsManager.h"
#include "app/state/ServerTime.h"
#include "item/ItemAttributes.h"
#include "item/ItemScript.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemSlotManager.h"
#include "support/ChatKit.h"
#include "support/ClientLink.h"
#include "support/ClientProcess.h"
#include "support/EntityKit.h"
#include "support/GameServerDouble.h"
#include "support/LeBytes.h"
#include "support/ProtocolDispatch.h"
#include "support/SentRequests.h"
#include "support/SkillKit.h"
#include "support/TestKit.h"
#include "support/UiKit.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kPlayerType = 0x30105;  // a human of the first class (tree class 1)
constexpr uint16_t kBash = 129;             // a reinforceable knight skill
constexpr uint16_t kHeroic = 139;           // a knight skill no reinforce button takes

class SkillItemWindows : public ::testing::Test {
protected:
    void SetUp() override {
        // The process's server clock: other suites' windows run it on.
        g_ServerTime.Clear();
        ASSERT_TRUE(kit::WriteWindowLayouts(root));
        w.Skill(kBash, 8, "Bash").Skill(kHeroic, 8, "Heroic").TreeRecord(1, kBash, 0).TreeRecord(1, kHeroic, 0);
        w.Skill(4133, 16, "Erase").Skill(4152, 16, "Erase more").Skill(4115, 16, "Warp");
        ASSERT_TRUE(w.Load(root));
        contents.SetServiceTag(ServiceTagTable[TAG_1_0_0_0]);
        contents.RegisterContent(159, 1, TAG_1_0_0_0, -1);
        for (auto registrar : ProtocolRegistrars()) registrar(core);
        world.AddTemplate(kPlayerType);
        local = static_cast<CPlayer*>(kit::EntityBuilder(3, kPlayerType & 0xFFFF, 1).At(0, 0, 0).Insert(world.Scene()));
        g_pSceneGraph = &world.Scene();
        g_pPlayerEntity = local;
        local->GetItemSlotManager()->SetOwner(local);
        ASSERT_TRUE(kit::ConnectToDouble(core, server));
        ui.RecreateSkillWindow(kPlayerType);
        window = dynamic_cast<CUISkillBase*>(ui.FindWindowById(CUISkillBase::kWindowId));
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override {
        g_pPlayerEntity = nullptr;
        g_ServerTime.Clear();
        ClearSkillTables();
        ClearSkillTrees();
    }
    SkillSlotEntry* Learn(uint16_t kind, uint8_t level = 0, uint8_t stage = 0) {
        local->GetSkillSlots().OnLearnResult(0, kind, level, 0, 0);
        SkillSlotEntry* slot = local->GetSkillSlots().GetSkill(kind);
        if (slot) slot->bonusLevel = stage;
        return slot;
    }
    NuvorItem* Give(int kind, int slot, int step = 0, uint32_t id = 0, int stack = 1) {
        auto script = std::make_unique<CItemScript>();
        script->attributes.Set(IAT_ITEM_TYPE, kind);
        script->attributes.Set(CUISkillBase::kStepAttribute, step);
        script->displayName = "scroll " + std::to_string(kind);
        auto* item = new NuvorItem(NuvorID2(0x2C0000u + uint32_t(kind), id ? id : 500u + uint32_t(slot)), script.get());
        scripts.push_back(std::move(script));
        item->SetCurStack(stack, nullptr);
        EXPECT_TRUE(local->GetItemSlotManager()->SetItem(1, slot, item, nullptr));
        return item;
    }
    std::vector<std::string> Lines() {
        std::vector<std::string> out;
        const auto& history = chat.History();
        for (size_t i = seen; i < history.size(); ++i) out.push_back(history[i].text);
        seen = history.size();
        return out;
    }
    int Dispatch(uint32_t opcode, const std::vector<uint8_t>& body) {
        return kit::DispatchBody(core, opcode, body);
    }
    // OK in the open question, then the bar runs its 3 seconds.
    void ConfirmAndWait(CUIChildDlg* dialog) {
        ASSERT_NE(dialog, nullptr);
        dialog->result = 1;
        window->Update(0.01f);
        ASSERT_NE(window->GetGauge(), nullptr);
        EXPECT_TRUE(window->GetGauge()->IsActive());
        clock.AdvanceSeconds(2.9);
        window->Update(2.9f);
        core.FlushSend();
        kit::Eventually([] { return false; }, 100);
        EXPECT_TRUE(server.Received().empty());
        clock.AdvanceSeconds(0.2);
        window->Update(0.2f);
        EXPECT_FALSE(window->GetGauge()->IsActive());
    }
    CUISkillCommon& Knight() { return *window->GetTree(0); }

    std::vector<std::unique_ptr<CItemScript>> scripts;
    kit::SkillTableWriter w;
    kit::TempDataRoot root;
    kit::TextInputRig rig;  // the matching window makes its text inputs
    kit::ScriptedClock clock;
    kit::ChatTexts texts{622, 9070, 4201, 9074, 9075, 9049, 9040, 619, 620, 80004, 9041, 80000, 80001, 80002, 80003, 9042, 4338, 4339, 4334, 4340, 4343, 9048};
    CChatWindows chat;
    size_t seen = 0;
    CContentsManager contents;
    CProtocolDataPool pool{64, 16};
    CDisposer core{0, 20000};
    NetLocker locker;
    CUIMgr ui{false};
    GuildDataManager guild;
    kit::EntityWorld world;
    kit::GameServerDouble server;
    kit::CursorState cursor;
    CPlayer* local = nullptr;
    CUISkillBase* window = nullptr;
};

TEST_F(SkillItemWindows, ChecksRefuseBeforeAnythingIsReserved) {
    EXPECT_EQ(window->CheckReinforce(0, 1, 0), -58);
    EXPECT_TRUE(Lines().empty());  // -58 is silent
    EXPECT_EQ(window->CheckReinforce(kBash, 1, 0), -62);
    SkillSlotEntry* bash = Learn(kBash);
    Give(52, 0, 2);
    EXPECT_EQ(window->CheckReinforce(kBash, 1, 0), 4);  // step two at stage 0
    bash->bonusLevel = 2;
    EXPECT_EQ(window->CheckReinforce(kBash, 1, 0), 5);
    Give(52, 1, 0);
    EXPECT_EQ(window->CheckReinforce(kBash, 1, 1), -61);  // step one past stage 0
    bash->bonusLevel = 0;
    EXPECT_EQ(window->CheckReinforce(kBash, 1, 1), 0);
    EXPECT_EQ(Lines().size(), 4u);
    // A skill no reinforce button takes: -60 after the check.
    Learn(kHeroic);
    EXPECT_FALSE(Knight().DropReinforceItem(kHeroic, 1, 1));
    EXPECT_EQ(window->GetReinforceItem(), nullptr);
    // A pending step one refuses a second drop with 9049.
    EXPECT_FALSE(Knight().DropReinforceItem(kBash, 1, 1));
    EXPECT_EQ(window->GetReinforceSkill1(), kBash);
    EXPECT_EQ(window->CheckReinforce(kBash, 1, 1), -46);
}

TEST_F(SkillItemWindows, StepOneSendsAfterTheBarAndRaisesTheStage) {
    SkillSlotEntry* bash = Learn(kBash);
    NuvorItem* item = Give(52, 3, 0, 0x77);
    EXPECT_FALSE(Knight().DropReinforceItem(kBash, 1, 3));
    EXPECT_TRUE(item->inUse);
    ConfirmAndWait(window->GetReinforceConfirm());
    auto frames = kit::TakeSentFrames(core, server, 1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, kSkillReinforceOpcode);
    EXPECT_EQ(frames[0].body, (std::vector<uint8_t>{0x34, 0x00, 0x2C, 0x00, 0x77, 0, 0, 0, 1, 3, 0x81, 0x00}));
    EXPECT_TRUE(locker.IsLocked(int32_t(kSkillReinforceOpcode)));
    EXPECT_TRUE(window->IsRequestInFlight());
    // The answer: success, the item used up.
    Dispatch(kSkillReinforceOpcode, kit::BodyOf(kit::LeBytes().I32(0).U8(1).U32(0x2C0034).U32(0x77).U8(0)));
    EXPECT_EQ(bash->bonusLevel, 1);
    EXPECT_FALSE(locker.IsLocked(int32_t(kSkillReinforceOpcode)));
    EXPECT_EQ(local->GetItemSlotManager()->GetItem(1, 3), nullptr);
    EXPECT_EQ(window->GetReinforceSkill1(), 0);
    EXPECT_FALSE(window->IsRequestInFlight());
}

TEST_F(SkillItemWindows, StepTwoKeepsTheExpiryOfAFailureAndWarnsADayAhead) {
    SkillSlotEntry* bash = Learn(kBash, 0, 1);
    Give(52, 4, 2, 0x78);
    EXPECT_FALSE(Knight().DropReinforceItem(kBash, 1, 4));
    EXPECT_EQ(window->GetReinforceSkill2(), kBash) << ::testing::PrintToString(Lines());
    ConfirmAndWait(window->GetReinforceConfirm());
    auto frames = kit::TakeSentFrames(core, server, 1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, kSkillReinforce2Opcode);
    EXPECT_EQ(frames[0].body, (std::vector<uint8_t>{0x34, 0x00, 0x2C, 0x00, 0x78, 0, 0, 0, 1, 4, 0x81, 0x00}));
    Dispatch(kSkillReinforce2Opcode, kit::BodyOf(kit::LeBytes().I32(0).U8(0).U32(0x2C0034).U32(0x78).U8(1).I32(86400)));
    EXPECT_EQ(bash->bonusLevel, 1);
    EXPECT_EQ(int32_t(bash->extraWord), 86400);
    // The server clock stands at 0 here: an expiry 86400 s ahead warns, one a second later not.
    EXPECT_TRUE(window->HasSkillNearExpiry());
    bash->extraWord = 86401;
    EXPECT_FALSE(window->HasSkillNearExpiry());

    // The server time message announces such a skill (text 622) while switch 134 is on.
    contents.RegisterContent(134, 1, TAG_1_0_0_0, -1);
    kit::LeBytes time;
    for (int32_t field : {0, 0, 12, 16, 11, 126, 3, 349, 0}) time.I32(field);
    Dispatch(0x1A23, kit::BodyOf(time));
    const int64_t now = g_ServerTime.Now();
    ASSERT_GT(now, 86400);
    Lines();
    bash->extraWord = uint32_t(now + 86400);
    Dispatch(0x1A23, kit::BodyOf(time));
    EXPECT_EQ(Lines(), std::vector<std::string>{"T622"});
    bash->extraWord = uint32_t(now + 86401);
    Dispatch(0x1A23, kit::BodyOf(time));
    EXPECT_TRUE(Lines().empty());
}

TEST_F(SkillItemWindows, AFailedStepOneKeepsTheStageAndRefusalsShowOnlyTheirCode) {
    SkillSlotEntry* bash = Learn(kBash);
    Give(52, 3, 0, 0x77);
    EXPECT_FALSE(Knight().DropReinforceItem(kBash, 1, 3));
    ConfirmAndWait(window->GetReinforceConfirm());
    ASSERT_EQ(kit::TakeSentFrames(core, server, 1).size(), 1u);
    Lines();
    // Failure: the stage stays, -54 (80002) is shown, the item is used up and the lock goes.
    Dispatch(kSkillReinforceOpcode, kit::BodyOf(kit::LeBytes().I32(0).U8(0).U32(0x2C0034).U32(0x77).U8(0)));
    EXPECT_EQ(bash->bonusLevel, 0);
    EXPECT_EQ(Lines(), std::vector<std::string>{"T80002"});
    EXPECT_EQ(local->GetItemSlotManager()->GetItem(1, 3), nullptr);
    EXPECT_FALSE(locker.IsLocked(int32_t(kSkillReinforceOpcode)));
    EXPECT_FALSE(window->IsRequestInFlight());
    EXPECT_EQ(window->GetReinforceSkill1(), 0);

    // Refusals of either step: only the code's text; stage and expiry stay, the item is kept and
    // the window takes the next item.
    struct Case {
        uint16_t opcode;
        int stage, step, slot;
        uint32_t id;
        int32_t code;
        const char* text;
    };
    const Case cases[] = {{kSkillReinforceOpcode, 0, 0, 4, 0x7A, 4, "T619"},
                          {kSkillReinforce2Opcode, 1, 2, 5, 0x7B, 5, "T620"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opcode);
        bash->bonusLevel = uint8_t(c.stage);
        bash->extraWord = 1234;
        NuvorItem* item = Give(52, c.slot, c.step, c.id);
        EXPECT_FALSE(Knight().DropReinforceItem(kBash, 1, c.slot));
        ConfirmAndWait(window->GetReinforceConfirm());
        ASSERT_EQ(kit::TakeSentFrames(core, server, 1).size(), 1u);
        EXPECT_TRUE(locker.IsLocked(int32_t(c.opcode)));
        Lines();
        kit::LeBytes answer;
        answer.I32(c.code).U8(1).U32(0x2C0034).U32(c.id).U8(1);
        if (c.opcode == kSkillReinforce2Opcode) answer.I32(99999);
        Dispatch(c.opcode, kit::BodyOf(answer));
        EXPECT_EQ(Lines(), std::vector<std::string>{c.text});
        EXPECT_EQ(bash->bonusLevel, c.stage);
        EXPECT_EQ(bash->extraWord, 1234u);
        EXPECT_EQ(local->GetItemSlotManager()->GetItem(1, c.slot), item);
        EXPECT_FALSE(item->inUse);
        EXPECT_FALSE(locker.IsLocked(int32_t(c.opcode)));
        EXPECT_FALSE(window->IsRequestInFlight());
        EXPECT_EQ(window->GetReinforceItem(), nullptr);
    }
}

TEST_F(SkillItemWindows, CancelReleasesAndARefusedSendUnlocks) {
    Learn(kBash);
    NuvorItem* item = Give(52, 5);
    EXPECT_FALSE(Knight().DropReinforceItem(kBash, 1, 5));
    window->GetReinforceConfirm()->result = 2;
    window->Update(0.01f);
    EXPECT_EQ(window->GetReinforceConfirm(), nullptr);
    EXPECT_FALSE(item->inUse);
    EXPECT_EQ(window->GetReinforceItem(), nullptr);
    EXPECT_EQ(local->GetItemSlotManager()->GetSkillReservation(), nullptr);
    // A send that fails leaves nothing locked and the item free.
    EXPECT_FALSE(Knight().DropReinforceItem(kBash, 1, 5));
    core.ReplaceLink(0);  // a link without a connection refuses the send
    ConfirmAndWait(window->GetReinforceConfirm());
    EXPECT_FALSE(locker.IsLocked(int32_t(kSkillReinforceOpcode)));
    EXPECT_FALSE(item->inUse);
    EXPECT_EQ(window->GetReinforceItem(), nullptr);
}

TEST_F(SkillItemWindows, AReturnTakesOneLevelBack) {
    Learn(kBash, 2);
    NuvorItem* item = Give(131, 6, 0, 0x79);
    window->BeginReturn(kBash, 1, 6);
    ASSERT_NE(window->GetReturnConfirm(), nullptr);
    EXPECT_TRUE(item->inUse);
    ConfirmAndWait(window->GetReturnConfirm());
    auto frames = kit::TakeSentFrames(core, server, 1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, kSkillReturnOpcode);
    EXPECT_EQ(frames[0].body, (std::vector<uint8_t>{0x83, 0x00, 0x2C, 0x00, 0x79, 0, 0, 0, 1, 6, 0x81, 0x00}));
    Lines();
    Dispatch(kSkillReturnOpcode, kit::BodyOf(kit::LeBytes().U8(0).U8(1).U32(0x2C0083).U32(0x79).U8(0)));
    EXPECT_EQ(local->GetSkillSlots().GetSkill(kBash)->level, 1);
    const auto lines = Lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "T4338"), lines.end());
    // While a return waits, another return item gives 4343.
    Give(131, 7);
    window->BeginReturn(kBash, 1, 7);
    window->BeginReturn(kBash, 1, 7);
    EXPECT_EQ(Lines().back(), "T4343");
}

TEST_F(SkillItemWindows, TreeIconsPickLearnedSkillsAndTheWarpSkillTogglesItsWindow) {
    CUIBase* warp = new CUIPortalWarp(&ui);
    ui.AddWindow(warp);
    CUISkillCommon& knight = Knight();
    const CUIControlBase* icon = knight.IconButtons()[6];  // 129's row
    ASSERT_EQ(knight.GetSlotSkill(6), kBash);
    cursor.MoveTo(icon->GetX() + 4, icon->GetY() + 4);
    EXPECT_TRUE(knight.OnLButtonDown());
    EXPECT_EQ(cursor.Mouse().GetPickedSkill(), nullptr);  // not learned: nothing picked
    knight.OnLButtonUp();
    SkillSlotEntry* bash = Learn(kBash);
    EXPECT_TRUE(knight.OnLButtonDown());
    EXPECT_EQ(cursor.Mouse().GetPickedSkill(), bash);
    cursor.Mouse().Clear();
    // The dark elf mage tree's last row is the warp skill: its click toggles window 180 (the
    // destination list stays open, empty, without the party matching window).
    Learn(4115);
    ui.RecreateSkillWindow(0x3202C);
    auto* mage = dynamic_cast<CUISkillBase*>(ui.FindWindowById(CUISkillBase::kWindowId))->GetTree(0);
    ASSERT_EQ(mage->GetSlotSkill(18), 4115);
    const CUIControlBase* warpIcon = mage->IconButtons()[18];
    cursor.MoveTo(warpIcon->GetX() + 4, warpIcon->GetY() + 4);
    EXPECT_TRUE(mage->OnLButtonDown());
    cursor.Mouse().Clear();
    EXPECT_TRUE(mage->OnLButtonUp());
    EXPECT_TRUE(ui.IsWindowOpen(CUIPortalWarp::kWindowId));
    EXPECT_TRUE(mage->OnLButtonDown());
    cursor.Mouse().Clear();
    EXPECT_TRUE(mage->OnLButtonUp());
    EXPECT_FALSE(ui.IsWindowOpen(CUIPortalWarp::kWindowId));
}

TEST_F(SkillItemWindows, TheEraseWindowSendsItsRequestAndAppliesTheAnswer) {
    auto* erase = new CUIEraseAbility(&ui);
    ui.AddWindow(erase);
    auto affect = [](uint16_t kind) {
        AffectSkillRecord record;
        record.SetKind(kind);
        record.SetDuration(60000);
        return record;
    };
    // Without the erase skill the window closes at once and ends the affect (0x1609).
    local->GetSkillSlots().ApplyAffectSkill(affect(4133));
    auto frames = kit::TakeSentFrames(core, server, 1);
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames.back().opcode, kSkillAffectEndOpcode);
    EXPECT_EQ(frames.back().body, (std::vector<uint8_t>{0x25, 0x10}));
    ui.CloseWindow(CUIEraseAbility::kWindowId);

    // The skill at its first level: the second mode stays off.
    Learn(4133);
    ui.OpenWindow(CUIEraseAbility::kWindowId, 0);
    ASSERT_TRUE(erase->IsActive());
    EXPECT_FALSE(erase->GetControl(CUIEraseAbility::kModeBox2)->IsEnabled());
    // A wrong item is refused; an item at inventory 0 is not taken; the erase item is.
    const CUIControlBase* slot = erase->GetControl(CUIEraseAbility::kItemSlot);
    cursor.MoveTo(slot->GetX() + 2, slot->GetY() + 2);
    cursor.Mouse().SetPickedItem(Give(52, 9));
    EXPECT_FALSE(erase->OnLButtonUp());
    EXPECT_EQ(erase->GetItem(), nullptr);
    NuvorItem* item = Give(115, 10, 0, 0x90);
    cursor.Mouse().SetPickedItem(item);
    erase->OnLButtonUp();
    EXPECT_EQ(erase->GetItem(), item);
    EXPECT_TRUE(item->inUse);
    // No mode: text 9075 and the window closes; with mode 1 the 13 bytes leave.
    Lines();
    erase->SendErase();
    EXPECT_EQ(Lines(), (std::vector<std::string>{"T9075"}));
    ui.OpenWindow(CUIEraseAbility::kWindowId, 0);
    cursor.Mouse().SetPickedItem(item);
    erase->OnLButtonUp();
    auto* first = static_cast<CUIControlCheckBox*>(erase->GetControl(CUIEraseAbility::kModeBox1));
    first->SetCheck(true);
    erase->OnModeBoxClicked(CUIEraseAbility::kModeBox1);
    core.FlushSend();
    kit::Eventually([] { return false; }, 200);
    server.ClearReceived();
    erase->SendErase();
    // The request, then the close ends the affect still on the player.
    frames = kit::TakeSentFrames(core, server, 2);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].opcode, kSkillUseExOpcode);
    EXPECT_EQ(frames[0].body, (std::vector<uint8_t>{0x25, 0x10, 0x73, 0x00, 0x2C, 0x00, 0x90, 0, 0, 0, 1, 10, 1}));
    EXPECT_EQ(frames[1].opcode, kSkillAffectEndOpcode);
    // The answer: status words and skill points applied.
    kit::LeBytes answer;
    answer.U8(0).U8(1);
    for (uint32_t i = 0; i < 44; ++i) answer.U32(100 + i);
    answer.U16(33).Zeros(2);
    local->GetStatus()->skillPoints = 4;
    ASSERT_EQ(answer.Str().size(), 182u);
    Dispatch(kSkillEraseOpcode, kit::BodyOf(answer));
    EXPECT_EQ(local->GetStatus()->skillPoints, 33);
    EXPECT_EQ(local->GetSkillSlots().GetSkill(kBash), nullptr);
    // With the last erase affect gone the next update closes the window.
    ui.OpenWindow(CUIEraseAbility::kWindowId, 0);
    local->GetSkillSlots().RemoveAffectSkill(affect(4133));
    erase->Update(0.1f);
    ui.ProcessPendingClose();
    EXPECT_FALSE(ui.IsWindowOpen(CUIEraseAbility::kWindowId));
}

TEST_F(SkillItemWindows, PortalDestinationsFollowScrollTypesAndThePartySize) {
    auto* warp = new CUIPortalWarp(&ui);
    ui.AddWindow(warp);
    ui.AddWindow(new CUIPartyMatchingMgr(&ui));
    SkillSlotEntry* skill = Learn(4115);
    Give(43, 20, 0, 0x31, 2);
    Give(43, 21, 0, 0x32, 3);  // the same scroll type: one row of 5
    Give(110, 22, 0, 0x33, 2);
    warp->Activate();
    ASSERT_EQ(warp->Destinations().size(), 1u);  // kind 110 waits for the skill's second level
    EXPECT_EQ(warp->Destinations()[0].count, 5);
    skill->bonusLevel = 1;
    warp->Activate();
    ASSERT_EQ(warp->Destinations().size(), 2u);
    EXPECT_EQ(warp->Listed().size(), 2u);
    // In a party of three, the type with two scrolls is not listed.
    for (uint32_t id : {1u, 2u, 3u}) kit::JoinParty(*local->GetParty(), id, kPlayerType);
    warp->Activate();
    ASSERT_EQ(warp->Listed().size(), 1u);
    EXPECT_EQ(warp->Listed()[0].identity.id, 0x31u);
    local->GetParty()->Clear();
    warp->Activate();
    // One click selects, nothing is asked of the server yet; the chosen scroll goes into 0x160A.
    warp->OnRowClicked(1);
    EXPECT_EQ(warp->GetSelection(), 1);
    ASSERT_NE(warp->GetSelectedDestination(), nullptr);
    local->position = Vector3(10.0f, 20.0f, 30.0f);
    SkillUseRequest request;
    request.kind = 4115;
    request.targetId = 1;
    kit::TakeSentFrames(core, server, 0);
    EXPECT_TRUE(local->GetSkillSlots().SendSpecialSkillRequest(skill, request));
    auto frames = kit::TakeSentFrames(core, server, 1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, kSkillUseWithItemsOpcode);
    EXPECT_EQ(frames[0].body, kit::BodyOf(kit::LeBytes().U8(1).U16(4115).U32(1).U8(0).F32(10.0f).F32(20.0f).F32(30.0f)
                                    .U32(0x2C006E).U32(0x33).U8(1).U8(22).Zeros(20).U8(0).U8(0)));
    EXPECT_TRUE(warp->pending);
    // The chosen scroll used up meanwhile: nothing goes.
    NuvorItem* chosen = warp->GetSelectedDestination();
    local->GetItemSlotManager()->DeleteSlotItem(chosen, __LINE__, __FILE__, nullptr);
    EXPECT_EQ(warp->GetSelectedDestination(), nullptr);
    EXPECT_TRUE(local->GetSkillSlots().SendSpecialSkillRequest(skill, request));
    core.FlushSend();
    kit::Eventually([] { return false; }, 100);
    EXPECT_TRUE(server.Received().empty());
    // A cooling warp skill closes the window as it opens.
    skill->state = kSkillCooling;
    ui.OpenWindow(CUIPortalWarp::kWindowId, 0);
    EXPECT_FALSE(ui.IsWindowOpen(CUIPortalWarp::kWindowId));
}

}  // namespace
