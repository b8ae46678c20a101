// Page 294, the guild skill tree, on the generated layouts: the table's rows, the scrolled rows, the
// usable kinds by content switch, the learn and cannot-learn boxes, the held count and the points a
// non-master does not see.
#include "EntityObject/PlayerEntity.h"
#include "Interface/UIControlScrollBar.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface/UIMsgBoxMgr.h"
#include "Guild/GuildDataManager.h"
#include "Interface3/Guild/GuildWindowMgr3.h"
#include "Interface3/Guild/UIGuildSkill.h"
#include "Interface3/Guild/UIGuildSkillHelp.h"
#include "Interface3/MainInterface/InterfaceServices.h"
#include "Interface3/MainInterface/UICoolingTimeImage.h"
#include "Network/Disposer.h"
#include "Network/ProtocolRegistration.h"
#include "Skill/SkillSlot.h"
#include "Text/FontClass.h"
#include "app/state/NuvorSystem.h"
#include "tables/GuildSkillInfoTable.h"
#include "tables/ReservedDef.h"
#include "tables/SkillTableSchemas.h"
#include "app/state/ContentsManager.h"
#include "app/base/ConsoleVariables.h"
#include "support/ChatKit.h"
#include "support/ClientProcess.h"
#include "support/EngineReports.h"
#include "support/EntityKit.h"
#include "support/SkillKit.h"
#include "support/TableKit.h"
#include "support/TestKit.h"
#include "support/UiKit.h"

#include <gtest/gtest.h>

#include <set>

#include <memory>
#include <string>
#include <vector>

namespace guildskilltest {

constexpr uint32_t kMaster = 100;

class GuildSkillPage : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(kit::WriteWindowLayouts(root));
        kit::SkillTableWriter skills;
        kit::SkillLevelSpec cooling;
        cooling.cooling = 60000;
        skills.Skill(36912, 0, "Banner").Skill(36872, 0, "Rally").Level(36872, 1, cooling);
        skills.WriteTo(root);
        ASSERT_TRUE(skills.Load(root));
        kit::FixedFontFactory::Reset();
        fonts = std::make_unique<FontClass>(0, &kit::FixedFontFactory::Make);
        contents.SetServiceTag(ServiceTagTable[TAG_1_0_0_0]);
        Switch(102, true);
        world.AddTemplate(0x30100);
        local = static_cast<CPlayer*>(kit::EntityBuilder(3, 0x100, kMaster).At(0, 0, 0).Insert(world.Scene()));
        g_pPlayerEntity = local;
        local->SetGuildId(kMaster);
        guild.guildId = int32_t(kMaster);
        guild.SetGuildName("Ours");
        window = std::make_unique<CGuildWindowMgr3>(&ui);
        ui.AddWindow(window.get());
    }
    void TearDown() override {
        ui.RemoveWindow(window.get());
        g_pPlayerEntity = nullptr;
    }
    void Switch(int content, bool on) { contents.RegisterContent(content, on ? 1 : 0, TAG_1_0_0_0, -1); }
    CUIGuildSkill& Page() { return *window->GetSkillPage(); }
    CUIGuildSkillIcon& IconOf(uint16_t kind) {
        for (int i = 0; i < CUIGuildSkill::kIconCount; ++i)
            if (Page().GetIcon(i)->GetKind() == kind) return *Page().GetIcon(i);
        ADD_FAILURE() << kind;
        return *Page().GetIcon(0);
    }
    bool ClickIcon(CUIGuildSkillIcon& icon, int control) {
        CUIControlBase* c = icon.GetControl(control);
        cursor.MoveTo(c->GetX() + 2, c->GetY() + 2);
        Page().OnLButtonDown();
        return Page().OnLButtonUp();
    }
    std::string BoxText(int control) {
        auto* box = dynamic_cast<CUIControlTextBox*>(Page().GetControl(control));
        return box ? box->GetText() : "<none>";
    }

    kit::TempDataRoot root;
    kit::EngineReportRecorder reports;
    CVariableManagerClass vars;
    kit::TextQueue queue;
    kit::CursorState cursor;
    kit::TextInputRig rig;  // the message pages of window 287 make edit inputs
    std::unique_ptr<FontClass> fonts;
    CContentsManager contents;
    kit::ChatTexts texts{205, 2811, 1905170, 1905180, 1905181, 1905182, 1905184};
    CUIMgr ui{false};
    CUIMsgBoxMgr boxes;
    kit::RecordingChatWindow chat;
    kit::EntityWorld world;
    GuildDataManager guild;
    CPlayer* local = nullptr;
    std::unique_ptr<CGuildWindowMgr3> window;
};

