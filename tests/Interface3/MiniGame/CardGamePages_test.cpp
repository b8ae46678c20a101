// Window 331's pages with hand-written layouts of the counts each page needs, against the server
// double: layout counts and switches, the lobby's click lock, paging, room info and stake cells, the
// make-room window, the money windows' confirm rules, the one-to-one chats and the channel music.
#include "EntityObject/PlayerEntity.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIControlEditBox.h"
#include "Interface/UIControlItemListBox.h"
#include "Interface/UIControlListBox.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/EditControl.h"
#include "Interface/UIMgr.h"
#include "Interface/UIMsgBoxMgr.h"
#include "Interface3/MainInterface/UIChildDlg.h"
#include "Interface3/Chat/ChatWindows.h"
#include "Interface3/MiniGame/CardGameManager.h"
#include "Interface3/MiniGame/UICardGame.h"
#include "Interface3/MiniGame/UICardGameChats.h"
#include "Interface3/MiniGame/UICardGamePages.h"
#include "Network/CardGameMessages.h"
#include "Network/Disposer.h"
#include "Network/NpcServiceProtocols.h"
#include "Actor/SceneGraph.h"
#include "app/state/ContentsManager.h"
#include "support/CardGameBodies.h"
#include "support/ChatKit.h"
#include "support/ClientLink.h"
#include "support/EntityKit.h"
#include "support/GameServerDouble.h"
#include "support/ProtocolDispatch.h"
#include "support/UiKit.h"
#include "support/UiLayoutFile.h"

#include <gtest/gtest.h>

