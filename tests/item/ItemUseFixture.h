/*
 * Every test starts from data files written under a temporary root, a new player installed as the
 * global player, and a core connected to the server double. A test places items with Give,
 * performs a use, and then checks the outgoing side with Sent or NothingSent, or plays the server
 * with Answer, which pumps the core until a condition holds. Items point at scripts kept in a map
 * by type, so items of one type share a script. TearDown clears the global pointers before the
 * objects behind them are destroyed.
 */
#pragma once
// The item-use fixture: a player with its item slots, the game-server double on the other end of
// the network core, the chat and the message boxes, and the helpers that give items and read what
// was sent.
#include "Actor/SceneGraph.h"
#include "EntityObject/ClientPvPSystem.h"
#include "EntityObject/PlayerEntity.h"
#include "EntityObject/PvPBattlefieldState.h"
#include "Interface/UIMgr.h"
#include "Interface/UIMsgBoxMgr.h"
#include "Interface3/Character/CharacterWindowManager.h"
#include "Interface3/Character/UIStyleShop.h"
#include "Interface3/Chat/UISendMail.h"
#include "Interface3/MainInterface/MainInterface3.h"
#include "Interface3/MainInterface/UIHomePortalWindow.h"
#include "Interface3/MainInterface/UISpecialReinforce12Ticket.h"
#include "Interface3/Composition/UISafeReinforceDlg.h"
#include "Interface3/Quest/UITutorialConfirm.h"
#include "Network/AppearanceNoticeMessages.h"
#include "Network/Disposer.h"
#include "Network/EntityRequests.h"
#include "Network/InvitationProtocols.h"
#include "Network/ItemPetMessages.h"
#include "Network/MailMessages.h"
#include "Network/ItemMessages.h"
#include "Network/ItemUseMessages.h"
#include "Network/MsgBoxRequestMessages.h"
#include "Network/SkillMessages.h"
#include "app/state/ContentsManager.h"
#include "app/state/NuvorSystem.h"
#include "item/ItemAttributes.h"
#include "item/ItemScript.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"
#include "support/BugReportRecorder.h"
#include "support/ChatKit.h"
#include "support/ClientLink.h"
#include "support/EntityKit.h"
#include "support/GameServerDouble.h"
#include "support/ItemKit.h"
#include "support/TableKit.h"
#include "support/TestKit.h"
#include "support/UiKit.h"
#include "support/WorldFiles.h"
#include "tables/DataTableSchemas.h"
#include "tables/ExpTable.h"
#include "tables/RegionMgr.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace item_use_kit {

// The values differ above the low 16 bits, for example 0x28 for 0x280101 and 0x2B for 0x2B0001.
// Script uses the whole number as its map key.
constexpr uint32_t kUseSword = 0x280101, kUsePotion = 0x2B0001, kUseScroll = 0x2E0001, kUseRecipe = 0x4B0001,
                   kUseMount = 0x3D0001, kUseEtc = 0x2C0001;

std::vector<uint8_t> UseBody(const kit::LeBytes& b) { return kit::ToVector(b.Str()); }

