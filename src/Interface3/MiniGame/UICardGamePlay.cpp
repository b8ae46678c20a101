/*
 * Runs the window of a card table: it loads a layout, ties its controls to roles, and draws seats,
 * chips, timer, bets and results from the rule object's state. The layout functions give the
 * control number for each role, and BuildFromLayout fills the controls array that the other
 * methods index by role plus seat position. Setters leave flags behind, Update advances blinks and
 * animations by elapsed time, and Show draws what the flags say. Layouts have to be built before a
 * window uses them, and a role without a control stays out of use. CUICardGameWinLose writes the
 * round's outcome back into the same window.
 */
#include "Interface3/MiniGame/UICardGamePlay.h"

#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "EngineLib/Src/render/NuvorSoundSystem.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIControlImage.h"
#include "Interface/UIControlListBox.h"
#include "Interface/UIControlTextBox.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Interface3/MainInterface/InterfaceServices.h"
#include "app/base/ConsoleVariables.h"
#include "Interface3/MainInterface/UIChildDlg.h"
#include "Interface3/MiniGame/CardGameManager.h"
#include "Interface3/MiniGame/CardTableImages.h"
#include "Interface3/MiniGame/UICardGame.h"
#include "Interface3/MiniGame/UICardGameChats.h"
#include "Interface3/MiniGame/UICardGamePages.h"
#include "platform/Clock.h"
#include "platform/Random.h"
#include "utility/CheckedMath.h"

#include <cstdio>
#include <cstdlib>
#include <set>

namespace {

// Content switch that picks the new layout with its chat notice controls over the old one.
// BuildFromLayout and Show both ask it, so the two have to agree on the number.
constexpr int kOneToOneSwitch = 178;

// Maps consecutive roles, starting at role, to the control numbers listed for each family. Both
// lists of a run need the same length, because CardTableRoleKind measures a run by the dog list
// alone.
struct RoleRun {
    int role;
    // The control type a role must have: i image, x box, t text box, b button. BuildFromLayout
    // rejects a control of another type.
    char kind;
    std::initializer_list<int> sutda, dog;
};

// The base roles of both families; runs of five list positions 0..4.
const RoleRun kRoleRuns[] = {
    {0, 'i', {16, 13, 12, 14, 15}, {16, 13, 12, 14, 15}},
    {5, 'i', {21, 19, 17, 18, 20}, {21, 19, 17, 18, 20}},
    {15, 'x', {97}, {107}},
    {16, 't', {102, 120, 118, 119, 121}, {115, 133, 131, 132, 134}},
    {21, 't', {36, 34, 33, 83, 35}, {36, 34, 33, 49, 35}},
    {26, 't', {93, 91, 89, 90, 92}, {59, 57, 55, 56, 58}},
    {31, 't', {95}, {61}},
    {32, 't', {27, 28, 29}, {27, 28, 29}},
    {35, 't', {30, 31, 32}, {30, 31, 32}},
    {38, 't', {88, 86, 84, 85, 87}, {54, 52, 50, 51, 53}},
    {43, 'b', {-1}, {-1}},
    {44, 'b', {7, 9, 6, 8, 10, 68, 5}, {7, 9, 6, 8, 10, 44, 5}},
    {51, 'b', {39}, {37}},
    {52, 'b', {40}, {38}},
    {53, 'b', {70, 69, 71, 72}, {46, 45, 47, 48}},
    {57, 't', {94}, {60}},
    {59, 'i', {67, 65, 63, 64, 66}, {43, 41, 39, 40, 42}},
    {64, 'i', {146, 144, 142, 143, 145}, {170, 168, 166, 167, 169}},
    {69, 'b', {78}, {92}},
    {74, 'b', {82}, {93}},
    {79, 'x', {98}, {108}},
    {80, 'x', {99}, {109}},
    {81, 'x', {107, 105, 103, 104, 106}, {120, 118, 116, 117, 119}},
    {86, 'x', {112, 110, 108, 109, 111}, {125, 123, 121, 122, 124}},
    {91, 'x', {117, 115, 113, 114, 116}, {130, 128, 126, 127, 129}},
    {96, 'x', {124, 123, 126, 122, 125, 131, 128, 127, 130, 129}, {137, 136, 139, 135, 138, 144, 141, 140, 143, 142}},
    {106, 't', {151, 149, 147, 148, 150}, {175, 173, 171, 172, 174}},
    {111, 'b', {157}, {181}},
    {112, 't', {158}, {182}},
};

CardTableLayout EmptyLayout() {
    // Zero is a real control number (the title is control 0), so a zeroed layout would point every
    // role at the title. Minus one marks what a table does not have.
    CardTableLayout layout{};
    for (int& r : layout.roles) r = -1;
    for (auto& seat : layout.slots)
        for (int& s : seat) s = -1;
    for (int& c : layout.choiceButtons) c = -1;
    for (int& h : layout.hints) h = -1;
    for (auto& seat : layout.countTexts)
        for (int& t : seat) t = -1;
    layout.stageLabel = -1;
    return layout;
}

CardTableLayout FamilyRoles(bool sutda) {
    // The first run starts at role 0 with {16, 13, 12, 14, 15}, so roles[0] becomes 16, roles[1]
    // becomes 13 and roles[4] becomes 15. A listed -1 keeps the role absent.
    CardTableLayout layout = EmptyLayout();
    for (const RoleRun& run : kRoleRuns) {
        int r = run.role;
        for (int control : sutda ? run.sutda : run.dog) layout.roles[r++] = control;
    }
    return layout;
}

// Two cards a seat. The hints, count texts and stage label are not set here and keep the -1 of
// EmptyLayout.
CardTableLayout MakeSutda() {
    CardTableLayout layout = FamilyRoles(true);
    const int slots[5][2] = {{140, 141}, {136, 137}, {132, 133}, {134, 135}, {138, 139}};
    for (int p = 0; p < 5; ++p)
        for (int k = 0; k < 2; ++k) layout.slots[p][k] = slots[p][k];
    layout.choiceButtons[0] = 37, layout.choiceButtons[1] = 38;
    layout.cardCount = 2;
    layout.file = "\\Bitmaps\\Interface4\\UI\\07_Card_Stand_Game_New.ui";
    layout.oldFile = "\\Bitmaps\\Interface4\\UI\\07_Card_Stand_Game.ui";
    layout.controls = 159, layout.oldControls = 157;
    return layout;
}

// Serves both the four-card and the three-card table, which share role numbers and control counts
// and differ in slots, choice buttons and file names.
CardTableLayout MakeDog(int cards) {
    CardTableLayout layout = FamilyRoles(false);
    // Seats' slot controls count down from their first card.
    const int first[5] = {164, 156, 148, 152, 160};
    // Position 0 gets 164, 163, 162, 161 with four cards and 163, 162, 161 with three: the smaller
    // table skips the first control and leaves its fourth slot unset.
    for (int p = 0; p < 5; ++p)
        for (int k = 0; k < cards; ++k) layout.slots[p][k] = first[p] - (cards == 3 ? 1 : 0) - k;
    // The choice buttons end at control 98 in both cases: 95 to 98 for four cards, 96 to 98 for
    // three.
    for (int k = 0; k < cards; ++k) layout.choiceButtons[k] = 99 - cards + k;
    const int hints[5] = {112, 113, 114, 110, 111};
    for (int n = 0; n < 5; ++n) layout.hints[n] = hints[n];
    // Three consecutive text controls for each position, so position 0 uses 89, 90 and 91.
    const int counts[5] = {89, 83, 77, 80, 86};
    for (int p = 0; p < 5; ++p)
        for (int i = 0; i < 3; ++i) layout.countTexts[p][i] = counts[p] + i;
    layout.stageLabel = 165;
    layout.cardCount = cards;
    layout.file = cards == 4 ? "\\Bitmaps\\Interface4\\UI\\07_Card_Dog_Game_New.ui"
                             : "\\Bitmaps\\Interface4\\UI\\07_Card_20Dog_Game_New.ui";
    layout.oldFile = cards == 4 ? "\\Bitmaps\\Interface4\\UI\\07_Card_Dog_Game.ui"
                                : "\\Bitmaps\\Interface4\\UI\\07_Card_20Dog_Game.ui";
    layout.controls = 183, layout.oldControls = 181;
    return layout;
}

NuvorSoundSystem* Sound() { return NuvorSoundSystem::GetInstance(); }

void PlayTableSound(const std::string& name) {
    // Without a sound system the table simply stays silent.
    if (NuvorSoundSystem* sound = Sound()) sound->PlaySound(name.c_str(), false, 0.0f);
}

void SetText(CUIControlBase* control, const std::string& text) {
    // The cast gives null for a missing control as well as for one of another type, so callers may
    // pass any role without checking it first.
    if (auto* box = dynamic_cast<CUIControlTextBox*>(control)) box->SetText(text);
}

void SetTextColour(CUIControlBase* control, uint32_t colour) {
    // The same colour goes to all three states, so hovering or pressing does not change the text.
    if (auto* box = dynamic_cast<CUIControlTextBox*>(control)) box->SetColours(colour, colour, colour);
}

void ShowHide(CUIControlBase* control, bool on) {
    if (control) control->SetVisible(on);
}

// The whole 64-bit value right-aligned to twelve characters, in three pieces of four.
void ShowInPieces(CUIControlBase* const* boxes, int64_t value) {
    // Width 12 pads on the left: 1234567 becomes five spaces and seven digits, shown as four
    // spaces, then \" 123\", then \"4567\". The boxes pointer must lead to three entries in a row.
    char digits[32];
    std::snprintf(digits, sizeof digits, "%12lld", static_cast<long long>(value));
    for (int i = 0; i < 3; ++i) SetText(boxes[i], std::string(digits + 4 * i, 4));
}

// Indexed by the bet kind found in ShowBetAction. The null entry stands for the kind with a single
// recording instead of three numbered ones.
const char* const kBetVoices[7] = {"card_all_dd_", "card_all_ch_", "card_all_h_", "card_all_bb_",
                                   "card_all_c_", "card_all_d_", nullptr};

}  // namespace

