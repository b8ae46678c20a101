// The experience bonus window (381): the lines of the server's bonus flags (notice 0x1A44, as the
// double would send it) and, for a player at level 115 with an extra level, the lines of that
// extra level's Exp.bin record.
#include "Actor/SceneGraph.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/UIControlListBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/MainInterface/UIExpUpToken.h"
#include "Network/Disposer.h"
#include "Network/EventRewardMessages.h"
#include "Network/ProtocolData.h"
#include "support/EntityKit.h"
#include "support/LeBytes.h"
#include "support/ProtocolDispatch.h"
#include "support/TableKit.h"
#include "support/TestKit.h"
#include "support/UiKit.h"
#include "support/UiLayoutFile.h"
#include "tables/ExpTable.h"
#include "tables/ReservedDef.h"
#include "tables/TableSchemas.h"
#include "tables/TextMgr.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// "Window_EXP.ui": title, close, the list.
std::string ExpWindowLayout(int controls = 3) {
    kit::UiLayoutFile file;
    file.width = 220;
    file.height = 160;
    file.controls = {kit::LayoutControl(0, 0, 0, 196, 24), kit::LayoutControl(0, 196, 2, 20, 20),
                     kit::LayoutControl(3, 8, 28, 204, 124)};
    file.controls.resize(size_t(controls), kit::LayoutControl(0, 0, 0, 10, 10));
    return file.Bytes();
}

// An Exp.bin record laid out from the file's byte table: level at 0, the two attribute entries
// (type, value) at 48, the two option entries at 64, skill resist at 80, equip level at 84.
std::string ExpRecord(int16_t level, int32_t attributeType0, int32_t attributeValue0, int32_t optionType0,
                      int32_t optionValue0, int32_t resist, int32_t equipLevel) {
    return kit::LeBytes(88)
        .At(0).I16(level)
        .At(48).I32(attributeType0).I32(attributeValue0).I32(99).I32(4)
        .At(64).I32(optionType0).I32(optionValue0)
        .At(80).I32(resist).I32(equipLevel)
        .Str();
}

class ExpUpToken : public ::testing::Test {
protected:
    void SetUp() override {
        kit::RecordFileBuilder text(TextTableLayout());
        for (int id : {5625, 5626, 5627, 5628, 5629, 5630, 5631, 5632, 5633, 5636, 5637, 5638})
            text.Add().Set("ID", id).Set("Text", "B" + std::to_string(id));
        for (int id : {1952000, 1952001, 1952002, 1952008, 1952010})
            text.Add().Set("ID", id).Set("Text", std::to_string(id) + ":{0}");
        text.Add().Set("ID", 1952009).Set("Text", "stage");
        text.WriteTo(root, "data/Text.bin");
        texts = std::make_unique<CTextMgr>((root.Path() + "\\data").c_str());
        root.WriteFile("bitmaps/interface4/ui/Window_EXP.ui", ExpWindowLayout());
        root.WriteFile("data/Exp.bin", ExpRecord(118, 99, 7, 34, 12, 25000, 4));
        g_pExpTable = new CExpTable((root.Path() + "/data").c_str());
        player = dynamic_cast<CPlayer*>(kit::EntityBuilder(3, 0x100, 7).Insert(world.Scene()));
        ASSERT_NE(player, nullptr);
        g_pPlayerEntity = player;
        ui.AddWindow(token = new CUIExpUpToken(&ui));
    }
    void TearDown() override {
        g_pPlayerEntity = nullptr;
        delete g_pExpTable;
        g_pExpTable = nullptr;
    }
    std::vector<std::string> Lines() {
        token->RebuildList();
        std::vector<std::string> lines;
        auto* list = dynamic_cast<CUIControlListBox*>(token->GetControl(CUIExpUpToken::kList));
        for (int i = 0; list && i < list->GetCount(); ++i) lines.push_back(list->GetItemText(i));
        return lines;
    }

    kit::TempDataRoot root;
    kit::CursorState cursor;
    std::unique_ptr<CTextMgr> texts;
    CUIMgr ui{false};
    kit::EntityWorld world;
    CPlayer* player = nullptr;
    CUIExpUpToken* token = nullptr;
};

TEST_F(ExpUpToken, TheNoticesFlagsGiveOneLineEachInTheTablesOrder) {
    CReservedDef reserved((root.Path() + "\\none").c_str());
    ASSERT_EQ(CReservedDef::GetSubKeyIndex("SKEY_ALL_ATTACK_BONUS"), 165);
    ASSERT_EQ(reserved.ParseArgs("SKEY_ALL_ATTACK_BONUS = 12;", 327), 1);
    CProtocolDataPool pool{16, 4};
    CDisposer core{0, 20000};
    RegisterEventRewardProtocols(core);
    EXPECT_TRUE(Lines().empty());
    // Bits 0, 2 and 4 of the first byte, bits 2 and 3 of the second (the two reserved bonuses, the
    // second without a value).
    kit::DispatchBody(core, 0x1A44, {0x15, 0x0C});
    EXPECT_EQ(Lines(), (std::vector<std::string>{"B5625", "B5627", "B5629", "B5636+12", "B5637+-1"}));
    // A cut notice changes nothing.
    kit::DispatchBody(core, 0x1A44, {0xFF});
    EXPECT_EQ(Lines().size(), 5u);
}

TEST_F(ExpUpToken, AtLevel115TheExtraLevelsRecordAddsItsLines) {
    CharacterStatusRecord* status = player->GetStatus();
    ASSERT_NE(status, nullptr);
    status->level = 115;
    status->conquerorLevel = 3;
    const std::vector<std::string> extra = {"1952000:3", "1952001:7", "1952001:4", "1952010:12", "1952002:2",
                                            "1952008:119"};
    EXPECT_EQ(Lines(), extra);
    // A transcendence stage names the stage in place of the extra level.
    player->auraGrade = 2;
    EXPECT_EQ(Lines().front(), "stage");
    // Other levels, or a negative extra level, add nothing.
    player->auraGrade = 0;
    status->conquerorLevel = -1;
    EXPECT_TRUE(Lines().empty());
    status->conquerorLevel = 3;
    status->level = 114;
    EXPECT_TRUE(Lines().empty());
}

TEST_F(ExpUpToken, CloseWaitsForTheNextUpdateAndAnotherControlCountLeavesItUnopenable) {
    ui.OpenWindow(CUIExpUpToken::kWindowId, 0);
    ASSERT_TRUE(ui.IsWindowOpen(CUIExpUpToken::kWindowId));
    const CUIControlBase* close = token->GetControl(CUIExpUpToken::kClose);
    cursor.MoveTo(close->GetX() + 5, close->GetY() + 5);
    ui.OnLButtonDown();
    ui.OnLButtonUp();
    EXPECT_TRUE(ui.IsWindowOpen(CUIExpUpToken::kWindowId));
    ui.ProcessPendingClose();
    EXPECT_FALSE(ui.IsWindowOpen(CUIExpUpToken::kWindowId));

    root.WriteFile("bitmaps/interface4/ui/Window_EXP.ui", ExpWindowLayout(4));
    CUIExpUpToken wrong(&ui);
    EXPECT_FALSE(wrong.IsOpenable()) << wrong.GetControlCount();
}

}  // namespace
