/*
 * Checks how NuvorItemManager handles an item's sockets: how many it has, what each holds, and
 * when the server must be asked. The first fixture builds a manager on temporary tables and feeds
 * it answers and notices as raw bytes, with no network. One record per item id ties the calls
 * together: an answer creates or replaces it, and change and clear notices then edit it. The
 * second fixture adds the protocol core, lock and chat window, to follow a request to a server
 * double and its answer back through the registered unpack function.
 */
#include "EntityManager/EntityFactory.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/UIMgr.h"
#include "Interface3/Chat/ChatWindows.h"
#include "Network/ItemProcessProtocols.h"
#include "Network/NetLocker.h"
#include "Network/ProtocolData.h"
#include "app/state/NuvorSystem.h"
#include "item/ItemAttributes.h"
#include "item/ItemScript.h"
#include "item/ItemScriptManager.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"
#include "support/ClientLink.h"
#include "support/ChatKit.h"
#include "support/GameServerDouble.h"
#include "support/ItemKit.h"
#include "support/TestKit.h"
#include "support/UiKit.h"
#include "tables/DataTableSchemas.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr uint32_t kSocketSword = 0x280001, kPlain = 0x280002;

class ItemSockets : public ::testing::Test {
protected:
    // The weapon table is written before the manager is built on the same folder, so both test
    // types are there for CreateItemFromID2. Character id 500 returns later as the last field of
    // the socket request.
    void SetUp() override {
        SetServiceIndex(0);
        kit::WriteRequiredItemData(root);
        const TableLayout& layout = ItemWeaponTableLayout();
        kit::RecordFileBuilder weapons(layout);
        kit::AddItemRecord(weapons, layout, int(kSocketSword), "Sword", 1).Set("MaxSocketMask", 30012);
        kit::AddItemRecord(weapons, layout, int(kPlain), "Plain", 1);
        weapons.WriteTo(root, "data/ItemWeapon.bin");
        items = std::make_unique<NuvorItemManager>(root.Path(), 0);
        player.SetCharacterId(500);
        g_pPlayerEntity = &player;
    }
    // The global points at a fixture member, so it is cleared before that member is destroyed.
    void TearDown() override { g_pPlayerEntity = nullptr; }