char CardTableRoleKind(int role) {
    // Finds the run that covers the role: 18 lies in the run of five that starts at 16, so the
    // answer is t. A role in no run gives 0.
    for (const RoleRun& run : kRoleRuns)
        if (role >= run.role && role < run.role + int(run.dog.size())) return run.kind;
    return 0;
}

const CardTableLayout& SutdaTableLayout() {
    // Built on the first call and kept until the program ends, so BuildFromLayout can hold on to
    // its address.
    static const CardTableLayout layout = MakeSutda();
    return layout;
}

const CardTableLayout& BadugiTableLayout() {
    static const CardTableLayout layout = MakeDog(4);
    return layout;
}

const CardTableLayout& TwentyBadugiTableLayout() {
    static const CardTableLayout layout = MakeDog(3);
    return layout;
}

// These phases are static, so all table windows share one blink and pulse rhythm and one warning
// sound.
int CUICardGamePlay::s_turnBlinkPhase = 0;
int CUICardGamePlay::s_timerColourPhase = 0;
int CUICardGamePlay::s_pulseAlpha = 0;
int CUICardGamePlay::s_pulseDirection = 1;
// Channel of the running countdown warning; -1 means none is playing.
int CUICardGamePlay::s_warningChannel = -1;

// ---- the base ----

CUICardGamePlay::CUICardGamePlay(CUICardGame* owner, CCardGameRule* attached)
    : CUIBase(kInnerWindowId), game(owner), rule(attached) {
    resultReporter = std::make_unique<CUICardGameWinLose>(rule, this);
}

// An open question is deactivated before it is destroyed, which a plain release of the pointer
// would not do.
CUICardGamePlay::~CUICardGamePlay() { CloseQuestion(); }

// The mask drops the sign bit, so the remainder taken by callers is a valid index.
int CUICardGamePlay::Random() { return plat::Rand() & 0x7FFFFFFF; }

