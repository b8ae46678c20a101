// Party matching (window 315 with its pages and pop-ups), the basic actions window (17) and the
// kill-list recall window (119) on the game's own layouts: answers go in through the registered
// handlers with hand-written bodies, requests are read back from the game-server double.
#include "Interface3/Chat/UIBasicActionTab.h"
#include "Interface3/Chat/UIPartyMatchingMgr.h"
#include "Interface3/Chat/UIPvPRecallRecharge.h"

#include "Actor/SceneGraph.h"
#include "EntityObject/Biotic.h"
#include "EntityObject/ClientPvPSystem.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/EditTextInput.h"
#include "EntityObject/MouseHandler.h"
#include "Interface/UIControlEditBox.h"
#include "Interface/UIControlListBox.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/Chat/ChatWindows.h"
#include "Interface3/MainInterface/UIChildDlg.h"
#include "Interface3/PvpDungeon/UIHonorWindow.h"
#include "Network/InvitationProtocols.h"
#include "Network/PartyMessages.h"
#include "Network/WindowFeedMessages.h"
#include "Network/ProtocolData.h"
#include "Network/PvPActionMessages.h"
#include "Skill/PartyMgr.h"
#include "Text/CurseFilter.h"
#include "Text/FontClass.h"
#include "app/state/ContentsManager.h"
#include "action/BasicAction.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemSlotManager.h"
#include "support/ChatKit.h"
#include "support/ClientLink.h"
#include "support/ClientProcess.h"
#include "support/CurseFile.h"
#include "support/EntityKit.h"
#include "support/GameServerDouble.h"
#include "support/LeBytes.h"
#include "support/TableKit.h"
#include "support/TestKit.h"
#include "support/UiKit.h"
#include "support/UiLayoutFile.h"
#include "tables/ReservedDef.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Bytes = std::vector<uint8_t>;

// Copies by length, so zero bytes inside a body survive; the result can be compared directly with
// the body of a received frame.
Bytes AsBytes(const std::string& s) { return Bytes(s.begin(), s.end()); }

// The ids passed to the fixture's ChatTexts. The tests then expect an id to come back as "T" plus
// its number, such as "T61055" for 61055, so a test that expects a new line needs its id listed
// here or inside one of the two ranges.
std::vector<int> SocialTexts() {
    std::vector<int> n = {1045, 1047, 1048, 1626, 2322, 70329, 70396, 1900104, 1901111, 400, 402, 403, 405, 1654,
                          6001, 6004, 6005, 7008};
    for (int i = 61037; i <= 61124; ++i) n.push_back(i);
    for (int i = 5000090; i <= 5000103; ++i) n.push_back(i);
    return n;
}

// One 72-byte entry of a matching page, written from the page's byte table.
void MatchingEntryBytes(kit::LeBytes& b, uint32_t id, const std::string& name, uint32_t job, int16_t level,
                        const std::string& text) {
    // The field widths add up to the entry size: 4 + 21 + 4 + 2 + 41 = 72. The tests rely on this
    // when they cut a body in the middle of an entry.
    b.U32(id).Text(name, 21).U32(job).I16(level).Text(text, 41);
}

// A 728-byte page: result 0, band, page, page count, the entry count as announced, the entries.
Bytes MatchingPageBytes(uint8_t band, uint16_t page, uint16_t pages, uint16_t announced,
                        const std::vector<std::pair<uint32_t, int16_t>>& entries) {
    kit::LeBytes b;
    // The announced count is written as given and not taken from the entries, so a test can
    // announce more entries than it sends.
    b.U8(0).U8(band).U16(page).U16(pages).U16(announced);
    for (const auto& [id, level] : entries) MatchingEntryBytes(b, id, "P" + std::to_string(id), 0x30100, level, "hi");
    // Brings the body to its fixed size however few entries were written: the 8-byte header and
    // ten entries of 72 bytes make 728. An eleventh entry would not fit.
    b.At(728);
    return AsBytes(b.Str());
}

