// The developer's position list (window 258): entries of the local player's place written to the
// file of the chosen server and character, read back when the window is made.
#include "EngineLib/Src/render/Nuvor3D.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/UIControlListBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/PetParty/UIPositionList.h"
#include "app/state/ClientLoginInfo.h"
#include "support/ClientProcess.h"
#include "support/TestKit.h"

#include <tinyxml.h>

#include <gtest/gtest.h>

#include <string>

namespace {

class PositionList : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(kit::WriteWindowLayouts(root));
        engine.SetModulePath((root.Path() + "/KavelClient").c_str());
        previousEngine = g_pNuvor3D;
        g_pNuvor3D = &engine;
        player.key = EntityKey(0x30105, 12345);
        g_pPlayerEntity = &player;
        previousServer = ClientLoginInfo.ChosenServer.serverNo;
        ClientLoginInfo.ChosenServer.serverNo = 3;
    }
    void TearDown() override {
        g_pPlayerEntity = nullptr;
        g_pNuvor3D = previousEngine;
        ClientLoginInfo.ChosenServer.serverNo = previousServer;
    }
    std::vector<std::string> Rows(const CUIPositionList& window) const {
        std::vector<std::string> rows;
        // The names are the rows of the list box at control 1 of the sample layout.
        auto* box = dynamic_cast<CUIControlListBox*>(window.GetControl(1));
        EXPECT_NE(box, nullptr) << "control 1 is no list box";
        for (int i = 0; box && i < box->GetCount(); ++i) rows.push_back(box->GetItemText(i));
        return rows;
    }

    kit::TempDataRoot root;
    Nuvor3D engine;
    Nuvor3D* previousEngine = nullptr;
    int32_t previousServer = 0;
    CUIMgr ui{false};
    CPlayer player;
};

TEST_F(PositionList, EntriesGoToTheServerAndCharacterFileAndComeBack) {
    CUIPositionList window(&ui);
    EXPECT_FALSE(window.AddCurrentPosition(""));
    player.position = Vector3(1.5f, -2.0f, 393216.0f);
    EXPECT_TRUE(window.AddCurrentPosition("camp"));
    player.position = Vector3(7.0f, 8.0f, 9.0f);
    EXPECT_TRUE(window.AddCurrentPosition("camp"));
    // Server 3 and character 12345: "312345.xml" in the data folder, both entries kept.
    EXPECT_EQ(root.ReadFile("user/data/data/312345.xml"),
              "<PositionList>\n"
              "    <Item name=\"camp\" x=\"1.500000\" y=\"-2.000000\" z=\"393216.000000\" />\n"
              "    <Item name=\"camp\" x=\"7.000000\" y=\"8.000000\" z=\"9.000000\" />\n"
              "</PositionList>\n");
    EXPECT_EQ(Rows(window), (std::vector<std::string>{"camp", "camp"}));

    CUIPositionList again(&ui);
    EXPECT_EQ(Rows(again), (std::vector<std::string>{"camp", "camp"}));
    g_pPlayerEntity = nullptr;
    EXPECT_FALSE(again.AddCurrentPosition("cave"));
}

TEST_F(PositionList, AHandWrittenListIsReadBackAndAnUnnamedEntryHasNoRow) {
    root.WriteFile("data/312345.xml",
                   "<PositionList><Item name=\"gate\" x=\"1\" y=\"2\" z=\"3\"/><Item x=\"4\"/>"
                   "<Item name=\"\xE5\x95\x8A\" x=\"5\"/></PositionList>");
    CUIPositionList window(&ui);
    EXPECT_EQ(Rows(window), (std::vector<std::string>{"gate", "\xB0\xA1"}));
    // Not a list: a fresh one, saved with the next entry.
    for (const char* text : {"", "<PositionList><Item", "just text"}) {
        window.ReadBackText(text);
        EXPECT_TRUE(Rows(window).empty()) << text;
        ASSERT_NE(window.Document().RootElement(), nullptr);
    }
    EXPECT_TRUE(window.AddCurrentPosition("well"));
    EXPECT_EQ(Rows(window), (std::vector<std::string>{"well"}));
}

}  // namespace