bool CUICardGamePlay::BuildFromLayout(const CardTableLayout& layout) {
    // Only the address is kept, so the layout must outlive the window.
    m_layout = &layout;
    const bool fresh = hud::ContentOn(kOneToOneSwitch);
    // The Sutda table, for example, needs exactly 159 controls with the switch on and 157 with it
    // off.
    const size_t expected = size_t(fresh ? layout.controls : layout.oldControls);
    LoadLayout(fresh ? layout.file : layout.oldFile);
    // Roles are plain control numbers. With another count they could land on the wrong controls,
    // so the build stops before any is assigned and the window cannot be opened.
    if (GetControlCount() != expected) {
        SetOpenable(false);
        // Reported once a run for each layout file.
        static std::set<const char*> reported;
        // The set compares pointers, not text; that works because the file names come from the
        // static layouts.
        if (reported.insert(fresh ? layout.file : layout.oldFile).second)
            std::fprintf(stderr, "card table layout %s: %zu controls, %zu expected\n", fresh ? layout.file : layout.oldFile,
                     GetControlCount(), expected);
        return false;
    }
    UpdateChildPositions();
    // GetTextBox also empties the box, so the title starts blank until EnterRoom sets it.
    titleText = GetTextBox(0);
    hiddenButton = GetControl(1);
    if (hiddenButton) hiddenButton->SetVisible(false);
    potBox = GetControl(11);
    for (int role = 0; role < CardTableLayout::kRoles; ++role) {
        const int number = layout.roles[role];
        if (number < 0) continue;
        // The old layouts hold two controls fewer, 157 against 159 and 181 against 183, so these
        // two roles are not looked up there.
        if (!fresh && (role == kChatNoticeButton || role == kChatCountText)) continue;
        CUIControlBase* c = GetControl(number);
        const char kind = CardTableRoleKind(role);
        const int16_t type = kind == 'i' ? CUIControlBase::kImage : kind == 'x' ? CUIControlBase::kBox
                            : kind == 't' ? CUIControlBase::kTextBox : CUIControlBase::kButton;
        // A missing control or one of the wrong type is passed over. The later code tests for null
        // or casts, so such a role loses its display and nothing else.
        if (!c || c->GetType() != type) continue;
        controls[role] = c;
        if (kind == 't') SetText(c, "");
    }
    // Marks and the buttons the rules light start hidden.
    for (int role : {kOwnerMark, kLeadMark, kTurnMarkA, kTurnMarkB})
        for (int p = 0; p < kSeats; ++p) ShowHide(controls[role + p], false);
    for (int a = 0; a < kBetActions; ++a) SetControlState(controls[kBetButton + a], false, 0);
    for (int b = 0; b < 4; ++b) SetControlState(controls[kBanishButton + b], false, 0);
    SetControlState(controls[kAutoBetButton], false, 0);
    SetControlState(controls[kConfirmButton], false, 0);
    SetControlState(controls[kPassButton], false, 0);
    return true;
}

// Looking up a text box through this method has a side effect: its text is cleared.
CUIControlTextBox* CUICardGamePlay::GetTextBox(int index) {
    auto* box = dynamic_cast<CUIControlTextBox*>(GetControl(index));
    if (box) box->SetText("");
    return box;
}

// Looking up an image through this method also hides it, so the caller must show it when needed.
CUIControlImage* CUICardGamePlay::GetImage(int index) {
    auto* image = dynamic_cast<CUIControlImage*>(GetControl(index));
    if (image) image->SetVisible(false);
    return image;
}

// Mode 0 shows and enables together, mode 1 changes visibility alone, and any other mode keeps the
// control visible and changes whether it is enabled.
void CUICardGamePlay::SetControlState(CUIControlBase* control, bool on, int mode) {
    if (!control) return;
    if (mode == 0) control->SetVisible(on), control->SetEnabled(on);
    else if (mode == 1) control->SetVisible(on);
    else control->SetVisible(true), control->SetEnabled(on);
}

bool CUICardGamePlay::DrawSprite(int x, int y, int key) const {
    // Answers false when there is no game or its images are not available, so a draw can be tried
    // at any time.
    const CardTableImages* images = game ? game->GetTableImages() : nullptr;
    return images && images->DrawSprite(x, y, key);
}

bool CUICardGamePlay::DrawCardFace(int x, int y, int code) const {
    const CardTableImages* images = game ? game->GetTableImages() : nullptr;
    return images && images->DrawCardFace(x, y, code);
}

// Stops at the first control that takes the release, so controls further on do not see it. The
// answer is that control's index, or -1.
int CUICardGamePlay::ClickedControl() {
    for (size_t i = 0; i < GetControlCount(); ++i)
        if (GetControl(int(i))->OnLButtonUp()) return int(i);
    return -1;
}

bool CUICardGamePlay::OnLButtonDown() {
    // An open question is modal: it gets the event and the answer is true even if it did not use
    // it, so neither the chat nor the table reacts behind it.
    if (question) {
        question->OnLButtonDown();
        return true;
    }
    return roomChat && roomChat->OnLButtonDown();
}

bool CUICardGamePlay::OnMouseMove() {
    if (question) {
        question->OnMouseMove();
        return true;
    }
    return roomChat && roomChat->OnMouseMove();
}

bool CUICardGamePlay::OnLButtonUp() {
    if (question) {
        if (question->OnLButtonUp()) {
            // Result 1 carries out the question's purpose, result 2 just closes it. With any other
            // result the question stays open.
            if (question->result == 1) {
                // The dialog is closed before the action runs, so no question is left open while
                // the banish is sent or the whole game closes. Purpose 1 comes from AskBanish, 2
                // from ShowLeaveNotice.
                const int purpose = questionPurpose;
                CloseQuestion();
                if (purpose == 1) BanishConfirmed();
                else if (purpose == 2) CloseCardGame();
            } else if (question->result == 2) {
                CloseQuestion();
            }
        }
        return true;
    }
    return roomChat && roomChat->OnLButtonUp();
}

bool CUICardGamePlay::OnMouseWheel(int delta) { return roomChat && roomChat->OnMouseWheel(delta); }

