// The world map's memos: the editor opened by a double click on a region tile, the add, change,
// delete and list requests against hand-written bodies, and the answers, each applied to the memo
// its request was sent for.
#include "Interface3/MiniMap/WorldMapManager.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/EditControl.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIMgr.h"
#include "Interface3/MiniMap/UIWorldMapMemo.h"
#include "Interface3/MiniMap/UIWorldMapTile.h"
#include "Network/Disposer.h"
#include "Network/ProtocolRegistration.h"
#include "Network/WorldStateMessages.h"
#include "app/state/ContentsManager.h"
#include "tables/RegionMgr.h"
#include "tables/TableSchemas.h"

#include "support/ChatKit.h"
#include "support/ClientLink.h"
#include "support/GameServerDouble.h"
#include "support/LeBytes.h"
#include "support/NaviFiles.h"
#include "support/ProtocolDispatch.h"
#include "support/TableKit.h"
#include "support/TestKit.h"
#include "support/UiKit.h"

#include <gtest/gtest.h>

namespace world_map_memos_test {

// Ties three things together: the region row written in SetUp, the map number inside each
// hand-written memo record, and the map that ResolvePlayerMap(1, 0) must arrive at.
constexpr int kTile = 1;

// Requests travel over a real connection from core to the server double and are read back with
// Sent, while answers are injected straight into the dispatcher with DispatchBody. A test
// therefore decides exactly when an answer arrives, including late or without any request before
// it.
class WorldMapMemos : public ::testing::Test {
protected:
    // The order matters: the tables and the region file are on disk before CreateRegionMgr is
    // given their folders, the protocols are registered before the connection is made, and
    // g_pPlayerEntity is set before the map manager exists. A failed ASSERT here skips the test
    // body, but TearDown still runs.
    void SetUp() override {
        ASSERT_TRUE(kit::WriteWindowLayouts(root));
        kit::RecordFileBuilder regions(RegionTableLayout());
        regions.Add().Set("ID", 1).Set("KoreanName", "Meadow").Set("WorldMapIndex", kTile);
        regions.WriteTo(root, "data/Region.bin");
        kit::RecordFileBuilder rooms(RoomTableLayout());
        rooms.Add().Set("ID", 3).Set("KoreanName", "Barn").Set("MapIndex", 4);
        rooms.WriteTo(root, "data/Room.bin");
        // The cell names region 1 and room 0, so the region's WorldMapIndex decides the map. Room
        // 3 has a MapIndex of its own, 4, which must not be picked.
        root.WriteFile("world/region/1-1.rdf", kit::MakeRdfFile({{10, 20, kit::RegionRoomCell(1, 0)}}));
        CreateRegionMgr((root.Path() + "\\data").c_str(), (root.Path() + "\\world\\region").c_str());
        for (auto registrar : ProtocolRegistrars()) registrar(core);
        ASSERT_TRUE(kit::ConnectToDouble(core, server));
        // Four different bytes, so a request that wrote the id in the wrong byte order would not
        // match the expected body.
        player.key.id = 0x0A0B0C0D;
        g_pPlayerEntity = &player;
        map = new CWorldMapManager(&ui, 100, 0, 700, 600);
        ui.AddWindow(map);
        map->ResolvePlayerMap(1, 0);
        map->ShowMap();
        tile = dynamic_cast<CUIWorldMapTile*>(map->currentMap);
        ASSERT_NE(tile, nullptr);
        ASSERT_EQ(map->shownMap, kTile);
        ASSERT_NE(map->memoMarkTemplate, nullptr);
        ASSERT_NE(map->GetMemoWindow()->GetInput(), nullptr);
        map->Update(0.0f);
    }
    void TearDown() override {
        g_pPlayerEntity = nullptr;
        DestroyRegionMgr();
    }
    // Offsets are relative to the tile's map origin, so a test can speak of pixels 0 to 511
    // wherever the window stands. The result tells whether the map took the click.
    bool DoubleClick(int dx, int dy) {
        cursor.MoveTo(tile->mapOriginX + dx, tile->mapOriginY + dy);
        return map->OnLButtonDblClk();
    }
    // A memo typed at a point of the tile and saved.
    void Save(int dx, int dy, const char* text) {
        // A failed ASSERT leaves only this helper; the calling test goes on and fails later on the
        // missing frame.
        ASSERT_TRUE(DoubleClick(dx, dy));
        map->GetMemoWindow()->GetInput()->SetText(text);
        map->SubmitMemo();
    }
    // With a count of 0 there is no frame to wait for, so a short wait of 150 replaces the usual
    // limit. Sent(0) is used to drop frames left over from earlier steps.
    std::vector<kit::GameServerDouble::Frame> Sent(size_t count) {
        return kit::TakeSentFrames(core, server, count, count ? kit::kSentFramesWaitMs : 150);
    }
    // The body is the result byte alone: 0 accepts and another value is the refusal code. It names
    // no memo, so the client has to remember which request is being answered.
    int Answer(uint32_t opcode, uint8_t result) { return kit::DispatchBody(core, opcode, {result}); }
    // Fixed layout of 39 bytes: x and y take 2 each, the map number 4, and the text field 31,
    // which holds 30 characters and a closing zero.
    static std::string Record(int x, int y, int mapNumber, const char* text) {
        return kit::LeBytes().U16(uint16_t(x)).U16(uint16_t(y)).U32(uint32_t(mapNumber)).Text(text, 31).Str();
    }
    static std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }
    // A 587-byte list answer of count records at (20 + 30 i, 40) with texts "m<i>".
    static std::vector<uint8_t> ListBody(int count, int records) {
        // Two header bytes, result and count, plus 15 records of 39 bytes give 2 + 585 = 587. The
        // claimed count and the records really written are separate arguments, so a test can make
        // the header claim more than the body can hold.
        std::string body = kit::LeBytes().U8(0).U8(uint8_t(count)).Str();
        for (int i = 0; i < records && i < 15; ++i) body += Record(20 + 30 * i, 40, kTile, ("m" + std::to_string(i)).c_str());
        body.resize(587, '\0');
        return Bytes(body);
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const WorldMapMemo& m : map->GetMemos()) texts.push_back(m.memo.text);
        return texts;
    }
    bool Posted(const std::string& text) const {
        return std::any_of(chat.lines.begin(), chat.lines.end(), [&](const auto& l) { return l.text == text; });
    }

    kit::TempDataRoot root;
    kit::TextInputRig rig;
    kit::CursorState cursor;
    // Each listed id gets a text made of T and the number, which is why the tests look for T2521,
    // T2513 and T2514 in the chat.
    kit::ChatTexts texts{2521, 2513, 2514};
    CContentsManager contents;
    CProtocolDataPool pool{64, 16};
    CDisposer core{0, 20000};
    CUIMgr ui{false};
    kit::RecordingChatWindow chat;
    kit::GameServerDouble server;
    CPlayer player;
    CWorldMapManager* map = nullptr;
    CUIWorldMapTile* tile = nullptr;
};