class SocialWindows : public ::testing::Test {
protected:
    // The order matters: the layouts are on disk before a test builds a window from them, the
    // handlers are in the core before Answer looks them up, and the player is published before
    // windows are created. The link to the server double comes last.
    void SetUp() override {
        ASSERT_TRUE(kit::WriteWindowLayouts(root));
        kit::FixedFontFactory::Reset();
        fonts = std::make_unique<FontClass>(0, &kit::FixedFontFactory::Make);
        // The chat windows are reached through a single instance. One is created here if none
        // exists yet, and in that case the fixture owns it.
        if (!CChatWindows::GetInstance()) sink = std::make_unique<CChatWindows>();
        RegisterPartyProtocols(core);
        RegisterPvPActionProtocols(core);
        RegisterInvitationProtocols(core);
        RegisterWindowFeedProtocols(core);
        // Id 500 marks the player's own entry in matching pages and is the sender id expected in
        // invitation requests.
        player.SetCharacterId(500);
        player.name = "Me";
        player.status = std::make_unique<CharacterStatusRecord>();
        g_pPlayerEntity = &player;
        ASSERT_TRUE(kit::ConnectToDouble(core, server));
    }
    // Members are destroyed in reverse order, so the owned windows die before the UI manager. They
    // are taken out of it here so that it never holds pointers to deleted windows. The global
    // player pointer is cleared because the player dies with the fixture.
    void TearDown() override {
        for (CUIBase* w : added) ui.RemoveWindow(w);
        g_pPlayerEntity = nullptr;
    }
    template <typename W>
    W* Make() {
        // The fixture owns the window through the owned list, while the manager gets a plain
        // pointer; the added list remembers what TearDown has to take out again. W must derive
        // from CUIBase and accept the manager in its constructor.
        auto* w = new W(&ui);
        owned.emplace_back(w);
        ui.AddWindow(w);
        added.push_back(w);
        return w;
    }
    // Delivers an answer without the network: the handler registered for the opcode is looked up
    // and its unpack is called on the body, so its effects are there when this returns. An unpack
    // result other than 0 fails the test.
    void Answer(uint32_t opcode, const Bytes& body) {
        CProtocol* kind = core.FindProtocol(opcode);
        ASSERT_TRUE(kind && kind->unpack) << std::hex << opcode;
        CProtocolData data = CProtocolData::Wrap(int32_t(body.size()), body.data());
        EXPECT_EQ(kind->unpack(&data), 0);
    }
    // What the client sent since the last call: a marker request closes the batch.
    std::vector<kit::GameServerDouble::Frame> Sent() { return kit::TakeSentUntilMarker(core, server, 0x1713); }
    // Returns the chat lines added since the previous call and moves the mark forward. A bare call
    // whose result is dropped therefore discards earlier lines before the step under test.
    std::vector<std::string> Lines() {
        std::vector<std::string> out;
        const auto& history = CChatWindows::GetInstance()->History();
        for (size_t i = seen; i < history.size(); ++i) out.push_back(history[i].text);
        seen = history.size();
        return out;
    }
    // Puts the cursor 2 pixels inside the control's top-left corner and sends the window a
    // button-down with no release. The emote tests need this half step to see what a press picks
    // up before the button comes up.
    void Press(CUIBase& window, int control) {
        CUIControlBase* c = window.GetControl(control);
        ASSERT_NE(c, nullptr);
        cursor.MoveTo(c->GetX() + 2, c->GetY() + 2);
        window.OnLButtonDown();
    }
    void Click(CUIBase& window, int control) {
        Press(window, control);
        window.OnLButtonUp();
    }
    void SelectRow(CUIBase& window, int list, int row) {
        auto* box = dynamic_cast<CUIControlListBox*>(window.GetControl(list));
        ASSERT_NE(box, nullptr);
        // A row is as tall as the font plus 3 pixels. With a font height of 12, row 1 starts 15
        // pixels below the top margin, and the extra 2 put the cursor inside it.
        cursor.MoveTo(box->GetX() + 20, box->GetY() + box->GetTopMargin() + row * (box->GetFontHeight() + 3) + 2);
        window.OnLButtonDown();
        window.OnLButtonUp();
    }
    std::string Cell(CUIBase& window, int list, int row, int column) {
        auto* box = dynamic_cast<CUIControlListBox*>(window.GetControl(list));
        CUIListBoxItem* item = box ? box->GetItem(row) : nullptr;
        if (!item) return "<none>";
        return column == 0 ? item->text : item->extra[column - 1];
    }
    EditTextInputClass* Input(CUIBase& window, int control) {
        auto* box = dynamic_cast<CUIControlEditBox*>(window.GetControl(control));
        return box ? box->GetInput() : nullptr;
    }
    void Switch(int n, bool on) { contents.RegisterContent(n, on ? 1 : 0, TAG_0_0_0_0, -1); }
    // Puts the player in somebody else's party. JoinParty(600, 3) makes 600 the leader and lists
    // members 500, 601 and 602, so the player is a member without the leader's rights.
    void JoinParty(uint32_t leader, int members) {
        CPartyMgr* party = player.GetParty();
        party->partyId = NuvorID2(0x30100, leader);
        party->leaderId = NuvorID2(0x30100, leader);
        for (int i = 0; i < members; ++i) {
            PartyMemberRecord record;
            record.key = NuvorID2(0x30100, i == 0 ? 500 : leader + uint32_t(i));
            record.name = "M" + std::to_string(i);
            party->AppendMember(record);
        }
    }