TEST_F(GuildSkillPage, TableRowsAndScrolledRows) {
    ASSERT_TRUE(Page().IsOpenable());
    EXPECT_EQ(Page().GetIcon(29)->GetKind(), 36899);
    EXPECT_EQ(Page().GetIcon(67)->GetKind(), 36915);
    EXPECT_EQ(Page().GetIcon(43)->GetConnector(), 7);
    // First rows shown: levels 2 to 6; the scroll bar at 4 shows 6 to 10 only.
    EXPECT_TRUE(IconOf(36866).IsShown());
    EXPECT_FALSE(IconOf(36912).IsShown());
    auto* scroll = dynamic_cast<CUIControlScrollBar*>(Page().GetControl(CUIGuildSkill::kScroll));
    ASSERT_NE(scroll, nullptr);
    scroll->SetPos(4);
    Page().Show();
    EXPECT_EQ(Page().GetFirstVisibleRow(), 4);
    for (int i = 0; i < CUIGuildSkill::kIconCount; ++i) {
        const CUIGuildSkillIcon& icon = *Page().GetIcon(i);
        EXPECT_EQ(icon.IsShown(), icon.GetLevel() >= 6) << icon.GetKind();
    }
    // A hidden icon takes no input; a shown one keeps its row's place.
    EXPECT_FALSE(IconOf(36866).OnLButtonDown());
    EXPECT_EQ(IconOf(36887).GetY(), IconOf(36912).GetY() - 3 * CUIGuildSkill::kRowStep);
}

TEST_F(GuildSkillPage, UsableKindsAndTheLearnBoxes) {
    struct Case {
        uint16_t kind;
        bool with121, without121;
    };
    for (const Case& c : {Case{36892, false, false}, Case{36913, false, false}, Case{36897, false, false},
                          Case{36925, true, false}, Case{36912, true, false}, Case{36872, true, true}}) {
        Switch(121, true);
        EXPECT_EQ(IconOf(c.kind).IsUsable(), c.with121) << c.kind;
        Switch(121, false);
        EXPECT_EQ(IconOf(c.kind).IsUsable(), c.without121) << c.kind;
    }

    // Switch 121 off: a level-9 learn opens box 9; a usable one asks with box 47 keeping the kind.
    auto* scroll = dynamic_cast<CUIControlScrollBar*>(Page().GetControl(CUIGuildSkill::kScroll));
    scroll->SetPos(4);
    Page().Show();
    ASSERT_TRUE(ClickIcon(IconOf(36912), CUIGuildSkillIcon::kLearn));
    ASSERT_NE(boxes.FindBoxByKind(CUIGuildSkill::kCannotLearnBox), nullptr);
    EXPECT_FALSE(Page().OnLButtonUp());  // the open box holds the page
    boxes.CloseAllBoxes();
    scroll->SetPos(0);
    Page().Show();
    ASSERT_TRUE(ClickIcon(IconOf(36872), CUIGuildSkillIcon::kLearn));
    CUIMsgBox* ask = boxes.FindBoxByKind(CUIGuildSkill::kLearnBox);
    ASSERT_NE(ask, nullptr);
    EXPECT_EQ(ask->GetExtraValue(), 36872);
    boxes.CloseAllBoxes();
    // Upgrading what is not held says so.
    ASSERT_TRUE(ClickIcon(IconOf(36872), CUIGuildSkillIcon::kUpgrade));
    ASSERT_EQ(chat.lines.size(), 1u);
    EXPECT_EQ(chat.lines[0].text, "T1905170");
}