    // The caller owns the item. A socketDigit of 0 leaves option 75 untouched instead of writing a
    // zero.
    std::unique_ptr<NuvorItem> Make(uint32_t type, uint32_t id, int socketDigit = 0) {
        std::unique_ptr<NuvorItem> item(items->CreateItemFromID2(NuvorID2(type, id)));
        if (item && socketDigit) item->SetOption(75, socketDigit);
        return item;
    }
    // Parses the body and hands the result straight to the manager. A failed ASSERT here leaves
    // Store but not the calling test, which runs on with the old record.
    void Store(const std::string& body) {
        SocketAnswer answer;
        ASSERT_TRUE(answer.Read(reinterpret_cast<const uint8_t*>(body.data()), body.size()));
        items->OnSocketAnswer(answer);
    }
    static const uint8_t* Bytes(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

    // Declared ahead of items, so the folder outlives the manager built on it.
    kit::TempDataRoot root;
    CEntityFactory factory;
    std::unique_ptr<NuvorItemManager> items;
    CPlayer player;
};

TEST_F(ItemSockets, CountsComeFromTheSocketNumbersDigits) {
    // The type's maximum is 3, the largest digit in 30012.
    EXPECT_EQ(items->GetMaxSocketCount(1, kSocketSword), 3);
    EXPECT_EQ(items->GetMaxSocketCount(1, kPlain), 0);
    EXPECT_EQ(items->GetMaxSocketCount(40, kSocketSword), 0);  // not an equipment kind
    // Option 75 picks a digit of 30012 counting from the right, starting at 1: place 1 is 2, place
    // 2 is 1, places 3 and 4 are 0, place 5 is 3. The values 0, 9 and 1000 name no digit and give
    // 0 sockets.
    const std::pair<int, int> digits[] = {{1, 2}, {2, 1}, {3, 0}, {4, 0}, {5, 3}, {0, 0}, {9, 0}, {1000, 0}};
    for (const auto& [digit, count] : digits) {
        auto item = Make(kSocketSword, 1, digit);
        EXPECT_EQ(items->GetSocketCount(item.get()), count) << "option 75 = " << digit;
    }
    // Socket number 0: the option stands as the count, and without sockets nothing is asked.
    auto plain = Make(kPlain, 2);
    EXPECT_EQ(items->GetSocketCount(plain.get()), 0);
    // True here means that nothing is left to ask for, not that a record exists. Once option 75
    // gives this item two sockets, the same call turns false.
    EXPECT_TRUE(items->HasSocketInfo(plain.get()));
    plain->SetOption(75, 2);
    EXPECT_EQ(items->GetSocketCount(plain.get()), 2);
    EXPECT_FALSE(items->HasSocketInfo(plain.get()));
    EXPECT_EQ(items->GetSocketCount(nullptr), 0);
}

TEST_F(ItemSockets, AnswersLandAtTheirIndexesAndUntrustedValuesAreBounded) {
    auto sword = Make(kSocketSword, 9, 1);
    EXPECT_FALSE(items->HasSocketInfo(sword.get()));
    // Entries go to the place they name, not the order they arrive in. Place 4 is accepted
    // although the count is 2, so the count does not limit the places.
    Store(kit::SocketAnswerBody(0, kSocketSword, 9, 2, {{4, 0x2C0005, 7}, {0, 0x2C0006, 1}}));
    const SocketRecord* record = items->GetSocketInfo(sword.get());
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(items->HasSocketInfo(sword.get()));
    EXPECT_EQ(record->count, 2);
    EXPECT_EQ(record->entries[4].itemType, 0x2C0005);
    EXPECT_EQ(record->entries[4].state, 7);
    EXPECT_EQ(record->entries[0].itemType, 0x2C0006);
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(record->entries[i].itemType, 0) << i;
    EXPECT_EQ(items->GetSocketOwnerType(9), kSocketSword);
    EXPECT_EQ(items->GetSocketedItemType(sword.get(), 4), 0x2C0005u);

    // A count above 5 counts as 5; an entry naming place 5 or more is dropped.
    Store(kit::SocketAnswerBody(0, kSocketSword, 9, 200, {{1, 11, 1}, {5, 12, 1}, {255, 13, 1}, {2, 14, 1}, {3, 15, 1}}));
    // Looked up again, so the checks do not rely on the earlier pointer surviving the second
    // answer.
    record = items->GetSocketInfo(sword.get());
    EXPECT_EQ(record->count, 5);
    EXPECT_EQ(record->entries[1].itemType, 11);
    EXPECT_EQ(record->entries[4].itemType, 0);  // replaced, not merged
    EXPECT_EQ(record->entries[3].itemType, 15);

    // A short answer is refused by the reader.
    SocketAnswer cut;
    const std::string body = kit::SocketAnswerBody(0, kSocketSword, 9, 1, {});
    // The size argument alone cuts the answer; the string behind it stays whole.
    EXPECT_FALSE(cut.Read(Bytes(body), 58));
}

TEST_F(ItemSockets, NoticesChangeAndClearEntries) {
    auto sword = Make(kSocketSword, 9, 5);
    // Without a record a notice changes nothing.
    const std::string early = kit::SocketChangeNotice(9, 0x2C0005, 1, 2, 1);
    items->ApplySocketChange(Bytes(early), early.size());
    EXPECT_EQ(items->GetSocketInfo(sword.get()), nullptr);

    // An answer without entries still creates the record that the following notices need.
    Store(kit::SocketAnswerBody(0, kSocketSword, 9, 3, {}));
    // The third argument selects the change: 1 puts the item type in, 2 empties the place, 3 marks
    // it broken. The fourth is the place.
    const std::string set = kit::SocketChangeNotice(9, 0x2C0005, 1, 2, 4);
    items->ApplySocketChange(Bytes(set), set.size());
    EXPECT_EQ(items->GetSocketedItemType(sword.get(), 2), 0x2C0005u);
    const std::string broken = kit::SocketChangeNotice(9, 0, 3, 1, 1);
    items->ApplySocketChange(Bytes(broken), broken.size());
    EXPECT_TRUE(items->IsSocketBroken(sword.get(), 1));
    EXPECT_FALSE(items->IsSocketBroken(sword.get(), 2));
    // The notice still carries an item type, yet the place must read 0 afterwards.
    const std::string emptied = kit::SocketChangeNotice(9, 0x2C0005, 2, 2, 1);
    items->ApplySocketChange(Bytes(emptied), emptied.size());
    EXPECT_EQ(items->GetSocketedItemType(sword.get(), 2), 0u);
    // Index 5 and a cut notice are dropped.
    const std::string outside = kit::SocketChangeNotice(9, 0x2C0005, 1, 5, 1);
    items->ApplySocketChange(Bytes(outside), outside.size());
    items->ApplySocketChange(Bytes(set), 26);

    const std::string clear = kit::SocketClearNotice(9, 1);
    items->ClearSocketEntry(Bytes(clear), clear.size());
    // Clearing a place also removes its broken mark.
    EXPECT_FALSE(items->IsSocketBroken(sword.get(), 1));
    const std::string clearOutside = kit::SocketClearNotice(9, 7);
    items->ClearSocketEntry(Bytes(clearOutside), clearOutside.size());
}

TEST_F(ItemSockets, DivisionTradeAndOptionRules) {
    auto sword = Make(kSocketSword, 3);
    CItemScript* script = items->GetItemScriptManager()->Find(int(kSocketSword));
    EXPECT_TRUE(NuvorItemManager::CanDivideItem(sword.get()));
    // Set on the type's script after the sword was made, and the sword still follows it. A timer
    // type of 1000000 allows division and 1000001 refuses it.
    script->attributes.Set(IAT_TIMER_TYPE, 1000001);
    EXPECT_FALSE(NuvorItemManager::CanDivideItem(sword.get()));
    script->attributes.Set(IAT_TIMER_TYPE, 1000000);
    EXPECT_TRUE(NuvorItemManager::CanDivideItem(sword.get()));
    sword->SetOption(76, 3);
    EXPECT_FALSE(NuvorItemManager::CanDivideItem(sword.get()));
    // Taken off 3, the value of an already bound item, so the next refusal does not come from
    // that.
    sword->SetOption(76, 1);
    script->attributes.Set(IAT_DESCRIPTION, 12);
    EXPECT_FALSE(NuvorItemManager::CanDivideItem(sword.get()));
    EXPECT_FALSE(NuvorItemManager::CanDivideItem(nullptr));

    auto plain = Make(kPlain, 4);
    EXPECT_EQ(NuvorItemManager::CountOptions(plain.get()), 0);
    plain->SetOption(5, 1);
    // Options are counted when they are not zero, negative ones included: 1 and -3 make two
    // options.
    plain->SetOption(80, -3);
    EXPECT_EQ(NuvorItemManager::CountOptions(plain.get()), 2);

    EXPECT_FALSE(items->GetTradeRestriction(plain.get()));
    script = items->GetItemScriptManager()->Find(int(kPlain));
    script->attributeTypes[5] = 151;
    EXPECT_TRUE(items->GetTradeRestriction(plain.get()));
    EXPECT_FALSE(items->GetTradeRestriction(nullptr));  // nothing carried
}

// These members are constructed before the inherited SetUp runs, so the core, lock and windows
// exist before the item manager does. They are also destroyed before the base fixture's manager
// and player.
class SocketMessages : public ItemSockets {
protected:
    kit::TextInputRig rig;
    NuvorSystemClass clock;
    kit::ChatTexts texts{1101, 6470};
    CProtocolDataPool pool{64, 16};
    CDisposer core{0, 20000};
    NetLocker locker;
    CUIMgr ui{false};
    kit::RecordingChatWindow window;
};

TEST_F(SocketMessages, TheRequestAndAnswerHoldAtTheServerDouble) {
    RegisterItemProcessProtocols(core);
    kit::GameServerDouble server;
    ASSERT_TRUE(kit::ConnectToDouble(core, server));
    auto sword = Make(kSocketSword, 0x1234, 1);
    // The 77 does not travel: the frame holds just the item type, item id and character id.
    ASSERT_TRUE(items->RequestSocketInfo(sword.get(), 77));
    EXPECT_TRUE(locker.IsLocked(RCM_ITEM_PROCESS));
    core.FlushSend();
    ASSERT_TRUE(server.WaitForFrames(1));
    const auto frame = server.Received()[0];
    EXPECT_EQ(frame.opcode, RCM_ITEM_PROCESS);
    // Twelve bytes, low byte first; the character id 500 (0x1F4) goes out as F4 01 00 00.
    const std::string expected = kit::LeBytes().U32(kSocketSword).U32(0x1234).U32(500).Str();
    EXPECT_EQ(std::string(frame.body.begin(), frame.body.end()), expected);

    CProtocol* kind = core.FindProtocol(RCM_ITEM_PROCESS);
    ASSERT_TRUE(kind && kind->unpack);
    // Answers go directly to the registered unpack function, which returns 0 for a handled answer,
    // refusals included, and 1 for one it cannot read.
    auto answer = [&](const std::string& body) {
        CProtocolData data = CProtocolData::Wrap(int32_t(body.size()), reinterpret_cast<const uint8_t*>(body.data()));
        return kind->unpack(&data);
    };
    // A refusal shows the processing error and frees the lock all the same.
    EXPECT_EQ(answer(kit::SocketAnswerBody(3, kSocketSword, 0x1234, 1, {{0, 5, 1}})), 0);
    EXPECT_FALSE(locker.IsLocked(RCM_ITEM_PROCESS));
    // The refused answer carried an entry for place 0, but nothing of it is stored.
    EXPECT_EQ(items->GetSocketInfo(sword.get()), nullptr);
    ASSERT_FALSE(window.lines.empty());
    EXPECT_EQ(window.lines.back().text, "T1101");
    EXPECT_EQ(window.lines.back().type, 12);

    // The refusal released the lock, so it is taken again by hand to stand for a new request in
    // progress.
    locker.Lock(RCM_ITEM_PROCESS);
    EXPECT_EQ(answer(kit::SocketAnswerBody(0, kSocketSword, 0x1234, 1, {{0, 5, 1}})), 0);
    EXPECT_FALSE(locker.IsLocked(RCM_ITEM_PROCESS));
    ASSERT_NE(items->GetSocketInfo(sword.get()), nullptr);
    // A cut answer is reported as a failure and frees the lock.
    locker.Lock(RCM_ITEM_PROCESS);
    EXPECT_EQ(answer(kit::SocketAnswerBody(0, kSocketSword, 0x1234, 1, {}).substr(0, 40)), 1);
    EXPECT_FALSE(locker.IsLocked(RCM_ITEM_PROCESS));
}

}  // namespace