    // Declared first and so destroyed last: the data folder outlives the windows, tables and
    // client objects declared after it.
    kit::TempDataRoot root;
    kit::TextInputRig rig;
    kit::ChatTexts texts{SocialTexts()};
    std::unique_ptr<FontClass> fonts;
    kit::CursorState cursor;
    kit::TextQueue queue;
    CContentsManager contents;
    std::unique_ptr<CChatWindows> sink;
    CProtocolDataPool pool{64, 16};
    CDisposer core{0, 20000};
    kit::GameServerDouble server;
    CUIMgr ui{false};
    CPlayer player;
    // Declared after the UI manager and the player, so the windows are deleted while both still
    // exist.
    std::vector<std::unique_ptr<CUIBase>> owned;
    std::vector<CUIBase*> added;
    size_t seen = 0;
};

// ---------------------------------------------------------------- party matching

class PartyMatching : public SocialWindows {
protected:
    void SetUp() override {
        SocialWindows::SetUp();
        Switch(133, true);
        matching = Make<CUIPartyMatchingMgr>();
        page = matching->GetListPage();
        ASSERT_TRUE(page->IsOpenable());
    }
    // The window opened as the mini-map button opens it.
    void Open(int level) {
        // The level is set before the reset because the band is worked out from it; level 51, for
        // example, gives band 2. Opening also sends a list request, which is why tests that look
        // at later requests call Sent() first to drop it.
        player.status->level = int16_t(level);
        page->ResetToLevelBand();
        ui.OpenWindow(CUIPartyMatchingMgr::kWindowId, 0);
        matching->ShowPage(CUIPartyMatchingMgr::kListPage);
    }
    static Bytes ListRequest(uint8_t band, uint16_t p) { return AsBytes(kit::LeBytes().U8(band).U16(p).Str()); }
    CUIPartyMatchingMgr* matching = nullptr;
    CUIPartyMatchingSystem* page = nullptr;
};

TEST_F(PartyMatching, TheGamesLayoutsHoldThePartsCountsAndAWrongOneLeavesThePageUnopenable) {
    EXPECT_TRUE(matching->GetHelpPage()->IsOpenable());
    EXPECT_TRUE(matching->GetRegisterPopup()->IsOpenable());
    EXPECT_TRUE(matching->GetInvitePopup()->IsOpenable());
    EXPECT_EQ(matching->GetListPage()->GetControlCount(), 25u);
    kit::UiLayoutFile wrong;
    wrong.width = 100;
    wrong.height = 100;
    // This layout has 24 controls, numbered 2 to 25, against the 25 controls counted on the real
    // page.
    for (int i = 0; i < 24; ++i) wrong.controls.push_back(kit::LayoutControlWithId(0, 2 + i, 0, 0, 10, 10));
    // The file is replaced after the fixture's manager has read the good one, so the new layout
    // affects the second manager built below and not the first.
    root.WriteFile("bitmaps/interface4/ui/07_party_seach_new.ui", wrong.Bytes());
    CUIPartyMatchingMgr broken(&ui);
    EXPECT_FALSE(broken.GetListPage()->IsOpenable());
    EXPECT_FALSE(broken.CanOpen());
}

// Level 51 asks band 2, page 1; a band change with a page due sends both requests at once; the
// page and band buttons are dead for 0.49999 s after a change.
TEST_F(PartyMatching, BandsPagesAndTheCooldown) {
    Open(51);
    EXPECT_EQ(page->GetCategory(), 2);
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].opcode, 0x1710);
    EXPECT_EQ(sent[0].body, ListRequest(2, 1));

    Answer(0x1710, MatchingPageBytes(2, 1, 3, 1, {{9, 40}}));
    // Direct calls, not clicks, and they do not start the cooldown: the band click that follows
    // still sends its request. The answer above said page 1 of 3, so a next page exists, and it is
    // asked for in the new band as (4, 2).
    page->SetCategory(4);
    page->ChangePage(CUIPartyMatchingSystem::kNextPage);
    sent = Sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].body, ListRequest(4, 1));
    EXPECT_EQ(sent[1].body, ListRequest(4, 2));

    Click(*page, CUIPartyMatchingSystem::kFirstBand + 3);
    EXPECT_EQ(Sent().size(), 1u);
    EXPECT_FALSE(page->IsCooldownReady());
    Click(*page, CUIPartyMatchingSystem::kFirstBand + 5);
    Click(*page, CUIPartyMatchingSystem::kNext);
    // 0.3 s here and 0.19999 s below add up to 0.49999 s, the moment the buttons work again. The
    // click in between must not restart the wait, or the page would not be ready after the second
    // step.
    matching->Update(0.3f);
    Click(*page, CUIPartyMatchingSystem::kNext);
    EXPECT_TRUE(Sent().empty());
    // Refused clicks leave the page's state alone as well: the band is still 3, although band 5
    // was clicked.
    EXPECT_EQ(page->GetCategory(), 3);
    matching->Update(0.19999f);
    EXPECT_TRUE(page->IsCooldownReady());
    Click(*page, CUIPartyMatchingSystem::kFirstBand + 5);
    sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].body, ListRequest(5, 1));
}