void CUICardGamePlay::Update(float seconds) {
    lastDelta = seconds;
    if (roomChat) roomChat->Update(seconds);
    if (auto* b = dynamic_cast<CUIControlButton*>(controls[kAutoBetButton])) b->SetHighlight(autoBet != 0);
    if (auto* b = dynamic_cast<CUIControlButton*>(controls[kReserveButton])) b->SetHighlight(reserveLeave != 0);
    BlinkStartButton(seconds);
    // The start sign switches itself off after its time and resets the clock for the next round.
    if (startSignOn) {
        startSignTime += seconds;
        if (startSignTime >= kStartSignSeconds) startSignOn = 0, startSignTime = 0.0f;
    }
    if (resultAnimOn) {
        // Frames 0 to 13 last at least a tenth of a second each. After the last one the frame
        // returns to 0 and the done flag holds it there, so the animation plays once.
        if (resultFrame > 13) resultFrame = 0, resultAnimDone = 1;
        if (!resultAnimDone) {
            resultAnimTime += seconds;
            if (resultAnimTime >= 0.1f) ++resultFrame, resultAnimTime = 0.0f;
        }
    } else {
        // The done flag is cleared while the animation is off; otherwise the next result would
        // stand still on its first frame.
        resultAnimDone = 0;
    }
    BlinkTurnMarks(seconds);
    if (question) question->Update(seconds);
}

void CUICardGamePlay::Show() {
    // Has to run before the loops below, because it sets the visibility they read.
    RefreshBetPanel();
    const bool notices = hud::ContentOn(kOneToOneSwitch);
    for (size_t i = 0; i < GetImageCount(); ++i) DrawControl(GetImageControl(int(i)));
    for (size_t i = 0; i < GetControlCount(); ++i) {
        CUIControlBase* c = GetControl(int(i));
        // While a notice is pending, PulseChatNotice draws this button with a changing opacity.
        // Drawing it here too would hide the fading.
        if (notices && chatNoticeOn && c == controls[kChatNoticeButton]) continue;
        if (c->IsVisible()) DrawControl(c);
    }
    // Sign, chips and chat come after the controls and so lie on top of them.
    if (startSignOn) DrawStartSign();
    DrawPot();
    if (roomChat) roomChat->Show();
    if (notices) RefreshChatCount(), PulseChatNotice(), ShowChatNoticeTooltip();
}

void CUICardGamePlay::Activate() {
    CUIBase::Activate();
    ResetRoomChat();
}

void CUICardGamePlay::Deactivate() {
    // Everything a round left on the table is wiped here, so that the next room opened in this
    // window does not start with old names, marks, bets or flags. The base class is deactivated
    // last.
    SetText(titleText, "");
    for (int p = 0; p < kSeats; ++p) {
        for (int role : {kOwnerMark, kLeadMark, kTurnMarkA, kTurnMarkB}) ShowHide(controls[role + p], false);
        for (int role : {kNameText, kMoneyText, kTimerText, kStatusText}) SetText(controls[role + p], "");
        turnFlag[p] = thinkingFlag[p] = 0;
        folded[p] = 0;
        ShowSeatBet(p, 0);
    }
    for (int i = 0; i < 3; ++i) SetText(controls[kPotText + i], ""), SetText(controls[kCallText + i], "");
    SetText(controls[kStakeText], "");
    SetText(controls[kChatCountText], "");
    if (auto* b = dynamic_cast<CUIControlButton*>(controls[kAutoBetButton])) b->SetHighlight(false);
    actionSeat = -1, actionKind = 0, thinkingSeat = -1;
    reserveLeave = autoBet = 0;
    if (game) game->HideBanish();
    ReleaseRoomChat();
    SetResultAnimation(false);
    SetResultFrame(0);
    CUIBase::Deactivate();
}

void CUICardGamePlay::CenterOnScreen() { cardui::CenterOnScreen(*this); }

void CUICardGamePlay::EnterRoom(const std::string& title) {
    // The buttons are put to rest before RefreshSeats fills in the players the rule knows at this
    // moment.
    SetText(titleText, title);
    ShowStartButton(false);
    DisableBetButtons();
    RefreshSeats();
}

void CUICardGamePlay::DestroyRoomChat() { roomChat.reset(); }

void CUICardGamePlay::ResetRoomChat() {
    // Activate uses this to start with an empty chat; ReleaseRoomChat gives up the input on
    // closing but keeps the chat object, which DestroyRoomChat removes.
    if (!roomChat) return;
    roomChat->ResetInput();
    roomChat->ClearLines();
}

void CUICardGamePlay::ReleaseRoomChat() {
    if (!roomChat) return;
    roomChat->ClearLines();
    roomChat->ReleaseInput();
}

void CUICardGamePlay::AddGameText(const std::string& text, int colour) {
    if (roomChat) roomChat->AddLine(text, colour);
}

void CUICardGamePlay::SetActiveSeat(int position) {
    // At most one seat has the turn. A position out of range, such as -1, clears all flags.
    for (uint8_t& f : turnFlag) f = 0;
    if (position >= 0 && position < kSeats) turnFlag[position] = 1;
}

void CUICardGamePlay::SetThinkingSeat(int position) {
    // Sets the turn flag as well as the thinking flag. The position is stored unchecked, and
    // DrawThinkingBubble tests its range.
    for (int p = 0; p < kSeats; ++p) turnFlag[p] = thinkingFlag[p] = 0;
    if (position >= 0 && position < kSeats) turnFlag[position] = thinkingFlag[position] = 1;
    thinkingSeat = position;
}

void CUICardGamePlay::RefreshSeats() {
    if (!rule) return;
    const CardPlayerKey local = rule->LocalKey();
    for (int p = 0; p < kSeats; ++p) {
        // An entity id of 0 marks an empty place; its name, marks and money are cleared in the
        // other branch.
        const CardSeat* seat = rule->turnOrder[p].key.entityId ? rule->SeatAt(p) : nullptr;
        if (seat) {
            SetSeatName(p, cardui::PlayerName(seat->key.gameNumber, seat->name), seat->owner != 0, seat->lead != 0);
            ShowSeatMoney(p, seat->money, seat->bet, seat->key.entityId);
            // The buttons appear when the local player is the room's owner.
            if (seat->key == local && seat->owner) ShowBanishButtons(true);
        } else {
            SetSeatName(p, "", false, false);
            ShowSeatMoney(p, 0, 0, 0);
        }
        AnimateCards();
    }
    ShowPotTotal();
    ShowTurnStake();
    ShowTurnTimer();
}