TEST_F(WorldMapMemos, TheMapIsHalfOpenAndTheEditorOpensAtThePointOrAboveIt) {
    EXPECT_FALSE(DoubleClick(512, 100));
    EXPECT_FALSE(map->GetMemoWindow()->IsActive());
    EXPECT_FALSE(DoubleClick(100, 512));
    EXPECT_FALSE(DoubleClick(-1, 100));
    CUIWorldMapMemo* editor = map->GetMemoWindow();
    // Offset 0 belongs to the map on both axes, while -1 and 512 were refused above. Here the
    // editor has room, so its own top-left corner lies on the clicked point.
    ASSERT_TRUE(DoubleClick(0, 0));
    EXPECT_TRUE(editor->IsActive());
    EXPECT_EQ(editor->editsExisting, 0);
    EXPECT_EQ(editor->GetX(), tile->mapOriginX);
    EXPECT_EQ(editor->GetY(), tile->mapOriginY);
    // Near the bottom-right corner it opens above and to the left of the point.
    ASSERT_TRUE(DoubleClick(511, 511));
    EXPECT_EQ(editor->GetX(), tile->mapOriginX + 511 - editor->GetWidth());
    EXPECT_EQ(editor->GetY(), tile->mapOriginY + 511 - editor->GetHeight());
    // pointX keeps the clicked point although the window itself was shifted by its width. The
    // saved memo takes its position from the point, not from the window's corner.
    EXPECT_EQ(editor->pointX, tile->mapOriginX + 511);
}