namespace card_game_pages_test {

using Bytes = std::vector<uint8_t>;

// A layout of control kinds, ten to a row 40 x 24 apart: 'b' button, 'c' check box, 'e' edit box,
// 'l' list box, 'L' item list box (selection, scroll bar, header, one row of three columns, frame),
// 't' text box, 'i' image, 'x' box, 's' seat button (three images and a text box); images text boxes
// in the image list.
std::string Layout(const std::string& kinds, size_t images = 0) {
    kit::UiLayoutFile file;
    file.width = 420;
    file.height = 300;
    for (size_t i = 0; i < images; ++i) file.images.push_back(kit::LayoutControl(10, 0, 0, 20, 10));
    for (size_t i = 0; i < kinds.size(); ++i) {
        static const std::string kCodes = "bilcexLts";
        static const int kTypes[] = {0, 1, 3, 5, 7, 6, 11, 10, 0};
        const int type = kTypes[kCodes.find(kinds[i])];
        kit::UiControlRecord c = kit::LayoutControl(type, 40 * int(i % 10), 24 * int(i / 10), 36, 20);
        if (kinds[i] == 'L') {
            kit::UiControlRecord selection = kit::LayoutControl(6, 0, 0, 36, 18), bar = kit::LayoutControl(2, 24, 0, 12, 20),
                                 header = kit::LayoutControl(6, 0, 0, 24, 4), row = kit::LayoutControl(6, 0, 4, 24, 14),
                                 frame = kit::LayoutControl(6, 0, 0, 0, 0);
            for (int k = 0; k < 3; ++k) row.children.push_back(kit::LayoutControl(10, 8 * k, 0, 8, 14));
            c.children = {selection, bar, header, row, frame};
        }
        if (kinds[i] == 's') {
            for (int k = 0; k < 3; ++k) c.children.push_back(kit::LayoutControl(1, 0, 0, 36, 20));
            c.children.push_back(kit::LayoutControl(10, 0, 0, 36, 20));
        }
        file.controls.push_back(c);
    }
    return file.Bytes();
}

const std::string kChannel = "bbtbbtbbtbbbbbbttb";
const std::string kLobby25 = "bbbbbbLtttbbttttlttibbbbt";
const std::string kLobby36 = kLobby25 + "x" + "sssss" + "bbbbb";
const std::string kLobby41 = kLobby36 + "bbbbb";
const std::string kMakeRoom13 = "bbbbeeccccccc";

class CardGamePages : public ::testing::Test {
protected:
    void SetUp() override {
        local = static_cast<CPlayer*>(kit::EntityBuilder(3, 0x100, 1).At(0, 0, 0).Insert(world.Scene()));
        g_pSceneGraph = &world.Scene();
        g_pPlayerEntity = local;
        RegisterCardGameProtocols(core);
        ASSERT_TRUE(kit::ConnectToDouble(core, server));
        contents.SetServiceTag(ServiceTagTable[TAG_9_9_9_9]);
        for (int n : {153, 178, 186}) contents.RegisterContent(n, 1, TAG_9_9_9_9, -1);
        const std::string ui = "bitmaps/interface4/ui/";
        root.WriteFile(ui + "07_card_minigame.ui", Layout(kChannel));
        for (const char* game : {"stand", "dog", "20dog"}) {
            root.WriteFile(ui + "07_card_" + game + "_1_new.ui", Layout(kLobby36));
            root.WriteFile(ui + "07_card_" + game + "_1.ui", Layout(kLobby25));
            root.WriteFile(ui + "07_card_" + game + "_1_new_h.ui", Layout(kLobby41));
            root.WriteFile(ui + "07_card_" + game + "_2.ui", Layout(kMakeRoom13, 51));
            root.WriteFile(ui + "07_card_" + game + "_2_h.ui", Layout(kMakeRoom13 + "c", 51));
        }
        root.WriteFile(ui + "07_card_ping.ui", Layout("bbttetbtb"));
        root.WriteFile(ui + "07_childdlg.ui", Layout("bbbbbbtl"));
        root.WriteFile(ui + "07_card_ping_take.ui", Layout("bbtebb"));
        root.WriteFile(ui + "07_card_help.ui", Layout("bbl"));
        root.WriteFile(ui + "07_card_ban1.ui", Layout("bbt"));
        root.WriteFile(ui + "07_card_pass.ui", Layout("ebb"));
        root.WriteFile(ui + "talk.ui", Layout("bbbbeleti"));
        root.WriteFile(ui + "bakara_chat.ui", Layout("lex" + std::string(9, 'i')));
        root.WriteFile(ui + "trade_window.ui", kit::TradeWindowLayout());
    }
    void TearDown() override {
        Drop();
        g_pPlayerEntity = nullptr;
        g_pSceneGraph = nullptr;
    }
    // A new window 331 in the window manager (the answers find it there).
    void Make() {
        Drop();
        window = new CUICardGame(&uiMgr);
        uiMgr.AddWindow(window);
        cards = window->GetCardGameManager();
    }
    void Drop() {
        uiMgr.RemoveWindow(window);
        delete window;
        window = nullptr;
    }
    std::vector<kit::GameServerDouble::Frame> Sent(size_t count) { return kit::TakeSentFrames(core, server, count); }
    bool NothingSent() {
        core.FlushSend();
        return !server.WaitForFrames(1, 100);
    }
    int Dispatch(uint32_t opcode, const Bytes& body) { return kit::DispatchBody(core, opcode, body); }
    // Into the lobby of a channel with a page of rooms.
    CUICardGameLobby* EnterLobby(int type, const std::vector<kit::CardRoomBytes>& rooms, uint8_t pages = 1) {
        cards->RequestEnterChannel(type);
        EXPECT_EQ(Sent(1).size(), 1u);
        EXPECT_EQ(Dispatch(RCM_CARD_CHANNEL, {0}), 0);
        EXPECT_EQ(Sent(1).size(), 1u);
        EXPECT_EQ(Dispatch(RCM_CARD_ROOM_LIST, kit::CardRoomListAnswer(1, pages, uint8_t(rooms.size()), rooms)), 0);
        return window->GetLobby(type);
    }
    // Press and release on control index of a page.
    bool Click(CUIBase& page, int control, bool* pressTaken = nullptr) {
        CUIControlBase* c = page.GetControl(control);
        cursor.MoveTo(c->GetX() + 2, c->GetY() + 2);
        page.OnMouseMove();
        const bool taken = page.OnLButtonDown();
        if (pressTaken) *pressTaken = taken;
        return page.OnLButtonUp() || taken;
    }
    static std::string Text(CUIBase& page, int control) {
        auto* box = dynamic_cast<CUIControlTextBox*>(page.GetControl(control));
        return box ? box->GetText() : "<none>";
    }
    static void SetEdit(CUIBase& page, int control, const std::string& text) {
        auto* box = dynamic_cast<CUIControlEditBox*>(page.GetControl(control));
        ASSERT_TRUE(box && box->GetInput());
        box->GetInput()->SetText(text.c_str());
    }