void CUICardGamePlay::SetSeatName(int position, const std::string& text, bool owner, bool lead) {
    if (position < 0 || position >= kSeats) return;
    SetText(controls[kNameText + position], text);
    ShowHide(controls[kOwnerMark + position], owner);
    ShowHide(controls[kLeadMark + position], lead);
}

void CUICardGamePlay::ClearPot() {
    for (int& level : pileLevel) level = 0;
}

void CUICardGamePlay::AddChipToPot() {
    if (!potBox) return;
    // Without scatter the piles fill in order: the first one grows to the top before the next
    // begins, and once all are full further chips change nothing.
    if (!potScatter) {
        for (int& level : pileLevel)
            if (level < kPileTop) {
                ++level;
                return;
            }
        return;
    }
    int total = 0;
    // A random pile that is full costs a try, and each miss adds the chips on all piles to total.
    // With 20 chips lying there the sum runs 20, 40, 60 and the third miss ends the search, so
    // full piles cannot loop forever. That chip is then not shown.
    while (total <= 50) {
        int& level = pileLevel[Random() % kPiles];
        if (level < kPileTop) {
            ++level;
            return;
        }
        for (int l : pileLevel) total += l;
    }
}

void CUICardGamePlay::DrawPot() {
    for (int i = 0; i < kPiles; ++i) {
        const CUIControlBase* box = controls[kPileBox + i];
        // Level 0 draws nothing; from level 1 on, the level picks the sprite of a stack that high.
        if (box && pileLevel[i] >= 1 && pileLevel[i] <= kPileTop)
            DrawSprite(box->GetX(), box->GetY(), CardTableImages::kChipStackBase + pileLevel[i]);
    }
}

void CUICardGamePlay::ShowPotTotal() {
    // The three text roles for the pot must follow one another, as ShowInPieces walks on from the
    // first.
    if (rule) ShowInPieces(&controls[kPotText], rule->pot);
}

void CUICardGamePlay::ShowTurnStake() {
    if (rule) ShowInPieces(&controls[kCallText], rule->callAmount);
}

void CUICardGamePlay::ShowSeatMoney(int position, int64_t money, int64_t bet, uint32_t entityId) {
    (void)bet;
    if (position >= 0 && position < kSeats) {
        CUIControlBase* text = controls[kMoneyText + position];
        // A seated player without money gets a text instead of a number, while an empty seat
        // (entity id 0) stays blank.
        if (money > 0) SetText(text, cardui::Money(money));
        else if (entityId) SetText(text, hud::GameText(19021));
        else SetText(text, "");
    }
    // The room's stake is refreshed on every call, even for a position out of range.
    if (rule) SetText(controls[kStakeText], cardui::Money(rule->stake));
}

void CUICardGamePlay::ShowGameGain(int64_t amount) {
    CUIControlBase* text = controls[kGainText];
    // The lowest 64-bit value cannot be negated without overflow, so the highest one stands in for
    // it.
    if (amount > 0) SetText(text, "+" + cardui::Money(amount)), SetTextColour(text, kGainUp);
    else if (amount < 0) SetText(text, "-" + cardui::Money(amount == INT64_MIN ? INT64_MAX : -amount)), SetTextColour(text, kGainDown);
    else SetText(text, "0"), SetTextColour(text, kGainNone);
}

void CUICardGamePlay::ShowBanishButtons(bool on) {
    banishButtons = on;
    // Only beside a player: a Banish at an empty seat read as a button that did nothing.
    for (int b = 0; b < 4; ++b) {
        // Button b belongs to position b + 1; position 0 has none.
        const bool seated = rule && rule->turnOrder[b + 1].key.entityId && rule->SeatAt(b + 1);
        SetControlState(controls[kBanishButton + b], on && seated, 0);
    }
}

void CUICardGamePlay::ShowTurnTimer() {
    if (!rule) return;
    int t = rule->countdown;
    // Values from 0 to 7 are shown. Anything else, such as 8, clears the numbers and stops the
    // warning.
    if (t < 0 || t > 7) t = -1;
    NuvorSoundSystem* sound = Sound();
    if (t < 0) {
        for (int p = 0; p < kSeats; ++p) SetText(controls[kTimerText + p], "");
        if (s_warningChannel >= 0 && sound) sound->StopSound(s_warningChannel);
        s_warningChannel = -1;
        return;
    }
    for (int p = 0; p < kSeats; ++p) {
        CUIControlBase* text = controls[kTimerText + p];
        if (!turnFlag[p]) {
            SetText(text, "");
            continue;
        }
        SetText(text, std::to_string(t));
        if (t > 5) continue;
        // From 5 down the colour changes with each call, which makes the number flicker.
        s_timerColourPhase ^= 1;
        SetTextColour(text, s_timerColourPhase ? kTimerColourA : kTimerColourB);
        if (p == 0) {
            // Position 0 uses the larger own display, sprites 14 to 19 for 0 to 5. The other seats
            // use sprites 30 to 35, offset from their result box.
            if (const CUIControlBase* box = controls[kOwnCountBox]) DrawSprite(box->GetX(), box->GetY(), 14 + t);
        } else if (const CUIControlBase* box = controls[kResultBox + p]) {
            DrawSprite(box->GetX() + 96, box->GetY() + 28, 30 + t);
        }
    }
    // The countdown may be shown several times while it stands at 5; the stored channel keeps the
    // warning from being started again.
    if (t == 5 && s_warningChannel < 0 && sound) s_warningChannel = sound->PlaySound(kWarning, true, 0.0f);
    if (t == 0 && s_warningChannel >= 0) {
        if (sound) sound->StopSound(s_warningChannel);
        s_warningChannel = -1;
    }
}

