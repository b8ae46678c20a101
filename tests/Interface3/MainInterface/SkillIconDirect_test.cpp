// Window 502: the queued skill icons shown one after the other, each fading in and then out while
// it grows; an empty queue closes the window.
#include "Interface3/MainInterface/SkillIcon_Direct.h"

#include "Interface/UIMgr.h"
#include "Interface3/MainInterface/InterfaceServices.h"
#include "Skill/SkillData.h"
#include "support/SkillKit.h"
#include "support/TestKit.h"
#include "support/TextureFiles.h"
#include "support/UiKit.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(SkillIconDirect, IconsFadeInThenOutGrowingOneAfterAnother) {
    kit::UiImages images;
    kit::TextQueue queue;
    kit::SkillTableWriter skills;
    skills.Skill(700, 16).Text(700, "IconLargeFileName", "bolt_l.qtx").Skill(701, 16);
    skills.Skill(702, 3).Text(702, "IconLargeFileName", "bolt_l.qtx");
    ASSERT_TRUE(skills.Load(images.root));
    images.root.WriteFile("bitmaps/interface4/skillicon/bolt_l.qtx", kit::TargaQtxFile(kit::TargaDesc{}));
    ASSERT_GT(images.Registry().LoadSkillIcons(), 0);
    CUIMgr ui(false);
    auto* window = new CSkillIcon_Direct(&ui);
    ui.AddWindow(window);

    window->AddSkill(5, 1, 702);  // a toggle never shows
    window->AddSkill(5, 1, 700);
    window->AddSkill(0, 1, 700);
    window->AddSkill(5, 1, 700);
    ASSERT_EQ(window->GetQueue().size(), 2u);
    window->Update(0.016f);
    ASSERT_TRUE(window->IsBusy());
    EXPECT_EQ(window->GetCurrentSkill(), 700);
    EXPECT_EQ(window->GetQueue().size(), 1u);

    // 17 frames to full opacity, one more at full opacity switching to the fade-out.
    for (int frame = 1; frame <= 18; ++frame) {
        queue.Clear();
        window->Show();
        window->Update(0.016f);  // busy: the next icon waits
        EXPECT_EQ(window->GetAlpha(), std::min(255, 15 * frame)) << frame;
    }
    EXPECT_EQ(window->GetQueue().size(), 1u);
    ASSERT_EQ(queue.Sprites().Queued(2).size(), 1u);
    const NuvorSpriteRecord drawn = queue.Sprites().Queued(2)[0];
    EXPECT_EQ(drawn.colour, 0xFFFFFFFFu);
    EXPECT_FLOAT_EQ(drawn.x, float(CUIBase::GetScreenWidth() / 2 - 64));
    EXPECT_FLOAT_EQ(drawn.scale, 1.0f);
    // 17 frames fading out while growing to 4.4, one more that ends the icon.
    for (int i = 0; i < 17; ++i) {
        queue.Clear();
        window->Show();
    }
    EXPECT_NEAR(window->GetScale(), 4.4f, 1e-4f);
    EXPECT_NEAR(queue.Sprites().Queued(2)[0].scale, 4.4f, 1e-4f);
    EXPECT_EQ(queue.Sprites().Queued(2)[0].colour >> 24, 0u);
    window->Show();
    EXPECT_FALSE(window->IsBusy());
    EXPECT_FLOAT_EQ(window->GetScale(), 1.0f);

    // The second icon follows.
    window->Update(0.016f);
    EXPECT_TRUE(window->IsBusy());
    EXPECT_TRUE(window->GetQueue().empty());
    ClearSkillTables();
}

TEST(SkillIconDirect, AnIconWithoutPictureIsDroppedAfterOneTry) {
    kit::SkillTableWriter skills;
    kit::TempDataRoot root;
    skills.Skill(701, 16);
    skills.Skill(702, 16);
    ASSERT_TRUE(skills.Load(root));
    CUIMgr ui(false);
    auto* window = new CSkillIcon_Direct(&ui);
    ui.AddWindow(window);
    window->AddSkill(5, 1, 701);
    window->AddSkill(5, 1, 702);
    // Each frame tries the head once and drops it: the queue does not stall on it.
    window->Update(0.016f);
    EXPECT_FALSE(window->IsBusy());
    EXPECT_EQ(window->GetCurrentSkill(), 701);
    ASSERT_EQ(window->GetQueue().size(), 1u);
    window->Update(0.016f);
    EXPECT_EQ(window->GetCurrentSkill(), 702);
    EXPECT_TRUE(window->GetQueue().empty());
    ClearSkillTables();
}

}  // namespace