    kit::UiImages images;
    // The game folder is the image kit's.
    kit::TempDataRoot& root = images.root;
    kit::CursorState cursor;
    kit::TextInputRig rig;
    CContentsManager contents;
    kit::ChatTexts texts{19031, 19032, 19051, 19052, 19053, 19087, 19090, 19098, 19101, 19104, 19105, 19106, 19107,
                         19108, 19109, 19110, 19111, 19112, 19113, 19201, 19202, 19203, 19204, 19205, 1903100};
    CProtocolDataPool pool{64, 16};
    CDisposer core{0, 20000};
    CUIMgr uiMgr{false};
    CUIMsgBoxMgr boxes;
    kit::RecordingChatWindow chat;
    kit::EntityWorld world;
    CPlayer* local = nullptr;
    kit::GameServerDouble server;
    CUICardGame* window = nullptr;
    CCardGameManager* cards = nullptr;
};

TEST_F(CardGamePages, LayoutCountsAndSwitchesDecideThePages) {
    Make();
    EXPECT_TRUE(window->GetChannel()->IsOpenable());
    EXPECT_NE(window->GetChannel()->GetExchange(), nullptr);
    EXPECT_NE(dynamic_cast<CUICardGameLobbyHighRanking*>(window->GetLobby(3)), nullptr);
    EXPECT_NE(window->GetOneToOneChats(), nullptr);
    EXPECT_NE(window->GetLobby(1)->GetRoomChat(), nullptr);
    EXPECT_EQ(window->GetLobby(2), nullptr);
    // 17 or 19 controls: no channel page and no money windows.
    for (const std::string& kinds : {kChannel.substr(0, 17), kChannel + "b"}) {
        root.WriteFile("bitmaps/interface4/ui/07_card_minigame.ui", Layout(kinds));
        Make();
        EXPECT_FALSE(window->GetChannel()->IsOpenable()) << kinds.size();
        EXPECT_EQ(window->GetChannel()->GetExchange(), nullptr);
    }
    // Switch 186 off: the ordinary lobby serves 3, 6, 9; 178 off too: it has no layout for them, the
    // kinds 1, 4, 7 take the 25-control layout, and there is no chat.
    contents.RegisterContent(186, 0, TAG_9_9_9_9, -1);
    Make();
    EXPECT_NE(dynamic_cast<CUICardGameLobbyLowerRanking*>(window->GetLobby(3)), nullptr);
    EXPECT_TRUE(window->GetLobby(3)->IsOpenable());
    contents.RegisterContent(178, 0, TAG_9_9_9_9, -1);
    Make();
    EXPECT_FALSE(window->GetLobby(3)->IsOpenable());
    EXPECT_TRUE(window->GetLobby(1)->IsOpenable());
    EXPECT_EQ(window->GetLobby(1)->GetRoomChat(), nullptr);
    EXPECT_EQ(window->GetOneToOneChats(), nullptr);
}

// The room chat's input takes an input method's composition as the other inputs do: shown while it is
// typed, its result written into the line.
TEST_F(CardGamePages, TheRoomChatTakesAnInputMethodsComposition) {
    Make();
    CUICardGameRoomChat* chat = window->GetLobby(1)->GetRoomChat();
    ASSERT_NE(chat, nullptr);
    chat->ResetInput();
    EditControlClass* input = chat->GetInput();
    ASSERT_NE(input, nullptr);
    ASSERT_TRUE(input->HasFocus());
    kit::InputInjector::Text("a");
    kit::InputInjector::Pump();
    kit::InputInjector::Composition("e");
    kit::InputInjector::Pump();
    const plat::InputTranslator& ime = plat::MainWindow::Translator();
    EXPECT_TRUE(ime.Composing());
    EXPECT_EQ(ime.CompositionText(), "e");
    kit::InputInjector::Text("ex");  // the composition's result
    kit::InputInjector::Pump();
    EXPECT_FALSE(ime.Composing());
    char text[EditTextInputClass::kTextSize] = {};
    input->GetText(text);
    EXPECT_EQ(std::string(text), "aex");
}

// The room chat is one of the sink's chat windows: the room's lines (type 23) and whispers the sink
// posts come to its list, other lines do not, the newest line stays in view, and a chat gone leaves
// the sink.
TEST_F(CardGamePages, TheRoomChatListsTheRoomsLinesTheSinkPosts) {
    CChatWindows sink;
    Make();
    CUICardGameRoomChat* chat = window->GetLobby(1)->GetRoomChat();
    ASSERT_NE(chat, nullptr);
    ASSERT_NE(chat->GetList(), nullptr);
    const int before = chat->GetList()->GetCount();
    sink.AddMessage("[1]Mira : Good luck", CUICardGameRoomChat::kCardChat);
    sink.AddMessage("a whisper", CUICardGameRoomChat::kWhisper);
    sink.AddMessage("a system line", 12);
    EXPECT_EQ(chat->GetList()->GetCount(), before + 2);
    // More lines than its rows: the newest stays in view (the list has no scroll bar to keep it there).
    CUIControlListBox* list = chat->GetList();
    for (int k = 0; k < list->GetVisibleRowCount() + 3; ++k) sink.AddMessage("line " + std::to_string(k), CUICardGameRoomChat::kCardChat);
    EXPECT_GT(list->GetScrollPos(), 0);
    EXPECT_EQ(list->GetScrollPos(), list->GetCount() - list->GetVisibleRowCount());
    Drop();
    sink.AddMessage("after the room", CUICardGameRoomChat::kCardChat);
}

TEST_F(CardGamePages, PagesShowOneAtATimeAndTheChannelMusicFollows) {
    Make();
    window->ShowPage(2);
    EXPECT_EQ(window->GetCurrentPage(), window->GetLobby(1));
    EXPECT_TRUE(window->IsChannelMusicOn());
    window->ShowPage(8);
    EXPECT_FALSE(window->IsChannelMusicOn());
    EXPECT_FALSE(window->GetLobby(1)->IsActive());
    window->ShowPage(3);
    EXPECT_TRUE(window->IsChannelMusicOn());
    window->ShowPage(0);
    EXPECT_EQ(window->GetCurrentPage(), nullptr);
    EXPECT_TRUE(window->IsInGame());
}

// While the closing notice is up no page gets a left press or the mouse, and any release counts as
// taken; once it is gone the same press reaches the lobby again.
TEST_F(CardGamePages, TheClosingNoticeAloneTakesTheLeftButtonAndTheMouse) {
    Make();
    CUICardGameLobby* lobby = EnterLobby(1, {kit::CardRoomBytes{3, 0, 2, 5, "open", 0}});
    ASSERT_TRUE(lobby && lobby->IsOpenable());
    window->ShowNotice();
    ASSERT_EQ(boxes.GetBoxes().size(), 1u);
    CUIControlBase* previous = lobby->GetControl(21);
    cursor.MoveTo(previous->GetX() + 2, previous->GetY() + 2);
    EXPECT_FALSE(window->OnMouseMove());
    EXPECT_FALSE(window->OnLButtonDown());
    EXPECT_TRUE(window->OnLButtonUp());
    boxes.CloseAllBoxes();
    window->OnMouseMove();
    EXPECT_TRUE(window->OnLButtonDown());
}

TEST_F(CardGamePages, LobbyClickLockPagingAndRoomInfo) {
    Make();
    kit::CardRoomBytes open{3, 0, 2, 5, "open", 0}, full{4, 1, 5, 5, "full", 0};
    CUICardGameLobby* lobby = EnterLobby(1, {open, full});
    ASSERT_TRUE(lobby && lobby->IsOpenable());
    ASSERT_EQ(lobby->GetRoomList()->GetRowCount(), 2);
    EXPECT_EQ(Text(*lobby, CUICardGameLobby::kPageText), "1 / 1");

    // Previous and next on page 1 of 1 send nothing; the second press comes within the lock.
    bool taken = false;
    Click(*lobby, 21, &taken);
    EXPECT_TRUE(taken);
    Click(*lobby, 22, &taken);
    EXPECT_FALSE(taken);
    EXPECT_TRUE(NothingSent());
    lobby->Update(0.4f);
    Click(*lobby, 22, &taken);
    EXPECT_FALSE(taken);
    lobby->Update(0.1f);
    Click(*lobby, 22, &taken);
    EXPECT_TRUE(taken);
    EXPECT_TRUE(NothingSent());

    // Room info without a selection changes nothing.
    kit::LeBytes info;
    info.U8(0).Bytes(kit::CardRoomStateBytes(5, 6, 5, 6, 100, 0, {{5, 6, 1, 900, "Ann"}, {7, 8, 1, 900, "Bo"}}).Str());
    EXPECT_EQ(Dispatch(RCM_CARD_ROOM_INFO, kit::CardVector(info)), 0);
    EXPECT_EQ(Text(*lobby, CUICardGameLobby::kRoomName), "");

    // The full room: its state is 19105 and its seats show "[number]name".
    lobby->GetRoomList()->SetCurSel(1);
    lobby->SelectRoom();
    auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].body, (Bytes{4}));
    kit::LeBytes fullInfo;
    std::vector<kit::CardSeatBytes> seats;
    for (uint32_t s = 0; s < 5; ++s) seats.push_back({10 + s, 20 + s, 1, 1000, "P" + std::to_string(s)});
    fullInfo.U8(0).Bytes(kit::CardRoomStateBytes(10, 20, 10, 20, 500, 0, seats).Str());
    EXPECT_EQ(Dispatch(RCM_CARD_ROOM_INFO, kit::CardVector(fullInfo)), 0);
    EXPECT_EQ(Text(*lobby, CUICardGameLobby::kRoomState), "T19105");
    EXPECT_EQ(Text(*lobby, CUICardGameLobby::kPlayers), "5/5 ");
    EXPECT_EQ(lobby->ShowSeatMoney(2), 1000);
    EXPECT_EQ(Text(*lobby, CUICardGameLobby::kPlayerName), "P2");
}