void CUICardGamePlay::ShowBetAction(int position, int actionBit) {
    actionSeat = position;
    // The player has acted, so the thinking bubble gives way to the bubble of the action.
    thinkingSeat = -1;
    actionKind = 0;
    int kind = -1;
    for (int a = 0; a < kBetActions; ++a)
        if (CCardGameRule::kActionBits[a] == actionBit) kind = a;
    if (kind < 0) return;
    actionKind = kind;
    // Kind 5 marks the seat as folded, which puts a mark on it in DrawBetActions and leaves it out
    // of DrawSeatResults.
    if (kind == 5 && position >= 0 && position < kSeats && !folded[position]) folded[position] = 1;
    std::string voice = "MiniCardGame\\card_all\\";
    // Kind 2, for example, plays card_all_h_1.wav, card_all_h_2.wav or card_all_h_3.wav, picked at
    // random.
    if (kBetVoices[kind]) voice += std::string(kBetVoices[kind]) + std::to_string(Random() % 3 + 1) + ".wav";
    else voice += "card_all_full.wav";
    PlayTableSound(voice);
}

void CUICardGamePlay::DrawStartSign() {
    if (const CUIControlBase* box = controls[kStartSignBox]) DrawSprite(box->GetX(), box->GetY(), 20);
}

void CUICardGamePlay::DrawBetActions() {
    // The kind itself is the sprite key of the bubble, 0 to 6; key 7 is the thinking bubble.
    if (actionSeat >= 0 && actionSeat < kSeats)
        if (const CUIControlBase* box = controls[kBubbleBox + actionSeat]) DrawSprite(box->GetX(), box->GetY(), actionKind);
    for (int p = 0; p < kSeats; ++p)
        if (folded[p])
            if (const CUIControlBase* mark = controls[kTurnMarkA + p]) DrawSprite(mark->GetX(), mark->GetY(), 21);
}

void CUICardGamePlay::DrawThinkingBubble() {
    if (thinkingSeat < 0 || thinkingSeat >= kSeats) return;
    // Drawing this bubble also ends the last action's bubble, so the two are not shown together.
    actionSeat = -1;
    if (const CUIControlBase* box = controls[kBubbleBox + thinkingSeat]) DrawSprite(box->GetX(), box->GetY(), 7);
}

void CUICardGamePlay::BanishConfirmed() {
    if (CCardGameManager* cards = game ? game->GetCardGameManager() : nullptr) cards->SendBanish();
}

void CUICardGamePlay::AskBanish(int position) {
    if (!rule || !rule->SeatAt(position)) return;
    AskQuestion(19018, 19019, true, true);
    PlayTableSound(kQuestionSound);
    // The target's key is noted when the question opens, so the answer still means this player if
    // the seats change meanwhile.
    rule->banishTarget = rule->SeatAt(position)->key;
    questionPurpose = 1;
}

void CUICardGamePlay::ShowLeaveNotice() {
    if (!rule) return;
    // This notice has an OK button and no cancel, so confirming it closes the card game.
    AskQuestion(19022, 19023, true, false);
    PlayTableSound(kQuestionSound);
    questionPurpose = 2;
}

void CUICardGamePlay::CloseCardGame() {
    if (game) game->Close();
}

bool CUICardGamePlay::IsStartButtonShown() const { return controls[kStartButton] && controls[kStartButton]->IsVisible(); }

void CUICardGamePlay::ShowStartButton(bool on) {
    ShowHide(controls[kStartButton], on);
    // Starting at phase 0 makes the button begin in its enabled half.
    startBlinkPhase = 0.0f;
}

void CUICardGamePlay::BlinkStartButton(float dt) {
    if (!IsStartButtonShown()) return;
    startBlinkPhase += dt;
    while (startBlinkPhase >= 1.0f) startBlinkPhase -= 1.0f;
    // The blink switches between enabled and disabled, not shown and hidden: hiding the button
    // would make IsStartButtonShown false and stop the blink. A phase of 2.3 wraps to 0.3 and
    // leaves the button enabled.
    controls[kStartButton]->SetEnabled(startBlinkPhase < 0.5f);
}

void CUICardGamePlay::OnStartButton() {
    if (CCardGameManager* cards = game ? game->GetCardGameManager() : nullptr) cards->SendStartGame();
    // The button goes at once, so a second click cannot send the start again.
    ShowStartButton(false);
}

void CUICardGamePlay::OnBetButton(int action) {
    if (action < 0 || action >= kBetActions || !rule) return;
    CUIControlBase* button = controls[kBetButton + action];
    // An unlit button stays visible on the table, so the enabled state decides whether the bet is
    // sent.
    if (button && button->IsEnabled()) rule->SendBetAction(action);
}

void CUICardGamePlay::EnableBetButton(int action, bool on) {
    if (action < 0 || action >= kBetActions) return;
    if (CUIControlBase* button = controls[kBetButton + action]) {
        button->SetEnabled(on);
        // Drops a hover or press the button was in when it was switched off.
        if (!on) button->ResetState();
    }
    // RefreshBetPanel applies this flag again on each Show, so enabling the control alone would
    // not last.
    betEnabled[action] = on ? 1 : 0;
    for (int p = 0; p < kSeats; ++p) thinkingFlag[p] = 0;
    thinkingSeat = -1;
}

void CUICardGamePlay::DisableBetButtons() {
    for (int a = 0; a < kBetActions; ++a) EnableBetButton(a, false);
}

void CUICardGamePlay::ToggleAutoBet() {
    autoBet = autoBet ? 0 : 1;
    // Switched on while the timer is running, it calls the rule at once instead of waiting for the
    // next turn.
    if (autoBet && rule && rule->timerRunning) rule->GetAutoBetAction();
}

void CUICardGamePlay::SetSeatFolded(int position, bool on) {
    if (position >= 0 && position < kSeats) folded[position] = on ? 1 : 0;
}

void CUICardGamePlay::SetAllSeatsFolded(bool on) {
    for (int p = 0; p < kSeats; ++p) SetSeatFolded(p, on);
}