TEST_F(PartyMatching, TypedPagesAndTheRowsOfAPage) {
    Open(30);
    Sent();
    Answer(0x1710, MatchingPageBytes(1, 2, 3, 3, {{7, 115}, {8, 120}, {9, 3}}));
    EXPECT_EQ(page->GetPage(), 2);
    EXPECT_EQ(Cell(*page, CUIPartyMatchingSystem::kList, 0, 2), "115");
    // Levels above 115 are shown as 115 and the excess: 120 becomes "115 (+5)". Level 115 itself
    // stays plain, as the row before shows.
    EXPECT_EQ(Cell(*page, CUIPartyMatchingSystem::kList, 1, 2), "115 (+5)");
    EXPECT_EQ(Cell(*page, CUIPartyMatchingSystem::kList, 1, 0), "P8");
    auto* pageText = dynamic_cast<CUIControlTextBox*>(page->GetControl(CUIPartyMatchingSystem::kPageText));
    ASSERT_NE(pageText, nullptr);
    EXPECT_EQ(pageText->GetText(), "2/3");
    Lines();
    // With page 2 of 3 on show, 0 and 4 are out of range (61055) and 2 is the page already shown
    // (61056). The empty box tried afterwards has its own text (61060), and none of the four sends
    // a request.
    for (const char* typed : {"0", "4", "2"}) {
        Input(*page, CUIPartyMatchingSystem::kPageBox)->SetText(typed);
        page->ChangePage(CUIPartyMatchingSystem::kTypedPage);
    }
    Input(*page, CUIPartyMatchingSystem::kPageBox)->SetText("");
    page->ChangePage(CUIPartyMatchingSystem::kTypedPage);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"T61055", "T61055", "T61056", "T61060"}));
    EXPECT_TRUE(Sent().empty());
    Input(*page, CUIPartyMatchingSystem::kPageBox)->SetText("3");
    page->ChangePage(CUIPartyMatchingSystem::kTypedPage);
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].body, ListRequest(1, 3));

    // Eleven announced: ten rows. A cut answer keeps the whole entries that arrived.
    std::vector<std::pair<uint32_t, int16_t>> eleven;
    // Ten entries are built although eleven are announced, because a 728-byte page has no room for
    // another.
    for (uint32_t i = 0; i < 10; ++i) eleven.push_back({100 + i, 10});
    Answer(0x1710, MatchingPageBytes(1, 1, 1, 11, eleven));
    EXPECT_EQ(page->List()->GetCount(), 10);
    Bytes cut = MatchingPageBytes(1, 1, 1, 5, {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}});
    // Leaves the header, two whole entries and 30 bytes of the third, 182 bytes in all. Both the
    // list and the stored entry count must then say 2, not the announced 5.
    cut.resize(8 + 72 * 2 + 30);
    Answer(0x1710, cut);
    EXPECT_EQ(page->List()->GetCount(), 2);
    EXPECT_EQ(page->GetPageData().entryCount, 2);
}

TEST_F(PartyMatching, RoomHundredTwentyFourClosesTheWindow) {
    kit::RegionGrid grid(root, {kit::RegionGrid::kRoom124});
    Open(30);
    // An update with the player still elsewhere shows that the region data alone does not close
    // the window; it takes the move into the room.
    matching->Update(0.016f);
    EXPECT_TRUE(ui.IsWindowOpen(CUIPartyMatchingMgr::kWindowId));
    Lines();
    player.position = Vector3(kit::RegionGrid::X(kit::RegionGrid::kRoom124), 10, kit::RegionGrid::Z(kit::RegionGrid::kRoom124));
    matching->Update(0.016f);
    EXPECT_EQ(Lines(), std::vector<std::string>{"T61061"});
    EXPECT_EQ(matching->GetOpenPage(), nullptr);
    ui.Update(0.016f);
    EXPECT_FALSE(ui.IsWindowOpen(CUIPartyMatchingMgr::kWindowId));
}

TEST_F(PartyMatching, PartyRulesOfRegisterAndInvite) {
    Open(30);
    Answer(0x1710, MatchingPageBytes(1, 1, 1, 2, {{500, 30}, {9, 31}}));
    Lines();
    // Own entry and no selection.
    Click(*page, CUIPartyMatchingSystem::kInvite);
    SelectRow(*page, CUIPartyMatchingSystem::kList, 0);
    Click(*page, CUIPartyMatchingSystem::kInvite);
    Click(*page, CUIPartyMatchingSystem::kWhisper);
    // In click order: inviting with nothing selected, inviting oneself, whispering to oneself. Row
    // 0 carries id 500, the player's own.
    EXPECT_EQ(Lines(), (std::vector<std::string>{"T1626", "T61037", "T61051"}));

    JoinParty(600, 3);
    Click(*page, CUIPartyMatchingSystem::kRegister);
    SelectRow(*page, CUIPartyMatchingSystem::kList, 1);
    Click(*page, CUIPartyMatchingSystem::kInvite);
    // As a member who is not the leader, the player can neither register nor invite. The first
    // refusal joins two texts into a single chat line, so three ids make two lines, and no pop-up
    // opens.
    EXPECT_EQ(Lines(), (std::vector<std::string>{"T1048T70329", "T1045"}));
    EXPECT_EQ(matching->GetOpenPopup(), nullptr);
}