TEST_F(WorldMapMemos, RequestsEqualHandWrittenBodies) {
    map->Activate();
    // Activating the map sends the list request, whose body is just the player's id in four
    // little-endian bytes.
    auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x1E03);
    EXPECT_EQ(Bytes(std::string(frames[0].body.begin(), frames[0].body.end())), Bytes(kit::LeBytes().U32(0x0A0B0C0D).Str()));

    // A point at offset 512 is still sent (the editor may be given one past the last column).
    ASSERT_TRUE(DoubleClick(511, 7));
    // A click at 512 would be refused, so the editor is opened at 511, the last accepted column,
    // and its point is then moved by hand. SubmitMemo subtracts the map origin again, which gives
    // x = 512 in the record.
    map->GetMemoWindow()->pointX = tile->mapOriginX + 512;
    map->GetMemoWindow()->GetInput()->SetText("camp by the river");
    map->SubmitMemo();
    frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x1E01);
    EXPECT_EQ(frames[0].body, Bytes(Record(512, 7, kTile, "camp by the river")));
    EXPECT_FALSE(map->GetMemoWindow()->IsActive());
    // Thirty characters are kept of a thirty-one-character text; an empty new memo is not sent.
    Save(3, 4, "0123456789012345678901234567890");
    ASSERT_TRUE(DoubleClick(3, 4));
    map->GetMemoWindow()->GetInput()->ClearText();
    map->SubmitMemo();
    frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].body, Bytes(Record(3, 4, kTile, "012345678901234567890123456789")));
    // 2 + 2 + 4 + 31 bytes. Index 38 is the last byte of the text field and must stay zero even
    // when all 30 characters are used.
    EXPECT_EQ(frames[0].body.size(), 39u);
    EXPECT_EQ(frames[0].body[38], 0);

    // Two adds are waiting now, at (512, 7) and at (3, 4), and one answer arrives. It settles the
    // older request: the single memo in the list is the one at (512, 7), as the change request
    // below confirms.
    ASSERT_EQ(Answer(kMemoAddOpcode, 0), 0);
    ASSERT_EQ(map->GetMemos().size(), 1u);
    // The reference stays usable to the end of the test because no further answer is dispatched,
    // so the list neither grows nor shrinks.
    const WorldMapMemo& memo = map->GetMemos()[0];
    cursor.MoveTo(memo.marker->GetX() + 1, memo.marker->GetY() + 1);
    ASSERT_TRUE(map->OnLButtonDblClk());
    EXPECT_EQ(map->GetMemoWindow()->editsExisting, 1);
    map->GetMemoWindow()->GetInput()->SetText("ford");
    map->SubmitMemo();
    frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x1E04);
    // A change sends the full 39-byte record with the memo's stored position and the new text. The
    // position and map number identify the memo, since no separate id is sent.
    EXPECT_EQ(frames[0].body, Bytes(Record(512, 7, kTile, "ford")));

    cursor.MoveTo(memo.marker->GetX() + 1, memo.marker->GetY() + 1);
    ASSERT_TRUE(map->OnLButtonDblClk());
    map->RequestDeleteMemo();
    frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x1E02);
    // A delete needs only the position and the map number, 8 bytes without the text field.
    EXPECT_EQ(frames[0].body, Bytes(kit::LeBytes().U16(512).U16(7).U32(kTile).Str()));
}

TEST_F(WorldMapMemos, AnEditToAnEmptyTextDeletesTheMemo) {
    ASSERT_EQ(kit::DispatchBody(core, kMemoListOpcode, ListBody(1, 1)), 0);
    ASSERT_EQ(map->GetMemos().size(), 1u);
    Sent(0);
    const WorldMapMemo& memo = map->GetMemos()[0];
    cursor.MoveTo(memo.marker->GetX() + 1, memo.marker->GetY() + 1);
    ASSERT_TRUE(map->OnLButtonDblClk());
    map->GetMemoWindow()->GetInput()->ClearText();
    // Submitting an existing memo with no text turns into a delete request, 0x1E02, instead of a
    // change. The memo leaves the list only when the answer comes, so the reference above must not
    // be used after that.
    map->SubmitMemo();
    auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, 0x1E02);
    EXPECT_EQ(frames[0].body, Bytes(kit::LeBytes().U16(20).U16(40).U32(kTile).Str()));
    ASSERT_EQ(Answer(kMemoDeleteOpcode, 0), 0);
    EXPECT_TRUE(map->GetMemos().empty());
}

TEST_F(WorldMapMemos, ANewMemoStartsWithAnEmptyEditBox) {
    ASSERT_EQ(kit::DispatchBody(core, kMemoListOpcode, ListBody(1, 1)), 0);
    const WorldMapMemo& memo = map->GetMemos()[0];
    cursor.MoveTo(memo.marker->GetX() + 1, memo.marker->GetY() + 1);
    ASSERT_TRUE(map->OnLButtonDblClk());
    std::string text;
    map->GetMemoWindow()->GetMemoText(text);
    EXPECT_EQ(text, "m0");
    map->CloseMemoWindow();
    // The same editor window serves both cases, so the text m0 loaded for the existing memo has to
    // be emptied when it opens for a new one.
    ASSERT_TRUE(DoubleClick(300, 300));  // a free point: a new memo
    map->GetMemoWindow()->GetMemoText(text);
    EXPECT_EQ(text, "");
}