class ItemUseDispatcher : public ::testing::Test {
protected:
    // A fatal assertion here makes gtest skip the test body but still run TearDown.
    void SetUp() override {
        ResetPerformanceTimer();
        clock.GetElapsedTime();
        SetServiceIndex(0);
        // The files go to disk before the region and item managers are created, because both are
        // given paths under this root.
        kit::WriteRequiredItemData(root);
        const TableLayout& layout = ItemWeaponTableLayout();
        kit::RecordFileBuilder weapons(layout);
        // These rows are separate from the scripts map: Give attaches the script built by Script,
        // not one read from this table.
        kit::AddItemRecord(weapons, layout, int(kUseMount), "Horse", 0);
        kit::AddItemRecord(weapons, layout, int(kUsePotion), "Potion", 27);
        weapons.WriteTo(root, "data/ItemWeapon.bin");
        // This points at a fixture member, so TearDown has to clear it before the fixture goes
        // away.
        g_pExpTable = &levels;
        // Rooms 191-194 lie on tile (4, 1).
        root.WriteFile("world/region/4-1.rdf", kit::MakeRdfFile({{10, 10, kit::RegionRoomCell(1, 192)}}));
        // Room 124 lies on tile (5, 0).
        root.WriteFile("world/region/5-0.rdf", kit::MakeRdfFile({{10, 10, kit::RegionRoomCell(1, 124)}}));
        regions = CreateRegionMgr((root.Path() + "\\data").c_str(), (root.Path() + "\\world\\region").c_str());
        items = std::make_unique<NuvorItemManager>(root.Path(), 0);
        player = std::make_unique<CPlayer>();
        player->SetCharacterId(500);
        player->name = "Me";
        player->key.type = 0x30100;
        g_pPlayerEntity = player.get();
        // The slots are borrowed from the player and are valid as long as it lives.
        slots = player->GetItemSlotManager();
        ASSERT_NE(slots, nullptr);
        slots->SetOwner(player.get());
        // Registration comes before the connection, so the protocols are known to the core by the
        // time a frame can arrive.
        RegisterItemProtocols(core);
        RegisterItemUseProtocols(core);
        RegisterMsgBoxRequestProtocols(core);
        RegisterSkillProtocols(core);
        RegisterItemPetProtocols(core);
        RegisterMailProtocols(core);
        RegisterEntityRequests(core);
        RegisterInvitationProtocols(core);
        RegisterAppearanceNoticeProtocols(core);
        ASSERT_TRUE(kit::ConnectToDouble(core, server));
    }
    // Boxes are closed while the player, its slots and the region data still exist.
    void TearDown() override {
        boxes.CloseAllBoxes();
        // The flag is set through a static call and outlives the fixture, so it is cleared to keep
        // one test from changing the next.
        PvPBattlefieldState::SetInBattlefield(false);
        g_pPlayerEntity = nullptr;
        player.reset();
        DestroyRegionMgr();
        g_pExpTable = nullptr;
        ResetPerformanceTimer();
    }
    // Creates the script on first use and rewrites its name and kind on later calls. Asking for
    // one type with kind 27 and then 5 leaves "Item5" and kind 5 on the script both items share.
    CWeaponScript& Script(uint32_t type, int kind) {
        auto& script = scripts[type];
        if (!script) script = std::make_unique<CWeaponScript>();
        script->type = int(type);
        script->displayName = "Item" + std::to_string(kind);
        script->attributes.Set(IAT_ITEM_TYPE, kind);
        return *script;
    }
    // The pointer is returned even when SetItem refuses the slot; the test is then marked failed
    // but keeps running.
    NuvorItem* Give(uint32_t type, int kind, uint32_t id, int inven, int slot, int stack = 1) {
        auto* item = new NuvorItem(NuvorID2(type, id), &Script(type, kind));
        item->SetAttribute(IAT_ITEM_TYPE, kind);  // items of one type may differ in kind here
        item->SetAttribute(IAT_CUR_STACK, stack);
        EXPECT_TRUE(slots->SetItem(inven, slot, item, nullptr));
        return item;
    }
    // A wrong count fails the test without stopping it, so a caller that indexes the result may be
    // holding a shorter list than it asked for.
    std::vector<kit::GameServerDouble::Frame> Sent(size_t count) {
        auto frames = kit::TakeSentFrames(core, server, count);
        EXPECT_EQ(frames.size(), count);
        return frames;
    }
    bool NothingSent() {
        // Queued data is flushed first, otherwise a request still waiting in the core would look
        // like silence.
        core.FlushSend();
        const bool none = !server.WaitForFrames(1, 60);
        // Whatever did arrive is dropped, so it is not counted by a later check.
        server.ClearReceived();
        return none;
    }
    // The condition must be false on entry: if it already holds, the loop never pumps the core and
    // the frame stays unprocessed.
    void Answer(uint16_t opcode, const std::vector<uint8_t>& body, const std::function<bool()>& done) {
        ASSERT_TRUE(server.SendFrame(opcode, body));
        // The frame may take several rounds to arrive. With 500 rounds and a 2 ms sleep in each,
        // the limit is at least about one second.
        for (int i = 0; i < 500 && !done(); ++i) {
            core.ProcessNetwork(kFrameGame);
            if (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_TRUE(done()) << std::hex << opcode;
    }
    // An empty result means either no line yet or a last line without text.
    std::string LastLine() const { return window.lines.empty() ? "" : window.lines.back().text; }
    void SetContent(int content, bool on) { contents.RegisterContent(content, on ? 1 : 0, TAG_0_0_0_0, -1); }
    // Maps the item error code to its text number and puts "T" in front, the form expected in the
    // chat.
    static std::string ErrorText(int code) { return "T" + std::to_string(NuvorItemManager::ItemErrorText(code)); }
    template <class Window>
    Window* Add() {
        auto* window = new Window(&ui);
        ui.AddWindow(window);
        return window;
    }

    // Members are destroyed in reverse order, so the root outlives everything below it, and the
    // scripts outlive the player whose items point at them.
    kit::TempDataRoot root;
    kit::TextInputRig rig;
    kit::ScriptedClock scripted;
    NuvorSystemClass clock;
    CContentsManager contents;
    // Error codes are listed by the text number they map to, not by the code itself. A test that
    // expects a new text needs its number here.
    kit::ChatTexts texts{std::vector<int>{7000083, 70395, 6549, 6704, 1400021, 1931042, 6509, 124, 6430, 6475, 6476, 5300, 2006202,
                          1108, 1105, 500014, 500015, 19036, 19080, 19081, 6304, 11102, 19038, 1501, 1102, 11831,
                          NuvorItemManager::ItemErrorText(51), NuvorItemManager::ItemErrorText(19),
                          NuvorItemManager::ItemErrorText(96), 1400019, 105, 1900068,
                          // the special uses
                          2800, 2801, 2812, 2813, 2814, 2815, 2816, 2907, 2909, 2910, 9903, 1905259, 1905260, 1905261,
                          1905262, 6103, 6104, 5600, 3302, 3305, 4201, 5062, 1900066, 1102}};
    CProtocolDataPool pool{64, 16};
    CDisposer core{0, 20000};
    CUIMgr ui{false};
    CUIMsgBoxMgr boxes;
    kit::RecordingChatWindow window;
    kit::EntityWorld world;
    CRegionMgr* regions = nullptr;
    CExpTable levels{"/nonexistent-exp-table"};
    // The unique_ptr keeps a script at one address while the map grows, which the items' raw
    // pointers depend on.
    std::map<uint32_t, std::unique_ptr<CWeaponScript>> scripts;
    std::unique_ptr<NuvorItemManager> items;
    std::unique_ptr<CPlayer> player;
    NuvorItemSlotManager* slots = nullptr;
    kit::GameServerDouble server;
};

}  // namespace item_use_kit