TEST_F(PartyMatching, RegistrationTexts) {
    Open(30);
    fonts->GetCurseFilter()->LoadBytes(kit::CurseFileWide({u"bad"}));
    Click(*page, CUIPartyMatchingSystem::kRegister);
    CUIPartyMatchingRegister* popup = matching->GetRegisterPopup();
    ASSERT_EQ(matching->GetOpenPopup(), popup);
    Sent();
    Lines();
    EditTextInputClass* input = Input(*popup, CUIPartyMatchingRegister::kEdit);
    ASSERT_NE(input, nullptr);
    // Stands in for the Enter key: the pop-up acts on this flag in its next update. Enter with an
    // empty box is refused, and the pop-up stays open for another try.
    input->m_enterPressed = true;
    matching->Update(0.016f);
    EXPECT_EQ(Lines(), std::vector<std::string>{"T2322"});
    EXPECT_EQ(matching->GetOpenPopup(), popup);
    input->SetText("so bad here");
    Click(*popup, CUIPartyMatchingRegister::kOk);
    EXPECT_EQ(Lines(), std::vector<std::string>{"T61072"});
    EXPECT_TRUE(Sent().empty());

    const std::string forty = "abcdefghijklmnopqrstuvwxyz0123456789ABCD";
    input->SetText(forty.c_str());
    input->m_enterPressed = true;
    matching->Update(0.016f);
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].opcode, 0x170F);
    // Forty characters are the longest text that goes out whole: 40 bytes and a closing zero, 41
    // in all.
    EXPECT_EQ(sent[0].body, AsBytes(kit::LeBytes().Text(forty, 40).U8(0).Str()));
    EXPECT_EQ(matching->GetOpenPopup(), nullptr);

    // A cut never splits a character: 39 bytes and a two-byte one keep the 39.
    uint8_t block[CUIPartyMatchingRegister::kBlockSize];
    // The string is 41 bytes long, one more than the text may use. Cutting at 40 would keep the
    // first half of the last character, so the cut moves back to 39 and byte 39 becomes the
    // terminator.
    CUIPartyMatchingRegister::BuildBlock(std::string(39, 'a') + "\xC3\xA9", block);
    EXPECT_EQ(block[38], 'a');
    EXPECT_EQ(block[39], 0);
}

TEST_F(PartyMatching, InvitationAndHelpPage) {
    Open(30);
    Answer(0x1710, MatchingPageBytes(1, 1, 1, 1, {{9, 31}}));
    for (int flagButton : {CUIPartyMatchingSummons::kInviteFlag0, CUIPartyMatchingSummons::kInviteFlag1}) {
        SelectRow(*page, CUIPartyMatchingSystem::kList, 0);
        Click(*page, CUIPartyMatchingSystem::kInvite);
        CUIPartyMatchingSummons* popup = matching->GetInvitePopup();
        ASSERT_EQ(matching->GetOpenPopup(), popup);
        auto* message = dynamic_cast<CUIControlTextBox*>(popup->GetControl(CUIPartyMatchingSummons::kMessage));
        EXPECT_EQ(message->GetText(), "P9T61071");
        Sent();
        Click(*popup, flagButton);
        auto sent = Sent();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].opcode, 0x1711);
        // The pressed button's control number is itself the flag byte of the request, so
        // renumbering these controls would change what is sent. The player's id and then the
        // selected entry's id follow it.
        EXPECT_EQ(sent[0].body, AsBytes(kit::LeBytes().U8(uint8_t(flagButton)).U32(500).U32(9).Str()));
        EXPECT_EQ(matching->GetOpenPopup(), nullptr);
    }

    Click(*page, CUIPartyMatchingSystem::kHelp);
    CUIPartyMatchingHelp* help = matching->GetHelpPage();
    ASSERT_EQ(matching->GetOpenPage(), help);
    auto* lines = dynamic_cast<CUIControlListBox*>(help->GetControl(CUIPartyMatchingHelp::kList));
    ASSERT_EQ(lines->GetCount(), 17);
    EXPECT_STREQ(lines->GetItemText(0), "T61100T61101");
    Sent();
    // The help page's band buttons share the list page's numbering. Pressing one there returns to
    // the list, selects the band and requests its first page.
    Click(*help, CUIPartyMatchingSystem::kFirstBand + 3);
    EXPECT_EQ(matching->GetOpenPage(), page);
    EXPECT_EQ(page->GetCategory(), 3);
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].body, ListRequest(3, 1));
    auto* band = dynamic_cast<CUIControlTextBox*>(page->GetControl(CUIPartyMatchingSystem::kFirstBand + 3)->GetChild(3));
    ASSERT_NE(band, nullptr);
    EXPECT_EQ(band->GetNormalColour(), 0xFFFFFF00u);
}