// The master sees the points; a member does not, and takes the skill states from the guild data. The
// held count skips the side columns' kinds.
TEST_F(GuildSkillPage, PointsStatesAndTheHeldCount) {
    guild.SetGuildSkillPoints(12);
    guild.SetGuildPoints(900);
    guild.SetGuildSkillLevel(36872, 2);
    guild.SetGuildSkillLevel(36873, 1);
    for (uint16_t kind : {36872, 36873, 36870, 36925})
        local->GetSkillSlots().AddSkill(new SkillSlotEntry(kind, 1, 0));
    local->GetSkillSlots().GetSkill(36872)->guildValue = 2;
    Page().Refresh();
    EXPECT_EQ(BoxText(CUIGuildSkill::kSkillPoints), "12");
    EXPECT_EQ(BoxText(CUIGuildSkill::kGuildPoints), "900");
    EXPECT_EQ(IconOf(36872).GetState(), CUIGuildSkillIcon::kUsable);
    EXPECT_EQ(IconOf(36873).GetState(), CUIGuildSkillIcon::kNotHeld);  // the slot's own state
    EXPECT_EQ(Page().CountHeldSkills(), 2);

    local->SetGuildId(555);  // a member: another master
    guild.SetGuildSkillPoints(30);
    Page().Refresh();
    EXPECT_EQ(BoxText(CUIGuildSkill::kSkillPoints), "12");
    EXPECT_EQ(IconOf(36873).GetState(), CUIGuildSkillIcon::kHeld);
    EXPECT_FALSE(ClickIcon(IconOf(36872), CUIGuildSkillIcon::kLearn));  // a member's click does nothing
    EXPECT_EQ(boxes.GetBoxes().size(), 0u);
}

// The reset price: the largest casting cost among the usable skills times the guild skill reset
// price of the reserved values; nothing without a usable skill.
TEST_F(GuildSkillPage, ResetAsksTheLargestUsableCastingCostTimesTheResetPrice) {
    kit::RecordFileBuilder rows(SkillInfoGuildTableLayout());
    rows.Add().Set("Skill Kind", 36872).Set("Casting Cost", int64_t(700));
    rows.Add().Set("Skill Kind", 36873).Set("Casting Cost", int64_t(900));  // held only: not counted
    rows.Add().Set("Skill Kind", 36874).Set("Casting Cost", int64_t(500));
    rows.WriteTo(root, "data/SkillInfoGuild.bin");
    CGuildSkillInfoTable table;
    ASSERT_EQ(table.Load((root.Path() + "/data").c_str()), 1);
    CReservedDef reserved((root.Path() + "/none").c_str());
    ASSERT_EQ(reserved.ParseArgs("SKEY_GUILDSKILL_INIT_PRICE = 3", CReservedDef::GetKeyIndex("KEY_GUILDSKILL")), 1);
    ASSERT_EQ(reserved.GetInt(3, 3), 3);
    auto click = [&] {
        CUIControlBase* reset = Page().GetControl(CUIGuildSkill::kReset);
        cursor.MoveTo(reset->GetX() + 2, reset->GetY() + 2);
        Page().OnLButtonDown();
        Page().OnLButtonUp();
        CUIMsgBox* box = boxes.FindBoxByKind(CUIGuildSkill::kResetBox);
        std::string text;
        if (box)
            for (const MsgBoxLine& line : box->GetLines()) text += line.text + "|";
        boxes.CloseAllBoxes();
        return box ? text : "<no box>";
    };
    EXPECT_EQ(click(), "<no box>");  // nothing usable
    for (uint16_t kind : {36872, 36873, 36874}) local->GetSkillSlots().AddSkill(new SkillSlotEntry(kind, 1, 0));
    local->GetSkillSlots().GetSkill(36872)->guildValue = 2;
    local->GetSkillSlots().GetSkill(36873)->guildValue = 1;
    local->GetSkillSlots().GetSkill(36874)->guildValue = 2;
    Page().RefreshStates();
    const std::string text = click();
    EXPECT_NE(text.find("T1905180"), std::string::npos) << text;
    EXPECT_NE(text.find("T1905181: 2100 T205"), std::string::npos) << text;
    EXPECT_NE(text.find("T2811"), std::string::npos) << text;
}