void CUICardGamePlay::RefreshBetPanel() {
    // In choice mode the confirm and pass buttons take the place of the bet buttons and the
    // reserve button.
    SetControlState(controls[kConfirmButton], choiceMode != 0, 0);
    SetControlState(controls[kPassButton], choiceMode != 0, 0);
    for (int a = 0; a < kBetActions; ++a) {
        if (choiceMode) SetControlState(controls[kBetButton + a], false, 0);
        else SetControlState(controls[kBetButton + a], betEnabled[a] != 0, 2);
    }
    ShowHide(controls[kReserveButton], !choiceMode);
    DimUnlitBetCaptions();
}

void CUICardGamePlay::DimUnlitBetCaptions() {
    // The seven buttons drawn alike did not say which bets the turn offers: an unlit one reads dark.
    constexpr uint32_t kUnlitCaption = 0xFF3C3223u;
    CUIControlTextBox* captions[kBetActions] = {};
    for (int a = 0; a < kBetActions; ++a)
        if (auto* button = dynamic_cast<CUIControlButton*>(controls[kBetButton + a])) captions[a] = button->GetCaption();
    // The layout's own colours are read once, before the first dimming. Read later, they could be
    // the dark ones and a lit button would not get its colours back.
    if (!betCaptionsKnown) {
        for (int a = 0; a < kBetActions; ++a)
            if (captions[a])
                betCaptionColours[a][0] = captions[a]->GetNormalColour(), betCaptionColours[a][1] = captions[a]->GetHoverColour(),
                betCaptionColours[a][2] = captions[a]->GetPressedColour();
        betCaptionsKnown = true;
    }
    for (int a = 0; a < kBetActions; ++a) {
        if (!captions[a]) continue;
        if (betEnabled[a] && !choiceMode) captions[a]->SetColours(betCaptionColours[a][0], betCaptionColours[a][1], betCaptionColours[a][2]);
        else captions[a]->SetColours(kUnlitCaption, kUnlitCaption, kUnlitCaption);
    }
}

// Marks are 0 for none, 1 for a win, 2 for a loss and 3 for a carried-over pot.
void CUICardGamePlay::SetSeatResult(int position, int mark) {
    if (position >= 0 && position < kSeats) seatResult[position] = mark;
}

void CUICardGamePlay::DrawSeatResults() {
    if (!resultAnimOn) return;
    for (int p = 0; p < kSeats; ++p) {
        const CUIControlBase* box = controls[kResultBox + p];
        if (!box || folded[p] || !seatResult[p]) continue;
        // A win runs through the animation frames. Marks 2 and 3 are still sprites, 51 and 52, set
        // 40 pixels in from the box corner.
        if (seatResult[p] == 1) DrawSprite(box->GetX(), box->GetY(), 36 + resultFrame);
        else DrawSprite(box->GetX() + 40, box->GetY() + 40, 49 + seatResult[p]);
    }
}

void CUICardGamePlay::ClearSeatResults() {
    for (int& mark : seatResult) mark = 0;
}

void CUICardGamePlay::SetSeatStatusText(int position, const std::string& text) {
    if (position >= 0 && position < kSeats) SetText(controls[kStatusText + position], text);
}

void CUICardGamePlay::ClearSeatStatusTexts() {
    for (int p = 0; p < kSeats; ++p) SetSeatStatusText(p, "");
}

void CUICardGamePlay::DrawExchangeMarks() {
    for (int p = 0; p < kSeats; ++p)
        if (exchangeMark[p] >= 0)
            if (const CUIControlBase* box = controls[kExchangeMarkBox + p])
                DrawSprite(box->GetX(), box->GetY(), 53 + exchangeMark[p]);
}

void CUICardGamePlay::ClearExchangeMarks() {
    // Zero is a valid mark with sprite 53, so an empty place is -1.
    for (int& mark : exchangeMark) mark = -1;
}

void CUICardGamePlay::BlinkTurnMarks(float dt) {
    turnBlinkTime += dt;
    // One shared phase flips about every tenth of a second, and marks A and B take turns on the
    // seat that has the turn. On other seats both stay hidden.
    if (turnBlinkTime >= 0.1f) turnBlinkTime = 0.0f, s_turnBlinkPhase ^= 1;
    for (int p = 0; p < kSeats; ++p) {
        CUIControlBase* a = controls[kTurnMarkA + p];
        CUIControlBase* b = controls[kTurnMarkB + p];
        if (!a || !b) continue;
        a->SetVisible(turnFlag[p] && s_turnBlinkPhase);
        b->SetVisible(turnFlag[p] && !s_turnBlinkPhase);
    }
}

void CUICardGamePlay::ShowSeatBet(int position, int64_t amount) {
    if (position < 0 || position >= kSeats) return;
    // A negative amount blanks the text; zero is written as an amount.
    SetText(controls[kSeatBetText + position], amount >= 0 ? cardui::Money(amount) : "");
}

void CUICardGamePlay::ToggleReserveLeave() {
    if (!game) return;
    PlayTableSound("MiniCardGame\\appointment.wav");
    reserveLeave = reserveLeave ? 0 : 1;
    // The flag has already been flipped, so the text and the message to the server both carry the
    // new state.
    AddGameText(hud::GameText(reserveLeave ? 19024 : 19025), 35);
    if (CCardGameManager* cards = game->GetCardGameManager()) cards->SendReserveLeave(reserveLeave != 0);
}

void CUICardGamePlay::ShowChatCount(int count) { SetText(controls[kChatCountText], std::to_string(count)); }

void CUICardGamePlay::RefreshChatCount() {
    if (CCardGameOneToOneChatMgr* chats = game ? game->GetOneToOneChats() : nullptr) ShowChatCount(chats->CountWaitingChats());
}

void CUICardGamePlay::OpenOneToOneChat() {
    CCardGameOneToOneChatMgr* chats = game ? game->GetOneToOneChats() : nullptr;
    // With no chat waiting the click has no effect.
    if (chats && chats->CountWaitingChats() > 0) chats->OpenWaitingChat();
}