// The mini-map button: a refusal says why; else it opens the list at the player's band, and a
// second press closes the window.
TEST_F(PartyMatching, TheMiniMapButtonOpensAndCloses) {
    player.status->level = 120;
    // A condition that blocks party matching: the button must write its reason and leave the
    // window closed. Clearing the word below lets the same button open the list, where level 120
    // gives band 4.
    player.conditionWord = CPlayer::kAssassinMode;
    Lines();
    matching->OnMatchingButton();
    EXPECT_EQ(Lines(), std::vector<std::string>{"T61064"});
    EXPECT_FALSE(ui.IsWindowOpen(CUIPartyMatchingMgr::kWindowId));
    player.conditionWord = 0;
    Sent();
    matching->OnMatchingButton();
    EXPECT_TRUE(ui.IsWindowOpen(CUIPartyMatchingMgr::kWindowId));
    EXPECT_EQ(matching->GetOpenPage(), page);
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].body, ListRequest(4, 1));
    matching->OnMatchingButton();
    EXPECT_FALSE(ui.IsWindowOpen(CUIPartyMatchingMgr::kWindowId));
    EXPECT_EQ(matching->GetOpenPage(), nullptr);
}

TEST(MatchingPlaces, RestrictedLocations) {
    // The samples sit on both sides of the borders: 41 and 48 are restricted while 42 and 47 are
    // not, and 53 is while 54 is not. The second argument can restrict a place by itself, as 4 and
    // 69 do for area 1 below.
    for (uint32_t a : {35u, 39u, 41u, 48u, 53u, 66u, 74u, 89u}) EXPECT_TRUE(CPartyMgr::IsRestrictedLocation(a, 0));
    for (uint32_t a : {34u, 42u, 47u, 54u, 90u}) EXPECT_FALSE(CPartyMgr::IsRestrictedLocation(a, 0));
    EXPECT_TRUE(CPartyMgr::IsRestrictedLocation(1, 4));
    EXPECT_TRUE(CPartyMgr::IsRestrictedLocation(1, 69));
}

// ---------------------------------------------------------------- basic actions

class BasicActionsWindow : public SocialWindows {
protected:
    void SetUp() override {
        SocialWindows::SetUp();
        // Set before a test builds the window, because the tab looks at its switches while it is
        // being constructed. The end of the test below relies on that when it builds a second tab.
        for (int c : {78, 79, 88, 58, 83}) Switch(c, true);
    }
    CBasicAction actions;
};

TEST_F(BasicActionsWindow, RestrictionsSwitchesAndTheEmoteItem) {
    auto* window = Make<CUIBasicActionTab>();
    ASSERT_TRUE(window->IsOpenable());
    ui.OpenWindow(CUIBasicActionTab::kWindowId, 0);
    CUIBasicActionTab_Action& tab = *window->GetActionTab();
    // Under this condition the three clicks below are each refused with the same line and the tab
    // does not change, yet the close button still works.
    player.conditionWord = CPlayer::kRestrictA;
    Click(tab, 0);
    Click(tab, CUIBasicActionTab_Action::kFirstAction + 1);
    Click(tab, CUIBasicActionTab_Action::kToExpression);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"T70396", "T70396", "T70396"}));
    EXPECT_EQ(window->GetTabIndex(), 0);
    Click(tab, CUIBasicActionTab_Action::kClose);
    EXPECT_FALSE(ui.IsWindowOpen(CUIBasicActionTab::kWindowId));
    player.conditionWord = 0;

    CUIBasicActionTab_Expression& emotes = *window->GetExpressionTab();
    Click(tab, CUIBasicActionTab_Action::kToExpression);
    ASSERT_EQ(window->GetTabIndex(), 1);
    // Emote 29 (control 19): picked up only with the item in slot 14; 34 and 35 clicked without it.
    cursor.Mouse().Clear();
    // On this page the control number plus 10 is the emote number: 19 is emote 29, 24 is 34, 25 is
    // 35 and 5 is 15.
    Press(emotes, 19);
    emotes.OnLButtonUp();
    EXPECT_EQ(cursor.Mouse().GetPickedAction(), -1);
    Press(emotes, 24);
    // Unlike emote 29, emote 34 can be picked up without the item; the refusal concerns using it
    // by a click.
    EXPECT_EQ(cursor.Mouse().GetPickedAction(), 34);
    emotes.OnLButtonUp();
    Click(emotes, 25);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"T1901111", "T1900104", "T1900104"}));
    Press(emotes, 5);
    EXPECT_EQ(cursor.Mouse().GetPickedAction(), 15);
    Lines();
    Switch(83, false);
    // With switch 83 off, pressing emote 29 no longer writes the line about the item.
    Press(emotes, 19);
    EXPECT_TRUE(Lines().empty());

    // Switch 88 off: the expression tab stays out of reach.
    Switch(88, false);
    // A new tab is built because the first one was constructed while switch 88 was still on.
    CUIBasicActionTab_Action other(window);
    EXPECT_FALSE(other.GetControl(CUIBasicActionTab_Action::kToExpression)->IsEnabled());
}