// A usable skill the master's slots hold while it cools gets window 82's sweep over its icon, for its
// cooldown less the reduction; nothing for a member, a held-only icon, an idle slot or a full reduction.
TEST_F(GuildSkillPage, CoolingUsableSkillDrawsTheCooldownSweep) {
    CUICoolingTimeImage overlay(&ui);
    ui.AddWindow(&overlay);
    // The sweep's 52 frames (images 0x81c9-0x81fc of Time.ui) only: other pictures stay undrawn.
    kit::UiImages images;
    std::set<const gfx::Texture*> sweep;
    for (int id = 0x81c9; id <= 0x81fc; ++id) {
        ASSERT_TRUE(images.Add(id, 32, 32));
        sweep.insert(images.Registry().GetImageTexture(id));
    }
    local->GetSkillSlots().AddSkill(new SkillSlotEntry(36872, 1, 0));
    SkillSlotEntry& held = *local->GetSkillSlots().GetSkill(36872);
    held.guildValue = 2;
    const CUIGuildSkillIcon& icon = IconOf(36872);
    auto sweeps = [&] {
        queue.Sprites().Clear();
        Page().RefreshStates();
        Page().Show();
        int n = 0;
        for (const NuvorSpriteRecord& r : queue.Sprites().Queued(2))
            if (sweep.count(r.texture) && r.x == float(icon.GetX()) && r.y == float(icon.GetY())) ++n;
        return n;
    };
    struct Case {
        const char* what;
        uint32_t guild;
        int32_t use;
        uint8_t slot;
        int32_t reduction;
        float secondsOn;
        int drawn;
    };
    // A 60 s cooldown 40 s on still sweeps; halved by the reduction it is over. Past its time while the
    // server's end has not come (a press is still refused) the slot still shows it resting, until the
    // watchdog releases it.
    for (const Case& c : {Case{"cooling", kMaster, 2, kSkillCooling, 0, 40, 1}, Case{"halved", kMaster, 2, kSkillCooling, 50, 40, 0},
                          Case{"past its time, not ended", kMaster, 2, kSkillCooling, 0, 61, 1},
                          Case{"past the watchdog's wait", kMaster, 2, kSkillCooling, 0, 66, 0},
                          Case{"halved, fresh", kMaster, 2, kSkillCooling, 50, 0, 1},
                          Case{"full reduction", kMaster, 2, kSkillCooling, 100, 0, 0}, Case{"idle", kMaster, 2, kSkillIdle, 0, 0, 0},
                          Case{"held only", kMaster, 1, kSkillCooling, 0, 0, 0}, Case{"member", 555, 2, kSkillCooling, 0, 0, 0}}) {
        local->SetGuildId(c.guild);
        guild.SetGuildSkillLevel(36872, c.use);
        held.guildValue = c.use;
        held.state = c.slot;
        held.cooldownReduction = c.reduction;
        held.stateTime = float(FrameClockNow()) - c.secondsOn;
        EXPECT_EQ(sweeps(), c.drawn) << c.what;
    }
    ui.RemoveWindow(&overlay);
}

// The skill page's help (window 304) draws its own layout: its ground picture where the window stands.
TEST_F(GuildSkillPage, TheHelpDrawsItsLayout) {
    kit::UiImages images;  // its ground (0x80c6), registered as the game's picture registry does
    ASSERT_TRUE(kit::WriteWindowLayouts(images.root));
    ASSERT_TRUE(images.Add(0x80c6, 300, 260));
    CUIGuildSkillHelp help(&ui);
    ASSERT_TRUE(help.IsOpenable());
    help.Activate();
    queue.Clear();
    help.Show();
    int ground = 0;
    for (const NuvorSpriteRecord& r : queue.Sprites().Queued(2))
        ground += int(r.x) == help.GetX() && int(r.y) == help.GetY() && r.source.right - r.source.left == 300;
    EXPECT_EQ(ground, 1);
}

}  // namespace guildskilltest