TEST_F(CardGamePages, HighStakeLobbyCellsAndTheSixthTalk) {
    Make();
    kit::CardRoomBytes low{1, 0, 1, 5, "low", 3}, high{2, 0, 1, 5, "high", 4};
    CUICardGameLobby* lobby = EnterLobby(3, {low, high});
    ASSERT_TRUE(lobby && lobby->IsHighRanking());
    CUIControlItemListBox* list = lobby->GetRoomList();
    ASSERT_EQ(list->GetRowCount(), 2);
    EXPECT_EQ(list->GetItem(0)->GetCellCount(), 3) << "stake level 3 has no label";
    ASSERT_EQ(list->GetItem(1)->GetCellCount(), 4);
    EXPECT_EQ(list->GetItem(1)->GetCell(3)->text, "T19106 / T19110");
    // A stake of 2,000,000 has no label: the fourth cell goes.
    list->SetCurSel(1);
    lobby->SelectRoom();
    ASSERT_EQ(Sent(1).size(), 1u);
    std::vector<kit::CardSeatBytes> seats;
    for (uint32_t s = 0; s < 5; ++s) seats.push_back({30 + s, s, 1, 1, "S"});
    kit::LeBytes info;
    info.U8(0).Bytes(kit::CardRoomStateBytes(30, 0, 30, 0, 2000000, 0, seats).Str());
    EXPECT_EQ(Dispatch(RCM_CARD_ROOM_INFO, kit::CardVector(info)), 0);
    EXPECT_EQ(list->GetItem(1)->GetCellCount(), 3);
    // Five talks open; the sixth is refused with 19098.
    for (int s = 0; s < 5; ++s) lobby->OpenOneToOneChat(s);
    EXPECT_EQ(window->GetOneToOneChats()->Count(), 5u);
    EXPECT_TRUE(boxes.GetBoxes().empty());
    lobby->OpenOneToOneChat(0);
    EXPECT_EQ(window->GetOneToOneChats()->Count(), 5u);
    ASSERT_FALSE(boxes.GetBoxes().empty());
    EXPECT_EQ(boxes.GetBoxes().back()->GetLines().front().text, "T19098");
}