// ---------------------------------------------------------------- the recall window

class Recall : public SocialWindows {
protected:
    void SetUp() override {
        SocialWindows::SetUp();
        honor = Make<CUIHonorWindow>();
        recall = Make<CUIPvPRecallRecharge>();
        ASSERT_TRUE(recall->IsOpenable());
        reserved = std::make_unique<CReservedDef>((root.Path() + "/data").c_str());
        // Group 11: key 24 (1000) and key 25 (3000).
        ASSERT_EQ(reserved->ParseArgs("SKEY_SPECIES_DANDEKAN = 1000; SKEY_SPECIES_NORMAL = 3000;", 11), 2);
    }
    // The recall list (0x1A30 for list B) with the entries: id, type word, removed, online.
    void RecallList(const std::vector<std::tuple<uint32_t, uint32_t, bool, bool>>& entries) {
        kit::LeBytes b;
        // The header is 9 bytes and each entry 78, so the 3909 bytes set below hold fifty entries:
        // 9 + 50 * 78. In the entry the type word comes before the id, the reverse of the order in
        // the tuples.
        b.U8(0).U8(0).I32(int32_t(entries.size())).Zeros(3);
        for (const auto& [id, type, removed, online] : entries)
            b.U32(type).U32(id).Text("N" + std::to_string(id), 21).Text("", 17).Zeros(5).U8(0).U8(removed).U8(online)
                .I32(0).I32(0).Zeros(16);
        b.At(3909);
        Answer(0x1A30, AsBytes(b.Str()));
    }
    CUIHonorWindow* honor = nullptr;
    CUIPvPRecallRecharge* recall = nullptr;
    std::unique_ptr<CReservedDef> reserved;
};

TEST_F(Recall, ListMoneyDialogAndRequests) {
    // The NPC is set before opening; its id, 77, comes back as the first field of the recall
    // request.
    recall->SetNpc(EntityKey(0x50001, 77));
    ui.OpenWindow(CUIPvPRecallRecharge::kWindowId, 0);
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].opcode, 0x1A30);
    EXPECT_EQ(sent[0].body, Bytes{0});
    RecallList({{9, 0x30800, false, true}, {10, 0x30100, true, true}, {11, 0x30100, false, false}});
    // The removed entry 10 is left out, so row 1 holds id 11. An entry that is offline stays in
    // the list and is marked by colour 35.
    ASSERT_EQ(recall->List()->GetCount(), 2);
    EXPECT_EQ(Cell(*recall, CUIPvPRecallRecharge::kList, 0, 1), "N9");
    EXPECT_EQ(Cell(*recall, CUIPvPRecallRecharge::kList, 1, 1), "N11");
    EXPECT_EQ(recall->List()->GetItem(1)->colour, 35);

    Lines();
    Click(*recall, CUIPvPRecallRecharge::kOk);
    EXPECT_EQ(Lines(), std::vector<std::string>{"T403"});
    SelectRow(*recall, CUIPvPRecallRecharge::kList, 1);
    // One short of the 1000 that a recall costs this player: refused, with no dialog. Exactly 1000
    // is enough further down.
    player.status->money = 999;
    Click(*recall, CUIPvPRecallRecharge::kOk);
    EXPECT_EQ(Lines(), std::vector<std::string>{"T402"});
    EXPECT_EQ(recall->GetDialog(), nullptr);
    player.status->money = 1000;
    Click(*recall, CUIPvPRecallRecharge::kOk);
    ASSERT_NE(recall->GetDialog(), nullptr);
    // Stands in for the confirming button of the dialog. The window reads the result in its next
    // update, and that is when the request is sent.
    recall->GetDialog()->result = 1;
    recall->Update(0.016f);
    sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].opcode, 0x1306);
    EXPECT_EQ(sent[0].body, AsBytes(kit::LeBytes().U32(77).U32(11).U8(1).Str()));
    EXPECT_TRUE(recall->IsRecalled());

    // A player of race 0x8000 pays the (11, 25) cost; without the table the recall is refused.
    player.key.type = 0x38000;
    EXPECT_EQ(CUIPvPRecallRecharge::GetRecallCost(), 3000);
    player.key.type = 0x30100;
    EXPECT_EQ(CUIPvPRecallRecharge::GetRecallCost(), 1000);
}