void CUICardGamePlay::PulseChatNotice() {
    CUIControlBase* button = controls[kChatNoticeButton];
    if (!chatNoticeOn || !button) return;
    const int image = button->GetChildImageId(0);
    if (gfx::Texture* texture = image ? CUITextureMgr::GetInstance() ? CUITextureMgr::GetInstance()->GetImageTexture(image) : nullptr : nullptr)
        if (NuvorMultiRender* batcher = NuvorMultiRender::GetInstance())
            batcher->DrawTextureRectColor(texture, {0, 0, int32_t(texture->Width()), int32_t(texture->Height())},
                                          float(button->GetX()), float(button->GetY()), 2,
                                          uint32_t(s_pulseAlpha) << 24 | 0xFFFFFFu, 0.0f, 1.0f);
    // The step is taken per draw, not per second. From 0 it takes 13 draws to reach the top, where
    // 260 is cut to 255 and the direction turns. The limits keep the alpha within its eight bits.
    s_pulseAlpha += 20 * s_pulseDirection;
    if (s_pulseAlpha >= 255) s_pulseAlpha = 255, s_pulseDirection = -1;
    if (s_pulseAlpha <= 0) s_pulseAlpha = 0, s_pulseDirection = 1;
}

void CUICardGamePlay::ShowChatNoticeTooltip() {
    auto* button = dynamic_cast<CUIControlButton*>(controls[kChatNoticeButton]);
    CUIToolTipBox* tip = CUIToolTipBox::GetInstance();
    if (!tip || !button || !button->IsEnabled() || !button->IsMouseOver() || button->GetTooltip().empty()) return;
    std::string text = button->GetTooltip();
    CCardGameOneToOneChatMgr* chats = game ? game->GetOneToOneChats() : nullptr;
    // From ten chats on, a further text is added to the tooltip.
    if (chats && chats->Count() > 9) text += hud::GameText(19099);
    if (GetCVarValue("SHOW_UI_TEXT_INDEX") != 0.0) text += "[" + std::to_string(button->GetTooltipTextId()) + "]";
    int x = 0, y = 0;
    CUIControlBase::CursorPos(x, y);
    tip->Deactivate();
    tip->Activate();
    tip->SetPosition(x, y);
    tip->AddText(text, 13);
}

void CUICardGamePlay::ShowGameResult() {
    if (resultReporter) resultReporter->ShowGameResult(rule);
}

void CUICardGamePlay::AskQuestion(int text, int message, bool okButton, bool cancelButton) {
    // A new question replaces an open one. The purpose is not set here, so callers set it after
    // this call.
    CloseQuestion();
    question = std::make_unique<CUIChildDlg>(134, 0, 0, 0, 0, hud::GameText(text), 0.0f, okButton, cancelButton, false,
                                             false, 0, false, 0);
    // Message id 0 leaves the dialog with its main text alone.
    if (message) question->SetMessage(hud::GameText(message), 13);
    question->CenterOnScreen();
    question->Activate();
}

void CUICardGamePlay::CloseQuestion() {
    if (!question) return;
    question->Deactivate();
    question.reset();
}

void CUICardGamePlay::MoveCard(CardMotion& record, float dt, float duration) {
    const float s = record.elapsed + dt;
    // The card covers a share of the distance still left, so it slows down near the target. From 0
    // to 100 with dt 0.1 and duration 0.5, the steps give 20, 36, 48, 58 and 66. The duration must
    // not be zero.
    const float f = dt / duration;
    record.currentX += int(f * float(record.targetX - record.currentX));
    record.currentY += int(f * float(record.targetY - record.currentY));
    record.elapsed = s;
    // Arrival depends on the elapsed time, not on the position, which may still be short of the
    // target.
    record.arrived = s >= duration ? 1 : 0;
}

// ---- the game result ----

void CUICardGameWinLose::ShowGameResult(CCardGameRule* shown) {
    // Without a rule the heading and the closing line still appear, with no players between them.
    m_rule = shown;
    if (!m_window) return;
    m_window->AddGameText(hud::GameText(19026), 15);
    if (m_rule) {
        for (int p = 0; p < CCardGameRule::kSeats; ++p) {
            CardResult* record = m_rule->FindResultRecord(m_rule->turnOrder[p].key);
            // Empty places and players without a named record get no line and no mark.
            if (!record || record->name.empty()) continue;
            char line[256];
            if (!record->winner) {
                const int64_t gain = record->gain;
                // The lowest amount has no positive counterpart: its size stops at the top of the range.
                const std::string amount = cardui::Money(gain < 0 ? SaturatingSub(0, gain) : gain);
                std::snprintf(line, sizeof line, "%s %s %s", cardui::PlayerName(record->key.gameNumber, record->name).c_str(),
                              hud::GameText(19365), amount.c_str());
                m_window->AddGameText(line, 13);
                // Position 0 is the player's own seat, so the win and lose sounds follow that seat
                // alone.
                if (p == 0) PlayTableSound("MiniCardGame\\b_youlose.wav");
                // A carried-over pot gives winners and losers the same mark 3.
                m_window->SetSeatResult(p, m_rule->carryOver ? 3 : 2);
            } else {
                const std::string sign = record->gain < 0 ? "-" : "";
                // The sign is saved for the text first, because the record itself is changed to
                // hold the size of the amount.
                if (record->gain < 0) record->gain = SaturatingSub(0, record->gain);
                const std::string amount = sign + cardui::Money(record->gain);
                std::snprintf(line, sizeof line, "%s %s %s", cardui::PlayerName(record->key.gameNumber, record->name).c_str(),
                              hud::GameText(19366), amount.c_str());
                m_window->AddGameText(line, 17);
                if (p == 0) PlayTableSound("MiniCardGame\\b_youwin.wav");
                m_window->SetSeatResult(p, m_rule->carryOver ? 3 : 1);
            }
        }
    }
    m_window->AddGameText(std::string(36, '-'), 15);
    // Marks are set before the animation starts, and the frame goes back to 0 so that it plays
    // from the beginning.
    m_window->SetResultAnimation(true);
    m_window->SetResultFrame(0);
}
