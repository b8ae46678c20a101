// The item-target notice (0x1409): the user, a player other than the local one, takes its special
// pose with the two keys; when the first key is the local player, the user's question opens as a
// message box of kind 22 through the screen port.
#include "Actor/SceneGraph.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/UIMgr.h"
#include "Interface/UIMsgBoxMgr.h"
#include "Interface3/Chat/ChatWindows.h"
#include "Network/Disposer.h"
#include "Network/ItemUseMessages.h"
#include "Network/ProtocolRegistration.h"
#include "app/state/ContentsManager.h"
#include "support/BugReportRecorder.h"
#include "support/ChatKit.h"
#include "support/EntityKit.h"
#include "support/LeBytes.h"
#include "support/ProtocolDispatch.h"
#include "utility/ScreenPort.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr uint32_t kTargetPlayerType = 0x30100;

// The body is 24 bytes, three keys of type then id. The user stands at offset 0, the first key at
// 8 and the second at 16.
std::vector<uint8_t> TargetNotice(const EntityKey& user, const EntityKey& first, const EntityKey& second) {
    kit::LeBytes b;
    b.U32(user.type).U32(user.id).U32(first.type).U32(first.id).U32(second.type).U32(second.id);
    // The named string matters: begin() and end() must come from the same object, and two calls of
    // b.Str() could give two.
    const std::string bytes = b.Str();
    return {bytes.begin(), bytes.end()};
}

// Sets up a scene with two players and the box manager the notice reaches. The two player pointers
// refer to entities inserted in world's scene; the fixture never deletes them.
class ItemTargetNotice : public ::testing::Test {
protected:
    void SetUp() override {
        // Text 56 starts with a space because the user's name is put straight before it: "Ann" and
        // this text make "Ann asks you to come along."
        texts.Texts().AddTextRecord(56, " asks you to come along.", "", "", 0.0f);
        texts.Texts().AddTextRecord(24, "Go?", "", "", 0.0f);
        RegisterItemUseProtocols(core);
        world.AddTemplate(kTargetPlayerType);
        local = static_cast<CPlayer*>(kit::EntityBuilder(3, 0x100, 1).At(0, 0, 0).Insert(world.Scene()));
        local->name = "Me";
        user = static_cast<CPlayer*>(kit::EntityBuilder(3, 0x100, 2).At(40, 0, 0).Insert(world.Scene()));
        user->name = "Ann";
        g_pSceneGraph = &world.Scene();
        // Only this global makes one of the two players the local one; user stays an ordinary
        // player of the scene.
        g_pPlayerEntity = local;
    }
    // Runs before the members are destroyed, so neither global is left pointing into a world that
    // is gone.
    void TearDown() override {
        g_pPlayerEntity = nullptr;
        g_pSceneGraph = nullptr;
    }
    // Returns the handler's result: 0 for a notice it took, also when it did nothing, and 1 for a
    // body that is too short.
    int Dispatch(const std::vector<uint8_t>& body) { return kit::DispatchBody(core, RCM_ITEM_TARGET_NOTICE, body); }

    kit::ChatTexts texts{std::vector<int>{}};
    CContentsManager contents;
    CChatWindows chat;
    CProtocolDataPool pool{16, 4};
    CDisposer core{0, 20000};
    CUIMgr ui{false};
    CUIMsgBoxMgr boxes;
    kit::EntityWorld world;
    CPlayer* local = nullptr;
    CPlayer* user = nullptr;
};

TEST_F(ItemTargetNotice, TheTargetedLocalPlayerIsAskedInABoxOfKind22) {
    const EntityKey other(0x30100, 77);
    ASSERT_EQ(Dispatch(TargetNotice(user->key, local->key, other)), 0);
    EXPECT_EQ(user->posePartners[0], local->key);
    EXPECT_EQ(user->posePartners[1], other);
    // The partners are set as soon as the notice is handled; the state is checked only after an
    // update has run.
    user->RunUpdate();
    EXPECT_EQ(user->GetState(), kItemTargetPoseState);

    ASSERT_EQ(boxes.GetBoxes().size(), 1u);
    const CUIMsgBox& box = *boxes.GetBoxes()[0];
    EXPECT_EQ(box.GetKind(), kItemTargetBoxKind);
    EXPECT_EQ(box.GetIdentity(), user->key);  // its answer goes back to the user
    EXPECT_TRUE(box.IsOkShown());
    EXPECT_TRUE(box.IsCancelShown());
    std::string text;
    // Each line ends in a bar, so one comparison checks the texts, their order and where the lines
    // break.
    for (const MsgBoxLine& line : box.GetLines()) text += line.text + "|";
    EXPECT_EQ(text, "Ann asks you to come along.|Go?|");
}

TEST_F(ItemTargetNotice, OnlyTheFirstKeyIsAskedAndTheLocalPlayerOrAStrangerTakesNoPose) {
    // No entity with this key is in the scene, yet it is kept as a partner: only the user has to
    // be found.
    const EntityKey other(0x30100, 77);
    // Another player is the first key: the pose, no box.
    ASSERT_EQ(Dispatch(TargetNotice(user->key, other, local->key)), 0);
    EXPECT_EQ(user->posePartners[0], other);
    EXPECT_TRUE(boxes.GetBoxes().empty());
    // The local player as user, or a user the scene does not know: nothing at all.
    ASSERT_EQ(Dispatch(TargetNotice(local->key, local->key, other)), 0);
    ASSERT_EQ(Dispatch(TargetNotice(EntityKey(0x30100, 999), local->key, other)), 0);
    // A default key means the partner was never written.
    EXPECT_EQ(local->posePartners[0], EntityKey());
    EXPECT_TRUE(boxes.GetBoxes().empty());
}

TEST_F(ItemTargetNotice, AShortNoticeIsRefusedAndReportedOnceForItsKind) {
    kit::BugReportRecorder reports;
    std::vector<uint8_t> body = TargetNotice(user->key, local->key, local->key);
    // 23 of the 24 bytes remain, so only the second key's id is cut. The pose must still not be
    // taken from the part that is whole.
    body.pop_back();
    EXPECT_EQ(Dispatch(body), 1);
    // The repeat is refused like the first, but the single report below shows that it is not
    // reported again.
    EXPECT_EQ(Dispatch(body), 1);
    EXPECT_TRUE(boxes.GetBoxes().empty());
    EXPECT_EQ(user->posePartners[0], EntityKey());
    EXPECT_EQ(reports.Reports().size(), 1u);
}

TEST_F(ItemTargetNotice, WithoutScreensTheModelAsksNothing) {
    const screens::ScreenPort saved = screens::GetScreenPort();
    // An empty port has nothing to open a box with, so the question returns false, while the pose
    // below is still taken.
    screens::SetScreenPort({});
    EXPECT_FALSE(screens::ShowQuestionBox(kItemTargetBoxKind, user->key, "a", "b"));
    ASSERT_EQ(Dispatch(TargetNotice(user->key, local->key, local->key)), 0);
    EXPECT_TRUE(boxes.GetBoxes().empty());
    EXPECT_EQ(user->posePartners[0], local->key);
    screens::SetScreenPort(saved);
}

}  // namespace