TEST_F(Recall, ItemRecallSelectModeAndDistance) {
    ui.OpenWindow(CUIPvPRecallRecharge::kWindowId, 0);
    RecallList({{9, 0x30800, false, true}});
    NuvorItem item(NuvorID2(0x20001, 4242), nullptr);
    item.inven = 1;
    item.slot = 7;
    // Marked as in use by hand, so the check after closing can show that the window releases the
    // item as well as forgetting it.
    item.inUse = true;
    recall->SetRecallItem(&item);
    SelectRow(*recall, CUIPvPRecallRecharge::kList, 0);
    Sent();
    Click(*recall, CUIPvPRecallRecharge::kOk);
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].opcode, 0x130E);
    // The item's type and id, its bag and slot, then the target. With an item the OK button sends
    // this at once, with no dialog in between.
    EXPECT_EQ(sent[0].body, AsBytes(kit::LeBytes().U32(0x20001).U32(4242).U8(1).U8(7).U32(9).Str()));
    ui.CloseWindow(CUIPvPRecallRecharge::kWindowId);
    EXPECT_FALSE(item.inUse);
    EXPECT_EQ(recall->GetRecallItem(), nullptr);

    int32_t chosen = -1;
    ui.OpenWindow(CUIPvPRecallRecharge::kWindowId, 0);
    Sent();
    // In this mode the window hands the choice to its caller: ConfirmRecall writes the target id
    // through the pointer and closes the window without sending a request. The variable must live
    // until then.
    recall->EnterSelectMode(&chosen);
    EXPECT_FALSE(recall->GetControl(CUIPvPRecallRecharge::kOk)->IsVisible());
    EXPECT_FALSE(recall->GetControl(CUIPvPRecallRecharge::kClose)->IsVisible());
    RecallList({{9, 0x30800, false, true}});
    // With nothing selected the target id is 0, even though the list has an entry.
    EXPECT_EQ(recall->GetSelectedTargetId(), 0u);
    SelectRow(*recall, CUIPvPRecallRecharge::kList, 0);
    EXPECT_EQ(recall->GetSelectedTargetId(), 9u);
    EXPECT_TRUE(recall->ConfirmRecall());
    EXPECT_EQ(chosen, 9);
    EXPECT_FALSE(ui.IsWindowOpen(CUIPvPRecallRecharge::kWindowId));
    EXPECT_TRUE(Sent().empty());

    // Opened at an NPC: 1000 units away it stays, 1001 closes it.
    ui.Update(0.016f);
    kit::EntityWorld world;
    world.AddTemplate(0x50201);
    EntityObjectClass* npc = kit::EntityBuilder(5, 0x201, 7).At(0, 0, 0).Insert(world.Scene());
    // The window finds its NPC through this global scene, so the scene must be set before the
    // distance can be checked. It is cleared at the end because the world is a local of this test.
    g_pSceneGraph = &world.Scene();
    recall->SetNpc(npc->key);
    ui.OpenWindow(CUIPvPRecallRecharge::kWindowId, 0);
    // The NPC stands at the origin, so 600 along x and 800 along z make exactly 1000 units, which
    // is still within reach. The later 800.9 makes about 1000.72, just past it.
    player.position = Vector3(600, 0, 800);
    ui.Update(0.016f);
    ui.Update(0.016f);
    EXPECT_TRUE(ui.IsWindowOpen(CUIPvPRecallRecharge::kWindowId));
    player.position = Vector3(600, 0, 800.9f);
    ui.Update(0.016f);
    ui.Update(0.016f);
    EXPECT_FALSE(ui.IsWindowOpen(CUIPvPRecallRecharge::kWindowId));
    g_pSceneGraph = nullptr;
}

TEST_F(Recall, TheRecallCostNeedsTheReservedTable) {
    // Removes the cost table that SetUp filled. With the large sum given below, a lack of money
    // cannot be the reason for the refusal, so the line must come from the missing cost.
    reserved.reset();
    ui.OpenWindow(CUIPvPRecallRecharge::kWindowId, 0);
    RecallList({{9, 0x30800, false, true}});
    SelectRow(*recall, CUIPvPRecallRecharge::kList, 0);
    player.status->money = 1LL << 40;
    Lines();
    Click(*recall, CUIPvPRecallRecharge::kOk);
    EXPECT_EQ(Lines(), std::vector<std::string>{"T1654"});
    EXPECT_EQ(recall->GetDialog(), nullptr);
}

}  // namespace