TEST_F(CardGamePages, MakeRoomSuggestsSendsTheWholeNameAndSendsNothingWithoutOne) {
    Make();
    CUICardGameLobby* lobby = EnterLobby(1, {});
    CUICardGameMakeRoom* make = lobby->GetMakeRoom();
    ASSERT_TRUE(make && make->IsOpenable());
    lobby->ShowMakeRoom();
    EXPECT_EQ(make->GetSeats(), 5);
    EXPECT_EQ(make->GetStakeIndex(), 0);
    EXPECT_EQ(cardui::EditText(*make, CUICardGameMakeRoom::kNameEdit).substr(0, 3), "T19");
    SetEdit(*make, CUICardGameMakeRoom::kNameEdit, "");
    make->CreateRoom();
    EXPECT_TRUE(NothingSent());
    const std::string name(50, 'n');
    SetEdit(*make, CUICardGameMakeRoom::kNameEdit, name);
    make->SetSeats(3);
    make->SelectStake(2);
    make->CreateRoom();
    auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].body, kit::CardVector(kit::LeBytes().I64(500).U8(0).U8(3).Zeros(7).Text(name, 50).U8(0)));
    // The ordinary window of a high kind offers 1500, 2500 and 5000.
    contents.RegisterContent(186, 0, TAG_9_9_9_9, -1);
    Make();
    cards->RequestEnterChannel(3);
    Sent(1);
    CUICardGameMakeRoom* ordinary = window->GetLobby(3)->GetMakeRoom();
    ordinary->SetupStakes();
    EXPECT_EQ(ordinary->GetStake(0), 1500);
    EXPECT_EQ(ordinary->GetStake(1), 2500);
    EXPECT_EQ(ordinary->GetStake(2), 5000);
}