TEST_F(WorldMapMemos, AListClaimingSixteenAddsFifteenAndAFullListRefusesOnlyNewMemos) {
    // The header claims 16, but the fifteenth record ends at byte 587, the end of the body. A
    // sixteenth would have to be read from beyond it.
    ASSERT_EQ(kit::DispatchBody(core, kMemoListOpcode, ListBody(16, 15)), 0);
    ASSERT_EQ(map->GetMemos().size(), 15u);
    EXPECT_TRUE(map->memoListLoaded);
    EXPECT_EQ(map->GetMemos()[14].memo.text, "m14");
    // The 16th new memo: text 2521, no editor.
    EXPECT_FALSE(DoubleClick(300, 300));
    EXPECT_TRUE(Posted("T2521"));
    EXPECT_FALSE(map->GetMemoWindow()->IsActive());
    // Editing one of them still works.
    const WorldMapMemo& memo = map->GetMemos()[5];
    cursor.MoveTo(memo.marker->GetX() + 1, memo.marker->GetY() + 1);
    ASSERT_TRUE(map->OnLButtonDblClk());
    EXPECT_EQ(map->selectedMemo, 5);
    EXPECT_EQ(map->GetMemoWindow()->editsExisting, 1);
    // A failed list clears the loaded mark, so the next opening asks again.
    std::vector<uint8_t> failed(587, 0);
    failed[0] = 1;
    // A failed list is still a well-formed answer, so dispatching it returns 0. A non-zero return
    // is kept for a body of the wrong size, such as the 586 bytes below. Neither of them removes
    // the 15 memos already held.
    ASSERT_EQ(kit::DispatchBody(core, kMemoListOpcode, failed), 0);
    EXPECT_TRUE(Posted("T2514"));
    EXPECT_FALSE(map->memoListLoaded);
    // A short body is refused without touching the list.
    EXPECT_NE(kit::DispatchBody(core, kMemoListOpcode, std::vector<uint8_t>(586, 0)), 0);
    EXPECT_EQ(map->GetMemos().size(), 15u);
}

TEST_F(WorldMapMemos, DeletingTheLastAndAMiddleMemoKeepsTheOthersInOrder) {
    ASSERT_EQ(kit::DispatchBody(core, kMemoListOpcode, ListBody(4, 4)), 0);
    // Index 3 goes first and is the last of four; of the remaining m0, m1 and m2, index 1 is then
    // the middle one. The reference is taken anew on each pass because the answer removes an entry
    // from the list.
    for (int index : {3, 1}) {
        const WorldMapMemo& memo = map->GetMemos()[size_t(index)];
        cursor.MoveTo(memo.marker->GetX() + 1, memo.marker->GetY() + 1);
        ASSERT_TRUE(map->OnLButtonDblClk());
        map->RequestDeleteMemo();
        ASSERT_EQ(Answer(kMemoDeleteOpcode, 0), 0);
    }
    EXPECT_EQ(Texts(), (std::vector<std::string>{"m0", "m2"}));
    // A refused delete says so and asks for the list at the next opening.
    const WorldMapMemo& memo = map->GetMemos()[0];
    cursor.MoveTo(memo.marker->GetX() + 1, memo.marker->GetY() + 1);
    ASSERT_TRUE(map->OnLButtonDblClk());
    map->RequestDeleteMemo();
    ASSERT_EQ(Answer(kMemoDeleteOpcode, 6), 0);
    EXPECT_TRUE(Posted("T2513"));
    EXPECT_FALSE(map->memoListLoaded);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"m0", "m2"}));
}

TEST_F(WorldMapMemos, AStaleAnswerChangesOnlyTheMemoItWasSentFor) {
    ASSERT_EQ(kit::DispatchBody(core, kMemoListOpcode, ListBody(3, 3)), 0);
    // Memo 0 is edited; before the answer the user opens memo 2.
    const WorldMapMemo& first = map->GetMemos()[0];
    cursor.MoveTo(first.marker->GetX() + 1, first.marker->GetY() + 1);
    ASSERT_TRUE(map->OnLButtonDblClk());
    map->GetMemoWindow()->GetInput()->SetText("changed");
    map->SubmitMemo();
    const WorldMapMemo& third = map->GetMemos()[2];
    cursor.MoveTo(third.marker->GetX() + 1, third.marker->GetY() + 1);
    ASSERT_TRUE(map->OnLButtonDblClk());
    ASSERT_EQ(map->selectedMemo, 2);
    // The answer arrives while memo 2 is selected. Applying it to the selection would rename m2;
    // it has to go to memo 0, which was remembered when the request was sent.
    ASSERT_EQ(Answer(kMemoChangeOpcode, 0), 0);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"changed", "m1", "m2"}));
    // An answer nobody asked for changes nothing; a refused change posts its code's text.
    ASSERT_EQ(Answer(kMemoChangeOpcode, 0), 0);
    ASSERT_EQ(Answer(kMemoAddOpcode, 0), 0);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"changed", "m1", "m2"}));
    // This refusal also arrives with no change request waiting. Its code, 9, still reaches the
    // chat as part of the message.
    ASSERT_EQ(Answer(kMemoChangeOpcode, 9), 0);
    EXPECT_TRUE(Posted("UnDefine error : 9"));
}

}  // namespace world_map_memos_test
