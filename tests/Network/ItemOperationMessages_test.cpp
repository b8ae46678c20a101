#include "Network/ItemOperationMessages.h"

#include "EntityObject/PlayerEntity.h"
#include "Network/Disposer.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemSlotManager.h"
#include "support/ChatKit.h"
#include "support/EntityKit.h"
#include "support/ItemKit.h"
#include "support/LeBytes.h"
#include "support/ProtocolDispatch.h"
#include "support/ScreenPortRecorder.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr uint32_t kWeaponType = 0x4F0007;

// The spirit weapon's level-up answer (75 bytes): the old item's id, the new item's record at +10, its
// level at +71. The new item takes the old one's place, and the banner's second caption says the level.
TEST(ItemOperationMessages, ASpiritWeaponLevelUpReplacesTheItemAndTellsTheBannerItsLevel) {
    kit::TempDataRoot root;
    const auto items = kit::StartMountItems(root, {{int(kWeaponType)}});
    kit::ChatTexts texts{std::vector<int>{}};
    texts.Texts().AddTextRecord(3960, "Spirit weapon level {0}", "", "", 0.0f);
    CProtocolDataPool pool{16, 4};
    CDisposer core{0, 20000};
    RegisterItemOperationProtocols(core);
    kit::EntityWorld world;
    auto player = std::make_unique<CPlayer>();
    g_pPlayerEntity = player.get();
    struct PlayerGone {
        ~PlayerGone() { g_pPlayerEntity = nullptr; }
    } gone;
    NuvorItemSlotManager* slots = player->GetItemSlotManager();
    ASSERT_NE(slots, nullptr);
    kit::ScreenPortRecorder screen;

    kit::QrItemBytes weapon;
    weapon.type = kWeaponType;
    weapon.id = 77;
    weapon.inventory = 1;
    weapon.slot = 3;
    kit::LeBytes answer(75);
    answer.At(0).U32(kWeaponType).U32(76).At(10).Bytes(weapon.Bytes()).At(71).I32(4);
    kit::DispatchBody(core, RCM_SPIRIT_WEAPON_LEVEL_UP, kit::ToVector(answer.Str()));
    NuvorItem* item = slots->GetItem(1, 3);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetId().id, 77u);
    EXPECT_EQ(item->GetAttribute(165), 4);
    EXPECT_EQ(screen.notifications, (std::vector<std::pair<std::string, bool>>{{"Spirit weapon level 4", false}}));

    // A record that names no item changes nothing and tells nobody.
    kit::QrItemBytes unknown = weapon;
    unknown.type = kWeaponType + 1;
    kit::LeBytes refused(75);
    refused.At(10).Bytes(unknown.Bytes()).At(71).I32(5);
    kit::DispatchBody(core, RCM_SPIRIT_WEAPON_LEVEL_UP, kit::ToVector(refused.Str()));
    EXPECT_EQ(screen.notifications.size(), 1u);
}

}  // namespace