TEST_F(CardGamePages, MoneyWindowsConfirmByTheirRules) {
    RegisterNpcServiceProtocols(core);  // the exchange request (772)
    Make();
    local->GetStatus()->money = 7000000000LL;
    CUICardGameChannel* channel = window->GetChannel();
    channel->OpenExchange();
    CUICardGameExchangeMoney* exchange = channel->GetExchange();
    struct Case {
        const char* typed;
        int text;
    };
    for (const Case& c : {Case{"6000000000", 19101}, Case{"6000000001", 19087}, Case{"0", 19032}, Case{"", 19032},
                          Case{"12x", 19101}}) {
        SetEdit(*exchange, 4, c.typed);
        exchange->Confirm();
        EXPECT_EQ(exchange->GetDialogText(), c.text) << c.typed;
    }
    // "12x" confirmed: OK sends nothing.
    exchange->Exchange();
    EXPECT_TRUE(NothingSent());
    SetEdit(*exchange, 4, "12");
    exchange->Exchange();
    auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].body, (Bytes{12, 0, 0, 0, 0, 0, 0, 0}));
    cards->ClearBusy();

    channel->OpenWebRecharge(5000);
    CUICardGameWebRechargeMoney* web = channel->GetWebRecharge();
    SetEdit(*web, 3, "5000");
    web->Confirm();
    EXPECT_EQ(web->GetMode(), 1);
    SetEdit(*web, 3, "5001");
    web->Confirm();
    EXPECT_EQ(web->GetMode(), 2);
    EXPECT_EQ(web->GetDialogText(), 19052);
    // The take's result (mode 4): its OK sends nothing.
    web->ShowMessage("done", true, false);
    web->SetMode(4);
    web->GetDialog()->result = 1;
    cursor.MoveTo(-100, -100);
    web->OnLButtonUp();
    EXPECT_TRUE(NothingSent());
}

TEST_F(CardGamePages, OneToOneChatsTakeTenPartnersAndCheckTheirRecords) {
    Make();
    CCardGameOneToOneChatMgr* chats = window->GetOneToOneChats();
    const auto record = [](uint32_t id, const std::string& text, size_t declared) {
        kit::LeBytes b;
        b.U8(0).U32(id).U32(id + 100).Text("Pal", 21).U32(1).U32(700).U8(0).U8(0).U16(0).U16(uint16_t(declared));
        b.Bytes(text);
        return kit::CardVector(b);
    };
    // The first comes through the message handler.
    EXPECT_EQ(Dispatch(RCM_CARD_ONE_TO_ONE_CHAT, record(1, "hi", 2)), 0);
    ASSERT_EQ(chats->Count(), 1u);
    for (uint32_t id = 2; id <= 11; ++id) EXPECT_TRUE(chats->Receive(record(id, "hi", 2)));
    EXPECT_EQ(chats->Count(), 10u) << "the eleventh partner is dropped";
    EXPECT_TRUE(chats->At(0)->IsMinimised());
    EXPECT_TRUE(chats->At(0)->IsUnread());
    EXPECT_EQ(chats->CountWaitingChats(), 10);
    // A text longer than 160 bytes or than the body is refused.
    EXPECT_FALSE(chats->Receive(record(1, std::string(161, 'x'), 161)));
    EXPECT_FALSE(chats->Receive(record(1, "short", 40)));
    EXPECT_EQ(chats->At(9)->GetList()->GetCount(), 1);

    // Enter on an empty input shows the notice and sends nothing; closing sends kind 2 with 19090.
    CUICardGameOneToOneChat* talk = chats->At(9);
    talk->GetInput()->m_enterPressed = true;
    talk->SendTypedLine();
    EXPECT_EQ(std::string(talk->GetList()->GetItemText(talk->GetList()->GetCount() - 1)), "**** T1903100 ****");
    EXPECT_TRUE(NothingSent());
    const uint32_t partner = talk->GetPartnerId();
    Click(*talk, 2);
    auto frames = Sent(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].body, kit::CardVector(kit::LeBytes().U32(1).U32(partner).U32(partner + 100).U8(2).U16(6).Bytes("T19090")));
    EXPECT_EQ(chats->Count(), 9u);
}

}  // namespace card_game_pages_test
