/*
 * Runs the card game's screens around the tables: the channel page with its three money windows,
 * the lobbies with their make-room and password windows, and the help and banish boxes. A click
 * becomes a request to the CCardGameManager reached through the owner, and the answer comes back
 * later through setters such as SetRoomList, SetRoomInfo or UpdateMoney, so a window shows old or
 * empty fields until then. The channel page and the lobby keep a shown flag for each window they
 * hold and pass the mouse to the one that is up. A layout with an unexpected control count marks
 * its window as not openable and skips the rest of the setup.
 */
#include "Interface3/MiniGame/UICardGamePages.h"

#include "EngineLib/Src/render/NuvorSoundSystem.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIControlEditBox.h"
#include "Interface/UIControlItemListBox.h"
#include "Interface/UIControlListBox.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/EditControl.h"
#include "Interface/UIMgr.h"
#include "Interface/UIMsgBoxMgr.h"
#include "Interface3/Inventory/MoneyExplain.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Interface3/MainInterface/UIChildDlg.h"
#include "Interface3/MiniGame/UICardGame.h"
#include "Interface3/MiniGame/UICardGameChats.h"
#include "Text/FontClass.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace cardui {

void PlayClick() { hud::PlayUiSound(kClickSound); }

// Passes the move to every control without stopping at the first that takes it, so one the cursor
// has just left hears of it too. The result says whether the window itself is under the cursor,
// not whether a control reacted.
bool MoveOverControls(CUIBase& window) {
    for (size_t i = 0; i < window.GetControlCount(); ++i) window.GetControl(int(i))->OnMouseMove();
    return window.HitTest();
}

void CenterOnScreen(CUIBase& window) {
    // Each half is rounded down by itself: a screen 1024 wide and a window 301 wide give 512 - 150
    // = 362. The children are placed after the window has its new position.
    window.SetPosition(CUIBase::GetScreenWidth() / 2 - window.GetWidth() / 2,
                       CUIBase::GetScreenHeight() / 2 - window.GetHeight() / 2);
    window.UpdateChildPositions();
}

// Does nothing for an absent control or one that isn't a text box, since the cast gives null in
// both cases; callers can pass indexes that a layout lacks.
void SetText(CUIBase& window, int control, const std::string& text) {
    if (auto* box = dynamic_cast<CUIControlTextBox*>(window.GetControl(control))) box->SetText(text);
}

std::string Money(int64_t amount) {
    std::string text;
    FontClass::FormatNumber(text, amount);
    return text;
}

// Builds the label of a player as the name and the number in brackets with text 19028 before the
// number. SetRoomInfo uses it for both the seat slots and the plain player list.
std::string PlayerName(uint32_t gameNumber, const std::string& name) {
    return name + " (" + std::string(hud::GameText(19028)) + " " + std::to_string(gameNumber) + ")";
}

// An absent control, a control of another type and an edit box whose input was never made all give
// the same empty string as an empty input, so a caller can't tell these cases apart.
std::string EditText(const CUIBase& window, int control) {
    auto* box = dynamic_cast<CUIControlEditBox*>(window.GetControl(control));
    EditControlClass* input = box ? box->GetInput() : nullptr;
    if (!input) return {};
    // The inputs here hold at most 160 characters.
    char buffer[1025] = {};
    input->GetText(buffer);
    return buffer;
}

// The strict reader: digits only, 1 to 18 of them. Eighteen nines are still below the int64_t
// limit of about 9.22e18, so the sum can't overflow. On failure amount may hold a part, as "12x"
// returns false with 12 in it, so the result must be checked before amount is used.
bool ReadAmount(const std::string& text, int64_t& amount) {
    amount = 0;
    if (text.empty() || text.size() > 18) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        amount = amount * 10 + (c - '0');
    }
    return true;
}

// The lenient reader for live display: it stops at the first character that isn't a digit. "12x"
// gives 12, "x12" and "" give 0, and of a longer number just the first 18 digits count, which
// keeps the sum within int64_t.
int64_t LeadingAmount(const std::string& text) {
    int64_t amount = 0;
    for (size_t i = 0; i < text.size() && i < 18 && text[i] >= '0' && text[i] <= '9'; ++i)
        amount = amount * 10 + (text[i] - '0');
    return amount;
}

}  // namespace cardui

namespace {

// Null when either the owner or its manager is absent, so the callers test the result and drop the
// request in that case.
CCardGameManager* Cards(CUICardGame* owner) { return owner ? owner->GetCardGameManager() : nullptr; }

CUIControlEditBox* Edit(const CUIBase& window, int control) {
    return dynamic_cast<CUIControlEditBox*>(window.GetControl(control));
}

// Lays the text input over the edit box's own rectangle and gives it its first text. Until this
// has run, EditText returns an empty string for the box and SetEdit has no effect on it.
void MakeInput(CUIBase& window, int control, int maxLength, const char* text) {
    if (CUIControlEditBox* box = Edit(window, control))
        if (EditControlClass* input =
                box->CreateInput(2, box->GetX(), box->GetY(), box->GetWidth(), box->GetHeight(), maxLength))
            input->SetText(text);
}

void SetEdit(const CUIBase& window, int control, const char* text) {
    if (CUIControlEditBox* box = Edit(window, control))
        if (EditControlClass* input = box->GetInput()) input->SetText(text);
}

// Visibility and enabling are switched together, so a button that is hidden isn't left enabled
// under the picture.
void ShowControl(const CUIBase& window, int control, bool on) {
    if (CUIControlBase* c = window.GetControl(control)) {
        c->SetVisible(on);
        c->SetEnabled(on);
    }
}

// Builds a dialog the caller owns, centred and already active. A message of 0 means no second
// text. The caller has to keep the pointer, draw the dialog, forward the mouse to it and read its
// result: 1 is treated as the confirming answer and 2 as the refusing one.
std::unique_ptr<CUIChildDlg> OpenChildDialog(const std::string& text, int message, bool withOk, bool withCancel) {
    auto dialog = std::make_unique<CUIChildDlg>(134, 0, 0, 0, 0, text.c_str(), 0.0f, withOk, withCancel, false, false,
                                                0, false, 0);
    if (message) dialog->SetMessage(hud::GameText(message), 13);
    dialog->CenterOnScreen();
    dialog->Activate();
    return dialog;
}

// The colour depends on the amount, so the windows call this on each draw to follow what is being
// typed. The packed value is handed over from its highest byte to its lowest: 0xFF102030 becomes
// 0xFF, 0x10, 0x20, 0x30.
void ColourByDigits(const CUIBase& window, int control, int64_t amount) {
    CUIControlEditBox* box = Edit(window, control);
    EditControlClass* input = box ? box->GetInput() : nullptr;
    if (!input) return;
    const uint32_t c = CMoneyExplain::GetAmountColor(uint64_t(amount), 13);
    input->SetTextColor(uint8_t(c >> 24), uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c));
}

// Reads the cursor at the moment of drawing, so the tip follows the mouse even between two move
// events. A window whose setup ended early has no explain object, and then nothing is drawn.
void AmountTip(const CMoneyExplain* explain, int64_t amount) {
    if (!explain) return;
    int x = 0, y = 0;
    CUIControlBase::CursorPos(x, y);
    explain->ShowAmountTip(x, y, uint64_t(amount), hud::GameText(19081));
}

CUICardGameChannel* ChannelOf(CUICardGame* owner) { return owner ? owner->GetChannel() : nullptr; }

}  // namespace

// ---- exchange ----

CUICardGameExchangeMoney::CUICardGameExchangeMoney(CUICardGame* owner) : CUIBase(kInnerWindowId), m_owner(owner) {
    LoadLayout("\\Bitmaps\\Interface4\\UI\\07_Card_Ping.ui");
    // The control numbers used in this class are positions in this layout. With another count they
    // could point at the wrong controls, so the setup ends before the input and the tip object are
    // made.
    if (GetControlCount() != kControls) {
        SetOpenable(false);
        return;
    }
    // Thirteen characters allow at most 9999999999999, well inside the 18 digits that the amount
    // readers accept.
    MakeInput(*this, 4, 13, "0");
    m_explain = std::make_unique<CMoneyExplain>();
}

CUICardGameExchangeMoney::~CUICardGameExchangeMoney() = default;

// Without a player entity or its status record the money counts as 0, so any positive amount is
// refused as more than the player has.
int64_t CUICardGameExchangeMoney::OwnMoney() const {
    const CharacterStatusRecord* status = g_pPlayerEntity ? g_pPlayerEntity->GetStatus() : nullptr;
    return status ? status->money : 0;
}

bool CUICardGameExchangeMoney::OnLButtonDown() {
    // An open dialog takes the whole mouse input: the event is reported as handled whatever the
    // dialog answers, so nothing beneath it reacts. The move and release handlers follow the same
    // rule.
    if (m_dialog) return m_dialog->OnLButtonDown(), true;
    return AnyControlLButtonDown();
}

bool CUICardGameExchangeMoney::OnMouseMove() {
    if (m_dialog) return m_dialog->OnMouseMove(), true;
    // Cleared on each move and set again for the field under the cursor: 4 is the typed amount, 5
    // the result and 7 the card money. Show picks the amount for its tip by this number.
    m_hovered = 0;
    for (int c : {4, 5, 7})
        if (CUIControlBase* control = GetControl(c); control && control->IsMouseOver()) m_hovered = c;
    return cardui::MoveOverControls(*this);
}

bool CUICardGameExchangeMoney::OnLButtonUp() {
    if (m_dialog) {
        if (m_dialog->OnLButtonUp()) {
            // A result other than 1 or 2 leaves the dialog open. The value is copied first because
            // the branches below destroy the dialog that holds it.
            const int result = m_dialog->result;
            if (result == 1) {
                // The refusal dialogs opened by Confirm have a confirming button as well and
                // arrive here with the same result, which is why Exchange checks the amount again
                // instead of relying on the question having been asked.
                Exchange();
                m_dialog.reset();
            } else if (result == 2) {
                m_dialog.reset();
            }
        }
        return true;
    }
    const int index = ReleasedControlIndex();
    if (index == 1 || index == 8) {
        cardui::PlayClick();
        // Closing goes through the channel page, because its shown flag decides who gets the mouse
        // and what is drawn. Deactivating this window directly would leave that flag set.
        if (CUICardGameChannel* channel = ChannelOf(m_owner)) channel->CloseExchange();
    } else if (index == 6) {
        Confirm();
    }
    return index >= 0;
}

void CUICardGameExchangeMoney::OpenDialog(int text, int message, bool withCancel) {
    m_dialog.reset();
    m_dialogText = text;
    m_dialog = OpenChildDialog(hud::GameText(text), message, true, withCancel);
}

// Checks in order: nothing or zero typed, above the exchange limit, above the player's own money,
// and then the question with a cancel button. With 500 owned and a limit above that, "0" opens
// 19032, "600" opens 19031 and "500" reaches the question 19101. Nothing is sent from here.
void CUICardGameExchangeMoney::Confirm() {
    const std::string text = cardui::EditText(*this, 4);
    const int64_t amount = cardui::LeadingAmount(text);
    if (text.empty() || amount <= 0) return OpenDialog(19032, 0, false);
    if (amount > kMaxExchange) return OpenDialog(19087, 19088, false);
    if (amount > OwnMoney()) return OpenDialog(19031, 0, false);
    OpenDialog(19101, 19102, true);
}

void CUICardGameExchangeMoney::Exchange() {
    int64_t amount = 0;
    // "12x" confirmed as 12 sends nothing: the text must be digits only.
    if (!cardui::ReadAmount(cardui::EditText(*this, 4), amount)) return;
    // The same limits as in Confirm, applied to the text as it stands now. The player's money can
    // also have changed while the question was open, and in that case a chat line tells of it
    // instead of a dialog.
    if (amount < 1 || amount > kMaxExchange) return;
    if (amount > OwnMoney()) return hud::ChatLine(hud::GameText(7619), 6);
    if (CCardGameManager* cards = Cards(m_owner)) cards->RequestMoneyExchange(amount);
    hud::PlayUiSound("MiniCardGame\\b_coin_change.wav");
}

void CUICardGameExchangeMoney::Show() {
    ShowImagesAndControls();
    if (m_dialog) m_dialog->Show();
    // The text is parsed again on each draw, so the colour and the tip of field 4 follow the
    // typing without a change event from the input.
    m_typed = cardui::LeadingAmount(cardui::EditText(*this, 4));
    ColourByDigits(*this, 4, m_typed);
    if (m_hovered == 4) AmountTip(m_explain.get(), m_typed);
    if (m_hovered == 5) AmountTip(m_explain.get(), m_result);
    if (m_hovered == 7) AmountTip(m_explain.get(), m_cardMoney);
}

// Puts the window back to its opening state. The dialog has to go too, or it would still be up and
// holding the mouse at the next opening.
void CUICardGameExchangeMoney::Deactivate() {
    SetEdit(*this, 4, "0");
    cardui::SetText(*this, 5, "");
    cardui::SetText(*this, 7, "");
    m_typed = m_result = m_cardMoney = 0;
    m_dialog.reset();
    CUIBase::Deactivate();
}

// The number is kept beside the formatted text because the tip in Show needs the amount itself.
// SetResultAmount does the same for field 5.
void CUICardGameExchangeMoney::SetCardMoney(int64_t money) {
    m_cardMoney = money;
    cardui::SetText(*this, 7, cardui::Money(money));
}

void CUICardGameExchangeMoney::SetResultAmount(int64_t amount) {
    m_result = amount;
    cardui::SetText(*this, 5, cardui::Money(amount));
}

// ---- free recharge ----

CUICardGameFreeRechargeMoney::CUICardGameFreeRechargeMoney(CUICardGame* owner)
    : CUIBase(kInnerWindowId), m_owner(owner) {
    LoadLayout("\\Bitmaps\\Interface4\\UI\\07_ChildDlg.ui");
    if (GetControlCount() != kControls) {
        SetOpenable(false);
        return;
    }
    if (auto* list = dynamic_cast<CUIControlListBox*>(GetControl(7))) list->ResetContent();
    cardui::SetText(*this, 6, "");
    // Buttons 2 to 5 stay hidden until Fill knows which of the three modes applies.
    for (int c = 2; c <= 5; ++c) ShowControl(*this, c, false);
}

CUICardGameFreeRechargeMoney::~CUICardGameFreeRechargeMoney() = default;

bool CUICardGameFreeRechargeMoney::OnLButtonDown() {
    if (m_dialog) return m_dialog->OnLButtonDown(), true;
    return AnyControlLButtonDown();
}

bool CUICardGameFreeRechargeMoney::OnMouseMove() {
    if (m_dialog) return m_dialog->OnMouseMove(), true;
    return cardui::MoveOverControls(*this);
}

bool CUICardGameFreeRechargeMoney::OnLButtonUp() {
    CUICardGameChannel* channel = ChannelOf(m_owner);
    if (m_dialog) {
        // The dialog here is the one from ShowResult, which has no cancel button, so result 1 is
        // the one answer it waits for. Accepting it closes the recharge window as well.
        if (m_dialog->OnLButtonUp() && m_dialog->result == 1) {
            cardui::PlayClick();
            if (channel) channel->CloseFreeRecharge();
            m_dialog.reset();
        }
        return true;
    }
    const int index = ReleasedControlIndex();
    // Buttons 1 to 3 close the window, 4 asks for the free money and leaves the window open, and 5
    // goes over to the exchange.
    if (index >= 1 && index <= 3) {
        cardui::PlayClick();
        if (channel) channel->CloseFreeRecharge();
    } else if (index == 4) {
        cardui::PlayClick();
        if (CCardGameManager* cards = Cards(m_owner)) cards->RequestFreeRecharge();
    } else if (index == 5) {
        cardui::PlayClick();
        if (channel) {
            // The free window is closed before the exchange opens. ShownMoneyWindow looks at the
            // exchange first, so a flag left set here would go unnoticed until the exchange
            // closed, and then this window would come back.
            channel->CloseFreeRecharge();
            channel->OpenExchange();
        }
    }
    return index >= 0;
}

void CUICardGameFreeRechargeMoney::Show() {
    ShowImagesAndControls();
    if (m_dialog) m_dialog->Show();
}

void CUICardGameFreeRechargeMoney::Fill(int64_t amount, int remaining) {
    // Picks the mode from the two numbers: (250000, 2) gives 1, a recharge on offer; (0, 2) gives
    // 2; (0, 0) gives 3. Any other pair, such as (50000, 2), leaves m_mode as the last call set
    // it.
    if (amount >= 100000 && remaining > 0) m_mode = 1;
    else if (amount == 0) m_mode = remaining > 0 ? 2 : 3;
    // The list and the text are emptied first because AddString appends: a second Fill of an open
    // window would otherwise add its lines below the old ones.
    auto* list = dynamic_cast<CUIControlListBox*>(GetControl(7));
    if (list) list->ResetContent();
    cardui::SetText(*this, 6, "");
    const auto add = [list](const std::string& line) {
        if (list) list->AddString(line.c_str(), 13);
    };
    // The four flags stand for buttons 2, 3, 4 and 5. Mode 1 shows 3 and 4, so the money can be
    // asked for; mode 2 shows just 2, to close; mode 3 shows 2 and 5, to close or go to the
    // exchange.
    const auto buttons = [this](bool b2, bool b3, bool b4, bool b5) {
        ShowControl(*this, 2, b2), ShowControl(*this, 3, b3), ShowControl(*this, 4, b4), ShowControl(*this, 5, b5);
    };
    if (m_mode == 1) {
        add(hud::GameText(19047));
        add("");
        add(std::string(hud::GameText(19037)) + cardui::Money(amount) + hud::GameText(19038));
        add("");
        add(hud::GameText(19039));
        add("");
        add(hud::GameText(19040));
        char info[512];
        // The line is cut to fit the 512 bytes if the texts are long, and it is terminated in any
        // case.
        std::snprintf(info, sizeof info, "%s [%s : %d ]", hud::GameText(19041), hud::GameText(19042), remaining);
        cardui::SetText(*this, 6, info);
        buttons(false, true, true, false);
    } else if (m_mode == 2) {
        for (const char* line : {hud::GameText(19043), "", hud::GameText(19047), "", hud::GameText(19044)}) add(line);
        buttons(true, false, false, false);
    } else if (m_mode == 3) {
        for (const char* line : {hud::GameText(19045), "", hud::GameText(19046)}) add(line);
        buttons(true, false, false, true);
    }
}

// Replaces a dialog that may still be up. While it is open the window's own buttons get no mouse
// events, so the player has to accept the amount first.
void CUICardGameFreeRechargeMoney::ShowResult(int64_t amount) {
    m_dialog = OpenChildDialog(cardui::Money(amount) + hud::GameText(19036), 0, true, false);
}

// ---- web recharge ----

CUICardGameWebRechargeMoney::CUICardGameWebRechargeMoney(CUICardGame* owner)
    : CUIBase(kInnerWindowId), m_owner(owner) {
    LoadLayout("\\Bitmaps\\Interface4\\UI\\07_Card_Ping_Take.ui");
    if (GetControlCount() != kControls) {
        SetOpenable(false);
        return;
    }
    MakeInput(*this, 3, 13, "0");
    m_explain = std::make_unique<CMoneyExplain>();
}

CUICardGameWebRechargeMoney::~CUICardGameWebRechargeMoney() = default;

bool CUICardGameWebRechargeMoney::OnLButtonDown() {
    if (m_dialog) return m_dialog->OnLButtonDown(), true;
    return AnyControlLButtonDown();
}

bool CUICardGameWebRechargeMoney::OnMouseMove() {
    if (m_dialog) return m_dialog->OnMouseMove(), true;
    CUIControlBase* balance = GetControl(2);
    // The balance in field 2 is the one amount with a tip here, so a yes or no is enough where the
    // exchange window keeps a control number.
    m_hovered = balance && balance->IsMouseOver();
    return cardui::MoveOverControls(*this);
}

bool CUICardGameWebRechargeMoney::OnLButtonUp() {
    if (m_dialog) {
        if (m_dialog->OnLButtonUp()) {
            const int result = m_dialog->result;
            if (result == 1) {
                // Modes 2 and 3 are the refusals from Confirm, and their confirming button ends up
                // here too; the mode keeps them from sending anything. The amount sent is the one
                // stored when the question was asked, not the text now in the edit.
                if (m_mode == 1)
                    if (CCardGameManager* cards = Cards(m_owner)) cards->RequestWebRecharge(m_typed);
                m_dialog.reset();
            } else if (result == 2) {
                m_dialog.reset();
            }
        }
        return true;
    }
    const int index = ReleasedControlIndex();
    if (index == 1 || index == 5) {
        cardui::PlayClick();
        if (CUICardGameChannel* channel = ChannelOf(m_owner)) channel->CloseWebRecharge();
    } else if (index == 4) {
        Confirm();
    }
    return index >= 0;
}

// An empty text or zero opens 19053 and an amount above the balance opens 19052. With a balance of
// 500, "600" is refused and "500" is accepted.
void CUICardGameWebRechargeMoney::Confirm() {
    const std::string text = cardui::EditText(*this, 3);
    int64_t amount = 0;
    const auto open = [this](int mode, int textId, bool withCancel) {
        m_mode = mode;
        m_dialogText = textId;
        ShowMessage(hud::GameText(textId), true, withCancel);
    };
    if (text.empty()) return open(3, 19053, false);
    // A text with anything but digits ends here without a dialog; the strict reader is used, so
    // "12x" doesn't pass as 12.
    if (!cardui::ReadAmount(text, amount)) return;
    if (amount <= 0) return open(3, 19053, false);
    if (amount > m_balance) return open(2, 19052, false);
    // Stored before the question opens, because the release handler sends m_typed once the player
    // has agreed.
    m_typed = amount;
    open(1, 19051, true);
}

void CUICardGameWebRechargeMoney::ShowMessage(const std::string& text, bool withOk, bool withCancel) {
    m_dialog.reset();
    m_dialog = OpenChildDialog(text, 0, withOk, withCancel);
}

void CUICardGameWebRechargeMoney::Show() {
    ShowImagesAndControls();
    if (m_dialog) m_dialog->Show();
    if (m_hovered) AmountTip(m_explain.get(), m_balance);
    ColourByDigits(*this, 3, cardui::LeadingAmount(cardui::EditText(*this, 3)));
}

// The shown texts are reset, while m_balance keeps its number until the next OpenWebRecharge sets
// both again.
void CUICardGameWebRechargeMoney::Deactivate() {
    SetEdit(*this, 3, "0");
    cardui::SetText(*this, 2, "");
    m_dialog.reset();
    CUIBase::Deactivate();
}

void CUICardGameWebRechargeMoney::SetBalance(int64_t balance) {
    m_balance = balance;
    cardui::SetText(*this, 2, cardui::Money(balance));
}

// ---- channel ----

CUICardGameChannel::CUICardGameChannel(CUICardGame* owner) : CUIBase(kInnerWindowId), m_owner(owner) {
    LoadLayout("\\Bitmaps\\Interface4\\UI\\07_Card_MiniGame.ui");
    // If this fails, the three money windows stay null. The Open methods then return before
    // setting a shown flag, and that is what lets the other methods use a window without a null
    // check whenever its flag is set.
    if (GetControlCount() != kControls) {
        SetOpenable(false);
        return;
    }
    cardui::SetText(*this, kMoneyText, "");
    m_exchange = std::make_unique<CUICardGameExchangeMoney>(owner);
    m_free = std::make_unique<CUICardGameFreeRechargeMoney>(owner);
    m_web = std::make_unique<CUICardGameWebRechargeMoney>(owner);
    m_explain = std::make_unique<CMoneyExplain>();
}

CUICardGameChannel::~CUICardGameChannel() = default;

// Names the one money window that takes the input, with the exchange ahead of the free and the web
// recharge. Null means the page handles its own controls.
CUIBase* CUICardGameChannel::ShownMoneyWindow() const {
    if (m_exchangeShown) return m_exchange.get();
    if (m_freeShown) return m_free.get();
    if (m_webShown) return m_web.get();
    return nullptr;
}

bool CUICardGameChannel::OnLButtonDown() {
    if (CUIBase* money = ShownMoneyWindow()) return money->OnLButtonDown();
    return AnyControlLButtonDown();
}

bool CUICardGameChannel::OnMouseMove() {
    if (CUIBase* money = ShownMoneyWindow()) return money->OnMouseMove();
    // The tip flag is worked out anew on each move over the page. While a money window is up the
    // method has already returned, so the flag keeps its last value.
    m_moneyTip = false;
    for (size_t i = 0; i < GetControlCount(); ++i)
        if (GetControl(int(i))->OnMouseMove() && int(i) == kMoneyText) m_moneyTip = true;
    if (CUIControlBase* money = GetControl(kMoneyText); money && money->IsMouseOver()) m_moneyTip = true;
    return HitTest();
}

bool CUICardGameChannel::OnLButtonUp() {
    if (CUIBase* money = ShownMoneyWindow()) return money->OnLButtonUp();
    const int index = ReleasedControlIndex();
    if (index < 0) return false;
    CCardGameManager* cards = Cards(m_owner);
    // Asks to enter a channel of the given kind. Buttons 3, 4, 6, 7, 9 and 10 stand for kinds 1,
    // 3, 4, 6, 7 and 9, and the last two act only while content 165 is on. Kinds 2, 5 and 8 have
    // no button on this page.
    const auto enter = [cards](int kind) {
        if (cards) cards->RequestEnterChannel(kind);
        cardui::PlayClick();
    };
    switch (index) {
        case 1:
        case 13:
            cardui::PlayClick();
            if (cards) cards->RequestExit();
            break;
        case 3: enter(1); break;
        case 4: enter(3); break;
        case 6: enter(4); break;
        case 7: enter(6); break;
        case 9:
            if (hud::ContentOn(165)) enter(7);
            break;
        case 10:
            if (hud::ContentOn(165)) enter(9);
            break;
        case 11:
            // Either of the two contents is enough to let the player over to baccarat; with both
            // off the click is still taken but does nothing.
            if ((hud::ContentOn(30) || hud::ContentOn(31)) && m_owner) m_owner->CloseAndOpenBaccarat();
            break;
        case 12:
            cardui::PlayClick();
            OpenExchange();
            break;
        case 14:
            // Sends the question and opens nothing itself: the recharge windows need the amounts
            // that OpenFreeRecharge and OpenWebRecharge are called with.
            if (cards) cards->RequestRechargeInfo();
            cardui::PlayClick();
            break;
        case 17:
            cardui::PlayClick();
            if (cards) cards->RequestChannelInfo();
            break;
        default: break;
    }
    return true;
}

void CUICardGameChannel::Update(float seconds) {
    if (CUIBase* money = ShownMoneyWindow()) money->Update(seconds);
}

bool CUICardGameChannel::IsMoneyTipShown() const {
    return m_moneyTip && !m_freeShown && !m_webShown;
}

void CUICardGameChannel::Show() {
    ShowImagesAndControls();
    // The free and web windows return straight after drawing, so no money tip of the page lies
    // over them. The exchange branch goes on to the tip check below.
    if (m_exchangeShown) m_exchange->Show();
    else if (m_freeShown) return m_free->Show();
    else if (m_webShown) return m_web->Show();
    if (IsMoneyTipShown()) AmountTip(m_explain.get(), m_money);
}

void CUICardGameChannel::Activate() {
    if (NuvorSoundSystem* sound = NuvorSoundSystem::GetInstance()) sound->StopAllSounds();
    CUIBase::Activate();
}

void CUICardGameChannel::Deactivate() {
    cardui::SetText(*this, kMoneyText, "");
    // With the flags down, the page comes back without a money window the next time it is opened.
    m_exchangeShown = m_freeShown = m_webShown = false;
    CUIBase::Deactivate();
}

// Window 331 has no rectangle of its own: its pages sit in the middle of the screen.
void CUICardGameChannel::SetPosition(int x, int y) {
    (void)x, (void)y;
    CUIBase::SetPosition(GetScreenWidth() / 2 - GetWidth() / 2, GetScreenHeight() / 2 - GetHeight() / 2);
    UpdateChildPositions();
}

void CUICardGameChannel::SetMoney(int64_t money) {
    m_money = money;
    cardui::SetText(*this, kMoneyText, cardui::Money(money));
}

// An exchange window that isn't shown needs no update, because OpenExchange hands it m_money each
// time it opens.
void CUICardGameChannel::UpdateMoney(int64_t money) {
    SetMoney(money);
    if (m_exchangeShown && m_exchange) m_exchange->SetCardMoney(money);
}

// A result that arrives after the exchange was closed is dropped, so it can't show up in the
// fields that closing has just emptied.
void CUICardGameChannel::SetExchangeResult(int64_t amount) {
    if (m_exchangeShown && m_exchange) m_exchange->SetResultAmount(amount);
}

void CUICardGameChannel::OpenExchange() {
    if (!m_exchange) return;
    m_exchangeShown = true;
    cardui::CenterOnScreen(*m_exchange);
    // Needed at each opening, because Deactivate clears the window's amounts.
    m_exchange->SetCardMoney(m_money);
    m_exchange->Activate();
}

void CUICardGameChannel::CloseExchange() {
    m_exchangeShown = false;
    if (m_exchange) m_exchange->Deactivate();
}

void CUICardGameChannel::OpenFreeRecharge(int64_t amount, int remaining) {
    if (!m_free) return;
    m_freeShown = true;
    // Filled before it is activated, so its mode, lines and buttons already fit the two numbers
    // when it appears.
    m_free->Fill(amount, remaining);
    cardui::CenterOnScreen(*m_free);
    m_free->Activate();
}

void CUICardGameChannel::CloseFreeRecharge() {
    m_freeShown = false;
    if (m_free) m_free->Deactivate();
}

void CUICardGameChannel::OpenWebRecharge(int64_t balance) {
    if (!m_web) return;
    m_webShown = true;
    cardui::CenterOnScreen(*m_web);
    m_web->SetBalance(balance);
    m_web->Activate();
}

void CUICardGameChannel::CloseWebRecharge() {
    m_webShown = false;
    if (m_web) m_web->Deactivate();
}

void CUICardGameChannel::ShowFreeRechargeResult(int64_t amount, int64_t money) {
    // The result belongs to the open free recharge window. Once that is closed, neither the dialog
    // nor the money in this call is applied.
    if (!m_freeShown || !m_free) return;
    m_free->ShowResult(amount);
    SetMoney(money);
}

// ---- make-room ----

CUICardGameMakeRoom::CUICardGameMakeRoom(CUICardGame* owner, int channelKind)
    : CUIBase(kInnerWindowId), m_owner(owner), m_kind(channelKind) {}

CUICardGameMakeRoom::~CUICardGameMakeRoom() = default;

// Called from the constructors of the two ranking classes, since each has its own layout and
// control count while the two inputs and the check boxes are common to both.
void CUICardGameMakeRoom::LoadAndPrepare(const char* layout, size_t controls) {
    LoadLayout(layout);
    if (GetControlCount() != controls) {
        SetOpenable(false);
        return;
    }
    MakeInput(*this, kNameEdit, kMaxName, "");
    MakeInput(*this, kPasswordEdit, kMaxPassword, "");
    // Box 13 is the fourth stake of the high ranking window. CheckBox ignores an index that isn't
    // a check box, so one list serves both layouts.
    for (int c : {6, 7, 8, 9, 10, 11, 12, 13}) CheckBox(c, false);
}

void CUICardGameMakeRoom::CheckBox(int control, bool on) {
    if (auto* box = dynamic_cast<CUIControlCheckBox*>(GetControl(control))) box->SetCheck(on);
}

bool CUICardGameMakeRoom::OnLButtonUp() {
    const int index = ReleasedControlIndex();
    switch (index) {
        case 1:
        case 3:
            cardui::PlayClick();
            // The lobby of this window's own kind holds the flag that keeps it on screen, so
            // closing is left to that lobby.
            if (m_owner)
                if (CUICardGameLobby* lobby = m_owner->GetLobby(m_kind)) lobby->HideMakeRoom();
            break;
        case 2:
            cardui::PlayClick();
            CreateRoom();
            break;
        // The seat boxes aren't in numeric order: 12 stands for two seats, and 6, 7 and 8 for
        // three, four and five. Boxes 9 to 11 are the stakes 0 to 2.
        case 12: SetSeats(2); break;
        case 6: SetSeats(3); break;
        case 7: SetSeats(4); break;
        case 8: SetSeats(5); break;
        case 9: SelectStake(0); break;
        case 10: SelectStake(1); break;
        case 11: SelectStake(2); break;
        default: break;
    }
    return index >= 0;
}

void CUICardGameMakeRoom::Show() { ShowImagesAndControls(); }

void CUICardGameMakeRoom::Activate() {
    CUIBase::Activate();
    // The first of five suggested names for each kind. Zero means no suggestion, so kinds 2, 5 and
    // 8 open with the empty name that Deactivate left. For kind 4 and a random value of 7, the
    // text is 19206 + 7 % 5 = 19208.
    static const int kFirstName[10] = {0, 19201, 0, 19201, 19206, 0, 19206, 19211, 0, 19211};
    // The range test keeps an unexpected kind from reading outside the ten entries.
    const int first = m_kind >= 1 && m_kind <= 9 ? kFirstName[m_kind] : 0;
    if (first) {
        char name[256];
        // Five room names a kind: texts 19201 to 19215.
        std::snprintf(name, sizeof name, "%s", hud::GameText(first + std::rand() % 5));
        SetEdit(*this, kNameEdit, name);
    }
    // Each ranking class fills in its own stakes here and makes the first choice of seats and
    // stake, so this has to run at every opening.
    SetupStakes();
}

void CUICardGameMakeRoom::Deactivate() {
    SetEdit(*this, kNameEdit, "");
    SetEdit(*this, kPasswordEdit, "");
    for (int c : {12, 6, 7, 8}) CheckBox(c, false);
    // The 3 doesn't last into the next opening: SetupStakes of both ranking classes calls
    // SetSeats(5).
    m_seats = 3;
    m_stakeIndex = 0;
    CUIBase::Deactivate();
}

// Stores the choice and leaves the boxes to the ranking class, because the two windows have a
// different number of them.
void CUICardGameMakeRoom::SelectStake(int index) {
    m_stakeIndex = index;
    HighlightStake(index);
}

void CUICardGameMakeRoom::SetSeats(int seats) {
    m_seats = seats;
    static constexpr int kBoxes[4] = {12, 6, 7, 8};
    // The boxes act as a group with one choice. For four seats the loop checks i == 2, which is
    // box 7, and clears the other three. A number outside 2 to 5 has no box, so the boxes stay as
    // they are.
    if (seats < 2 || seats > 5) return;
    for (int i = 0; i < 4; ++i) CheckBox(kBoxes[i], i == seats - 2);
}

void CUICardGameMakeRoom::SendRoom(int64_t stake) {
    std::string name = cardui::EditText(*this, kNameEdit);
    CUIControlEditBox* box = Edit(*this, kNameEdit);
    if (box && box->GetInput()) {
        // The filter gets a copy, so the name that is sent is what the player typed. When the
        // filter reports a hit, the input is emptied and focused again and no request goes out.
        std::string filtered = name;
        FontClass* fonts = FontClass::GetInstance();
        if (fonts && fonts->FilterCurseWords(filtered)) {
            box->GetInput()->ClearText();
            box->FocusEdit();
            return;
        }
    }
    const std::string password = cardui::EditText(*this, kPasswordEdit).substr(0, kMaxPassword);
    // A room without a name isn't requested; the window just stays open.
    if (name.empty()) return;
    if (CCardGameManager* cards = Cards(m_owner)) cards->RequestMakeRoom(name, password, m_seats, stake);
}

CUICardGameMakeRoomLowerRanking::CUICardGameMakeRoomLowerRanking(CUICardGame* owner, int channelKind)
    : CUICardGameMakeRoom(owner, channelKind) {
    const char* layout = channelKind <= 3   ? "\\Bitmaps\\Interface4\\UI\\07_Card_Stand_2.ui"
                         : channelKind <= 6 ? "\\Bitmaps\\Interface4\\UI\\07_Card_Dog_2.ui"
                                            : "\\Bitmaps\\Interface4\\UI\\07_Card_20Dog_2.ui";
    LoadAndPrepare(layout, kControls);
    // The stake texts are among the layout's images, not its controls, so they are reached with
    // GetImageControl. They stay empty until SetupStakes knows the kind.
    for (int i = 40; i <= 42; ++i)
        if (auto* text = dynamic_cast<CUIControlTextBox*>(GetImageControl(i))) text->SetText("");
}

void CUICardGameMakeRoomLowerRanking::SetupStakes() {
    hud::PlayUiSound("MiniCardGame\\made.wav");
    CCardGameManager* cards = Cards(m_owner);
    // The manager's current channel decides; the kind given to the constructor is used when there
    // is no manager.
    const int kind = cards ? cards->GetChannelType() : m_kind;
    static const char* const kLow[3] = {"100", "300", "500"};
    static const char* const kMid[3] = {"500", "1000", "1500"};
    static const char* const kHigh[3] = {"1500", "2500", "5000"};
    // The low row is the default for kinds 1, 4 and 7 and for anything unknown. Kind 5 takes the
    // middle row, so its boxes read 500, 1000 and 1500.
    const char* const* row = kLow;
    if (kind == 2 || kind == 5 || kind == 8) row = kMid;
    if (kind == 3 || kind == 6 || kind == 9) row = kHigh;
    for (int i = 0; i < 3; ++i) {
        if (auto* text = dynamic_cast<CUIControlTextBox*>(GetImageControl(40 + i))) text->SetText(row[i]);
        // The number is read from the same string that is shown, so the stake that is sent can't
        // differ from the one on screen.
        m_stakes[i] = std::atoi(row[i]);
    }
    SetSeats(5);
    SelectStake(0);
}

void CUICardGameMakeRoomLowerRanking::HighlightStake(int index) {
    for (int i = 0; i < 3; ++i) CheckBox(9 + i, i == index);
}

void CUICardGameMakeRoomLowerRanking::CreateRoom() { SendRoom(GetStake(m_stakeIndex)); }

void CUICardGameMakeRoomLowerRanking::Deactivate() {
    // The stake boxes are cleared here because the base clears just the seat boxes.
    for (int i = 0; i < 3; ++i) CheckBox(9 + i, false);
    CUICardGameMakeRoom::Deactivate();
}

CUICardGameMakeRoomHighRanking::CUICardGameMakeRoomHighRanking(CUICardGame* owner, int channelKind)
    : CUICardGameMakeRoom(owner, channelKind) {
    const char* layout = channelKind == 3   ? "\\Bitmaps\\Interface4\\UI\\07_Card_Stand_2_h.ui"
                         : channelKind == 6 ? "\\Bitmaps\\Interface4\\UI\\07_Card_Dog_2_h.ui"
                                            : "\\Bitmaps\\Interface4\\UI\\07_Card_20Dog_2_h.ui";
    LoadAndPrepare(layout, kControls);
}

bool CUICardGameMakeRoomHighRanking::OnLButtonUp() {
    // The base's switch has no case for control 13, so the fourth stake is handled first and
    // everything else goes on to the base.
    if (CUIControlBase* box = GetControl(13); box && box->OnLButtonUp()) {
        SelectStake(3);
        return true;
    }
    return CUICardGameMakeRoom::OnLButtonUp();
}

void CUICardGameMakeRoomHighRanking::SetupStakes() {
    hud::PlayUiSound("MiniCardGame\\made.wav");
    // Image controls 43 to 46 take the stake names, texts 19106 to 19109, and 47 to 50 the
    // captions, texts 19110 to 19113. StakeLabel builds the lobby's stake column from the same
    // texts.
    for (int i = 0; i < 4; ++i) {
        if (auto* name = dynamic_cast<CUIControlTextBox*>(GetImageControl(43 + i))) name->SetText(hud::GameText(19106 + i));
        if (auto* caption = dynamic_cast<CUIControlTextBox*>(GetImageControl(47 + i)))
            caption->SetText(hud::GameText(19110 + i));
    }
    SetSeats(5);
    SelectStake(0);
}

void CUICardGameMakeRoomHighRanking::HighlightStake(int index) {
    // The fourth box is 13 and not 12, which is a seat box, so the indexes need a table here
    // instead of 9 + i.
    static constexpr int kBoxes[4] = {9, 10, 11, 13};
    for (int i = 0; i < 4; ++i) CheckBox(kBoxes[i], i == index);
}

// The server takes the stake's low 32 bits from this window.
void CUICardGameMakeRoomHighRanking::CreateRoom() { SendRoom(int64_t(uint32_t(GetStake(m_stakeIndex)))); }

// ---- help, banish, password ----

CUICardGameHelp::CUICardGameHelp(CUICardGame* owner) : CUIBase(kInnerWindowId), m_owner(owner) {
    LoadLayout("\\Bitmaps\\Interface4\\UI\\07_Card_Help.ui");
    if (GetControlCount() != kControls) {
        SetOpenable(false);
        return;
    }
    if (CUIControlListBox* list = GetList()) list->ResetContent();
}

CUIControlListBox* CUICardGameHelp::GetList() const { return dynamic_cast<CUIControlListBox*>(GetControl(2)); }

void CUICardGameHelp::Fill(int page) {
    CUIControlListBox* list = GetList();
    if (!list) return;
    // Starts as an empty range, so a page outside 2 to 7 adds no lines. The pages go in pairs: 2
    // and 3, 4 and 5, 6 and 7 each share one range of texts.
    int first = 0, last = -1;
    if (page == 2 || page == 3) first = 13200, last = 13266;
    if (page == 4 || page == 5) first = 13300, last = 13365;
    if (page == 6 || page == 7) first = 13366, last = 13399;
    // Lines are appended to whatever the list holds. It starts empty from the constructor, and
    // Deactivate empties it again, so a second Fill needs a Deactivate in between.
    for (int text = first; text <= last; ++text) list->AddString(hud::GameText(text), 13);
    if (page == 6 || page == 7)
        list->AddString((std::string(hud::GameText(13400)) + hud::GameText(13401)).c_str(), 13);
    list->SetRect(list->GetX(), list->GetY(), list->GetWidth(), list->GetHeight());
    list->SetScrollPos(0);
}

bool CUICardGameHelp::OnLButtonUp() {
    const int index = ReleasedControlIndex();
    if (index == 1) {
        cardui::PlayClick();
        if (m_owner) m_owner->HideHelp();
    }
    return index >= 0;
}

bool CUICardGameHelp::OnMouseWheel(int delta) {
    CUIControlListBox* list = GetList();
    return list && list->OnMouseWheel(delta);
}

void CUICardGameHelp::Show() { ShowImagesAndControls(); }

void CUICardGameHelp::Deactivate() {
    if (CUIControlListBox* list = GetList()) list->ResetContent();
    CUIBase::Deactivate();
}

CUICardGameBanish::CUICardGameBanish(CUICardGame* owner) : CUIBase(kInnerWindowId), m_owner(owner) {
    LoadLayout("\\Bitmaps\\Interface4\\UI\\07_Card_Ban1.ui");
    if (GetControlCount() != kControls) SetOpenable(false);
}

bool CUICardGameBanish::OnLButtonUp() {
    const int index = ReleasedControlIndex();
    // Control 0 agrees and control 1 declines; both close the box. The window knows nothing of who
    // is to be banished, as SendBanish takes no argument.
    if (index == 0)
        if (CCardGameManager* cards = Cards(m_owner)) cards->SendBanish();
    if ((index == 0 || index == 1) && m_owner) m_owner->HideBanish();
    return index >= 0;
}

void CUICardGameBanish::Show() { ShowImagesAndControls(); }

CUICardGamePass::CUICardGamePass(CUICardGameLobby* owner) : CUIBase(kInnerWindowId), m_owner(owner) {
    LoadLayout("\\Bitmaps\\Interface4\\UI\\07_Card_Pass.ui");
    if (GetControlCount() != kControls) {
        SetOpenable(false);
        return;
    }
    MakeInput(*this, 0, kMaxPassword, "");
}

bool CUICardGamePass::OnLButtonUp() {
    const int index = ReleasedControlIndex();
    if (index == 1) {
        // Copied out of the edit before the lobby is called, because EnterWithPassword hides this
        // window first and that empties the edit.
        m_password = cardui::EditText(*this, 0).substr(0, kMaxPassword);
        if (m_owner) m_owner->EnterWithPassword();
    } else if (index == 2) {
        m_password.clear();
        if (m_owner) m_owner->HidePassword();
    }
    return index >= 0;
}

void CUICardGamePass::Show() { ShowImagesAndControls(); }

void CUICardGamePass::Activate() {
    // A password typed for an earlier room is forgotten before the window opens for another one.
    m_password.clear();
    CUIBase::Activate();
    if (CUIControlEditBox* box = Edit(*this, 0)) box->FocusEdit();
}

void CUICardGamePass::Deactivate() {
    // Just the edit is emptied. The lobby reads m_password after it has hidden this window, so
    // clearing it here would send an empty password.
    SetEdit(*this, 0, "");
    CUIBase::Deactivate();
}

// ---- lobbies ----

namespace {

// Gives the float with exactly this bit pattern, slightly under 0.5. Copying the bytes with memcpy
// is the well-defined way to do this; reading the integer through a float pointer would break the
// aliasing rules.
float ClickPeriodBits() {
    const uint32_t bits = 0x3EFFFFDEu;
    float period;
    std::memcpy(&period, &bits, sizeof period);
    return period;
}

// Kinds run in threes, one group for each game layout, and the third of each group is the high
// ranking one.
bool HighKind(int kind) { return kind == 3 || kind == 6 || kind == 9; }

}  // namespace

const float CUICardGameLobby::kClickPeriod = ClickPeriodBits();

CUICardGameLobby::CUICardGameLobby(CUICardGame* owner, int channelKind)
    : CUIBase(kInnerWindowId), m_owner(owner), m_kind(channelKind) {}

CUICardGameLobby::~CUICardGameLobby() = default;

// The second half of construction, run from the ranking classes because the layout and the control
// count depend on them. A null layout is a valid argument and means that this kind has no window;
// the lobby then has no make-room, password or chat part, so the other methods test those
// pointers.
bool CUICardGameLobby::Build(const char* layout, size_t controls, bool high) {
    m_high = high;
    if (layout) LoadLayout(layout);
    if (!layout || GetControlCount() != controls) {
        SetOpenable(false);
        return false;
    }
    const bool chats = hud::ContentOn(178);
    if (CUIControlItemListBox* list = GetRoomList()) {
        list->SetItemListRect(list->GetX(), list->GetY(), list->GetWidth(), list->GetHeight());
        if (CUIControlBase* bar = list->GetChild(1)) bar->SetVisible(false);
    }
    for (int c : {kRoomName, kRoomState, kStake, kPlayers, kPlayerName, kPlayerMoney, kPageText})
        cardui::SetText(*this, c, "");
    // The chat buttons belong to seats, so they are hidden until SetRoomInfo finds a player there.
    // The count test keeps the loop away from layouts that are too small to have them.
    if (controls >= 36 && (high || chats))
        for (int i = 0; i < 5; ++i) ShowControl(*this, kFirstChatButton + i, false);
    // With the chats on, the players appear in the five seat slots, which take the place of the
    // plain list.
    if (!high && chats) ShowControl(*this, kPlayerList, false);
    if (high) m_makeRoom = std::make_unique<CUICardGameMakeRoomHighRanking>(m_owner, m_kind);
    else m_makeRoom = std::make_unique<CUICardGameMakeRoomLowerRanking>(m_owner, m_kind);
    m_pass = std::make_unique<CUICardGamePass>(this);
    // The room chat exists just when content 178 is on and the layout has an area for it. It takes
    // that area's rectangle now and again in SetPosition.
    if (chats)
        if (CUIControlBase* area = GetControl(kChatArea))
            m_roomChat = std::make_unique<CUICardGameRoomChat>(CUIMgr::GetInstance(), area->GetX(), area->GetY(),
                                                               area->GetWidth(), area->GetHeight());
    m_explain = std::make_unique<CMoneyExplain>();
    return true;
}

CUIControlItemListBox* CUICardGameLobby::GetRoomList() const {
    return dynamic_cast<CUIControlItemListBox*>(GetControl(kRoomList));
}

// The stake column needs content 186 and one of the pages 3, 5 or 7. Both RefreshRoomRows and
// SetRoomInfo ask here, so a row gets its fourth cell under the same condition in either.
bool CUICardGameLobby::ShowsStakeCells() const {
    const int page = m_owner && m_owner->GetCardGameManager() ? m_owner->GetCardGameManager()->GetPage() : 0;
    return hud::ContentOn(186) && (page == 3 || page == 5 || page == 7);
}

// Levels 4 to 7 have a label and a colour. Level 5 uses index 1, so it joins texts 19107 and
// 19111. For any other level it returns false and leaves text and colour untouched.
bool CUICardGameLobby::StakeLabel(int level, std::string& text, uint32_t& colour) {
    static constexpr uint32_t kColours[4] = {0xFFFF00FFu, 0xFFFFC0A4u, 0xFFFFFF00u, 0xFF0000FFu};
    if (level < 4 || level > 7) return false;
    char line[256];
    std::snprintf(line, sizeof line, "%s / %s", hud::GameText(19106 + level - 4), hud::GameText(19110 + level - 4));
    text = line;
    colour = kColours[level - 4];
    return true;
}

// Exact amounts only: 5000000 gives 5, while 5000001 gives 0, which StakeLabel then refuses. Used
// where an answer carries the stake itself and not its level.
int CUICardGameLobby::StakeLevelOf(int64_t stake) {
    switch (stake) {
        case 1000000: return 4;
        case 5000000: return 5;
        case 10000000: return 6;
        case 20000000: return 7;
        default: return 0;
    }
}

bool CUICardGameLobby::OnMouseMove() {
    // The password window comes first, then make-room, and either one blocks everything under it.
    // The room chat passes on what it doesn't take. The press and release handlers keep this
    // order.
    if (m_passShown && m_pass) return m_pass->OnMouseMove(), true;
    if (m_makeRoomShown && m_makeRoom) return m_makeRoom->OnMouseMove(), true;
    if (m_roomChat && m_roomChat->OnMouseMove()) return true;
    m_moneyTip = false;
    for (size_t i = 0; i < GetControlCount(); ++i) GetControl(int(i))->OnMouseMove();
    if (CUIControlBase* money = GetControl(kPlayerMoney); money && money->IsMouseOver()) m_moneyTip = true;
    return HitTest();
}

// The list of controls that may be pressed at all; a press on another one, such as 7 to 9 with the
// kind titles, is ignored. The filter buttons 36 to 40 count in the high ranking lobby alone.
bool CUICardGameLobby::PressTaken(int control) const {
    if ((control >= 1 && control <= 6) || control == 10 || control == 11 || (control >= 20 && control <= 23) ||
        (control >= 26 && control <= 35))
        return true;
    return m_high && control >= 36 && control <= 40;
}

bool CUICardGameLobby::OnLButtonDown() {
    if (m_passShown && m_pass) return m_pass->OnLButtonDown(), true;
    if (m_makeRoomShown && m_makeRoom) return m_makeRoom->OnLButtonDown(), true;
    if (m_roomChat && m_roomChat->OnLButtonDown()) return true;
    // A short pause follows each click, and presses in it are refused. This keeps quick clicking
    // from sending a stream of requests.
    if (!m_clicksAllowed) return false;
    for (size_t i = 0; i < GetControlCount(); ++i)
        if (PressTaken(int(i)) && GetControl(int(i))->OnLButtonDown()) return true;
    return false;
}

bool CUICardGameLobby::OnLButtonUp() {
    if (m_passShown && m_pass) return m_pass->OnLButtonUp(), true;
    if (m_makeRoomShown && m_makeRoom) return m_makeRoom->OnLButtonUp(), true;
    if (m_roomChat && m_roomChat->OnLButtonUp()) return true;
    for (size_t i = 0; i < GetControlCount(); ++i) {
        if (!GetControl(int(i))->OnLButtonUp()) continue;
        // Set to zero before Click, because a click on a seat stores that player's money in it
        // again. A click on anything else thus removes the old tip.
        m_tipAmount = 0;
        cardui::PlayClick();
        Click(int(i));
        // Starts the pause again; Update ends it once m_clickElapsed has reached kClickPeriod.
        m_clicksAllowed = false;
        m_clickElapsed = 0.0f;
    }
    return false;
}

void CUICardGameLobby::Click(int control) {
    switch (control) {
        case 1:
        case 11: LeaveLobby(); break;
        case 2: Refresh(); break;
        case 3: JoinSelectedRoom(); break;
        case 4:
            if (CCardGameManager* cards = Cards(m_owner)) cards->RequestQuickEnter();
            break;
        case 5: ShowMakeRoom(); break;
        case 6: SelectRoom(); break;
        case 10:
            if (m_owner) m_owner->ShowHelp();
            break;
        case 20: FirstPage(); break;
        case 21: PreviousPage(); break;
        case 22: NextPage(); break;
        case 23: LastPage(); break;
        default:
            // Turns the control number into a seat: kFirstSlot + 2 is seat 2. An empty seat
            // returns 0, and the Show methods draw no tip for that.
            if (control >= kFirstSlot && control < kFirstSlot + 5) m_tipAmount = ShowSeatMoney(control - kFirstSlot);
            if (control >= kFirstChatButton && control < kFirstChatButton + 5) OpenOneToOneChat(control - kFirstChatButton);
            break;
    }
}

bool CUICardGameLobby::OnMouseWheel(int delta) { return m_roomChat && m_roomChat->OnMouseWheel(delta); }

void CUICardGameLobby::Update(float seconds) {
    m_clickElapsed += seconds;
    // With updates of 0.3 seconds after a click, the first leaves the pause in place and the
    // second, at 0.6, ends it.
    if (m_clickElapsed >= kClickPeriod) m_clicksAllowed = true;
    if (m_passShown && m_pass) m_pass->Update(seconds);
    if (m_makeRoomShown && m_makeRoom) m_makeRoom->Update(seconds);
    if (m_roomChat) m_roomChat->Update(seconds);
}

void CUICardGameLobby::ShowBase() {
    CUIControlItemListBox* list = GetRoomList();
    CUIControlBase* lock = GetControl(kLock);
    // The rows' first column: the first text box of the list's fourth child.
    const CUIControlBase* rows = list ? list->GetChild(3) : nullptr;
    const CUIControlBase* column = rows ? rows->GetChild(0) : nullptr;
    // The one lock control serves as a stamp: it is moved to each visible row with a password and
    // drawn there. Nothing is drawn before a list has arrived.
    if (list && lock && column && m_listReceived) {
        const int top = list->GetTopIndex(), visible = list->GetVisibleRowCount();
        // The distance from one row to the next. With a height of 20 and a gap of 2, row 7 of a
        // list scrolled to row 5 lies 2 * 22 = 44 below the first visible row, plus the fixed 10.
        const int pitch = list->GetRowHeight() + list->GetRowGap();
        for (int row = top; row < list->GetRowCount() && row < top + visible; ++row) {
            const CUIListBoxItem2* item = list->GetItem(row);
            // The row's data is the address of an element of m_rooms, put there by
            // RefreshRoomRows, so it is valid only as long as that vector isn't changed.
            const auto* room = item ? reinterpret_cast<const CardLobbyRoom*>(item->GetData()) : nullptr;
            if (!room || !room->hasPassword) continue;
            lock->SetPosition(column->GetX() + column->GetWidth(), column->GetY() + 10 + (row - top) * pitch);
            lock->SetVisible(true);
            lock->Show();
        }
    }
    if (m_passShown && m_pass) m_pass->Show();
    // The room chat isn't drawn while the make-room window is up.
    if (m_makeRoomShown && m_makeRoom) m_makeRoom->Show();
    else if (m_roomChat) m_roomChat->Show();
}

void CUICardGameLobby::Show() {
    ShowImagesAndControls();
    ShowBase();
}

void CUICardGameLobby::Activate() {
    CUIBase::Activate();
    ShowKindTitle();
    if (m_roomChat) m_roomChat->ResetInput();
    // Forgets the seats of the last room, so a click on a slot can't show money or open a chat
    // from an earlier visit.
    m_info = CardRoomInfo{};
}

void CUICardGameLobby::Deactivate() {
    m_pageCount = 1;
    m_page = 1;
    m_selected = -1;
    // The two windows are closed through their Hide methods, so their typed texts are cleared
    // along with the flags.
    if (m_makeRoomShown) HideMakeRoom();
    if (m_passShown) HidePassword();
    m_rooms.clear();
    if (CUIControlItemListBox* list = GetRoomList()) list->ResetContent();
    m_listReceived = false;
    if (m_roomChat) {
        m_roomChat->ClearLines();
        m_roomChat->ReleaseInput();
    }
    CUIBase::Deactivate();
}

void CUICardGameLobby::SetPosition(int x, int y) {
    (void)x, (void)y;
    CUIBase::SetPosition(GetScreenWidth() / 2 - GetWidth() / 2, GetScreenHeight() / 2 - GetHeight() / 2);
    UpdateChildPositions();
    // The chat pane isn't one of the layout's children, so it has to be moved by hand, and only
    // after UpdateChildPositions has put its area in place.
    if (m_roomChat)
        if (CUIControlBase* area = GetControl(kChatArea))
            m_roomChat->SetRect(area->GetX(), area->GetY(), area->GetWidth(), area->GetHeight());
}

void CUICardGameLobby::SetRoomList(int page, int pageCount, const std::vector<CardRoomEntry>& rooms) {
    // The old rows go first, because they point into m_rooms, which is emptied next. This also
    // drops the selection, as its index means nothing in the new list.
    ClearRoomList();
    m_rooms.clear();
    m_page = page;
    m_pageCount = pageCount;
    char text[64];
    std::snprintf(text, sizeof text, "%d / %d", page, pageCount);
    cardui::SetText(*this, kPageText, text);
    for (const CardRoomEntry& entry : rooms) {
        CardLobbyRoom room;
        room.number = int16_t(uint16_t(entry.number));
        room.hasPassword = entry.locked != 0;
        room.players = entry.players;
        room.maxPlayers = entry.seats;
        // Keeps at most 63 bytes of the title; a shorter or empty one is taken whole.
        room.name = entry.title.substr(0, 63);
        room.stakeLevel = entry.stakeLevel;
        m_rooms.push_back(room);
    }
    m_listReceived = true;
    // The rows are made after the loop and not in it: each push_back may move the vector's
    // elements, and the rows store their addresses.
    RefreshRoomRows();
}

void CUICardGameLobby::RefreshRoomRows() {
    CUIControlItemListBox* list = GetRoomList();
    if (!list) return;
    list->ResetContent();
    const bool stakes = ShowsStakeCells();
    // The cells are number, name, players and, where it applies, the stake. SetRoomInfo later
    // changes cells 2 and 3 by position, so this order has to stay the same in both places.
    for (CardLobbyRoom& room : m_rooms) {
        char number[16], players[32];
        std::snprintf(number, sizeof number, "%d", room.number);
        std::snprintf(players, sizeof players, "%d/%d", room.players, room.maxPlayers);
        // White cells in their columns' own font and alignment (font 0 is the 50-pixel title font).
        CUIListBoxItem2* row = list->AddItem(number);
        if (!row) continue;
        row->AddCell(room.name.c_str());
        row->AddCell(players);
        std::string label;
        uint32_t colour = 0;
        if (stakes && StakeLabel(room.stakeLevel, label, colour)) row->AddCell(label.c_str())->colour = colour;
        row->SetData(reinterpret_cast<uintptr_t>(&room));
    }
}

void CUICardGameLobby::ClearRoomList() {
    if (CUIControlItemListBox* list = GetRoomList()) {
        list->SetCurSel(-1);
        list->ResetContent();
    }
    // With no selection, a room answer that comes late is ignored by SetRoomInfo.
    m_selected = -1;
    ClearRoomInfo();
}

void CUICardGameLobby::ClearRoomInfo() {
    for (int c : {kRoomName, kRoomState, kStake, kPlayers, kPlayerName, kPlayerMoney}) cardui::SetText(*this, c, "");
    // The two forms of the seats: slots with a text and a chat button, or a plain list. The test
    // has to match the one in SetRoomInfo, or one would clear what the other doesn't fill.
    if (hud::ContentOn(178) || m_high) {
        for (int i = 0; i < 5; ++i) {
            if (CUIControlBase* slot = GetControl(kFirstSlot + i))
                if (auto* text = dynamic_cast<CUIControlTextBox*>(slot->GetChild(3))) text->SetText("");
            ShowControl(*this, kFirstChatButton + i, false);
        }
    } else if (auto* players = dynamic_cast<CUIControlListBox*>(GetControl(kPlayerList))) {
        players->ResetContent();
    }
}

void CUICardGameLobby::SelectRoom() {
    ClearRoomInfo();
    CUIControlItemListBox* list = GetRoomList();
    // The list row is used directly as an index into m_rooms. The fields stay empty until the
    // answer reaches SetRoomInfo.
    m_selected = list ? list->GetCurSel() : -1;
    if (m_selected >= 0 && size_t(m_selected) < m_rooms.size())
        if (CCardGameManager* cards = Cards(m_owner)) cards->RequestRoomInfo(m_rooms[size_t(m_selected)].number);
}

void CUICardGameLobby::SetRoomInfo(const CardRoomInfo& info) {
    // The answer is taken to be for the room selected now; without a valid selection there is no
    // row to fill.
    if (m_selected < 0 || size_t(m_selected) >= m_rooms.size()) return;
    m_info = info;
    CardLobbyRoom& room = m_rooms[size_t(m_selected)];
    cardui::SetText(*this, kRoomName, room.name);
    // A room counts as full when the seats taken reach its limit: 5 of 5 shows text 19105, and 4
    // of 5 shows 19104.
    cardui::SetText(*this, kRoomState, hud::GameText(info.occupied >= room.maxPlayers ? 19105 : 19104));
    char text[64];
    std::snprintf(text, sizeof text, "%lld", static_cast<long long>(info.stake));
    cardui::SetText(*this, kStake, text);
    std::snprintf(text, sizeof text, "%d/%d ", info.occupied, room.maxPlayers);
    cardui::SetText(*this, kPlayers, text);
    room.players = info.occupied;
    if (CUIControlItemListBox* list = GetRoomList())
        if (CUIListBoxItem2* row = list->GetItem(m_selected)) {
            // text still holds the "players/limit" line written above, so nothing may reuse the
            // buffer before this point.
            if (StringItem2* cell = row->GetCell(2)) cell->text = text;
            if (ShowsStakeCells()) {
                // The old stake cell is removed before a new one is added, so the row can't end up
                // with two. A stake without a level leaves the row without the cell.
                if (row->GetCellCount() > 3) row->RemoveCell(3);
                std::string label;
                uint32_t colour = 0;
                if (StakeLabel(StakeLevelOf(info.stake), label, colour)) row->AddCell(label.c_str())->colour = colour;
            }
        }
    const bool slots = hud::ContentOn(178) || m_high;
    auto* players = dynamic_cast<CUIControlListBox*>(GetControl(kPlayerList));
    if (!slots && players) players->ResetContent();
    for (int i = 0; i < 5; ++i) {
        const CardRoomInfo::Entry& seat = info.entries[i];
        // Empty seats are skipped. The slots keep their seat number, but the plain list closes the
        // gaps, so a list row isn't a seat number; ShowSelectedListPlayer counts its way back.
        if (seat.key.entityId == 0) continue;
        std::snprintf(text, sizeof text, "%s", cardui::PlayerName(seat.key.gameNumber, seat.name).c_str());
        if (slots) {
            if (CUIControlBase* slot = GetControl(kFirstSlot + i))
                if (auto* label = dynamic_cast<CUIControlTextBox*>(slot->GetChild(3))) label->SetText(text);
            ShowControl(*this, kFirstChatButton + i, true);
        } else if (players) {
            players->AddString(text, 13);
        }
    }
}

void CUICardGameLobby::JoinSelectedRoom() {
    if (m_selected >= 0 && size_t(m_selected) < m_rooms.size()) {
        const CardLobbyRoom& room = m_rooms[size_t(m_selected)];
        // A locked room isn't requested yet: the password window opens, and EnterWithPassword
        // sends the request with what was typed there.
        if (room.hasPassword && m_pass) {
            m_passShown = true;
            cardui::CenterOnScreen(*m_pass);
            m_pass->Activate();
        } else if (CCardGameManager* cards = Cards(m_owner)) {
            cards->RequestEnterRoom(room.number, "");
        }
        return;
    }
    // Nothing is selected: text 19075 when there are no rooms at all, 19076 when there are some to
    // choose from.
    CCardGameManager::ShowBox(m_rooms.empty() ? 19075 : 19076);
}

void CUICardGameLobby::EnterWithPassword() {
    HidePassword();
    if (m_selected >= 0 && size_t(m_selected) < m_rooms.size() && m_pass)
        if (CCardGameManager* cards = Cards(m_owner))
            cards->RequestEnterRoom(m_rooms[size_t(m_selected)].number, m_pass->GetPassword());
}

void CUICardGameLobby::HidePassword() {
    m_passShown = false;
    if (m_pass) m_pass->Deactivate();
}

void CUICardGameLobby::ShowMakeRoom() {
    if (!m_makeRoom) return;
    m_makeRoomShown = true;
    cardui::CenterOnScreen(*m_makeRoom);
    m_makeRoom->Activate();
}

void CUICardGameLobby::HideMakeRoom() {
    m_makeRoomShown = false;
    if (m_makeRoom) m_makeRoom->Deactivate();
}

void CUICardGameLobby::LeaveLobby() {
    if (CCardGameManager* cards = Cards(m_owner)) {
        cards->RequestLeaveChannel();
        // The channel page empties its money text when it closes, so the amount is asked for again
        // on the way back to it.
        cards->RequestMoneyInfo();
    }
}

void CUICardGameLobby::Refresh() {
    ClearRoomInfo();
    // Asks for the same page under the same filter. The selection stays until the answer rebuilds
    // the list.
    if (CCardGameManager* cards = Cards(m_owner)) cards->RequestRoomList(m_page, m_filter);
}

void CUICardGameLobby::FirstPage() {
    if (m_page >= 2)
        if (CCardGameManager* cards = Cards(m_owner)) cards->RequestRoomList(1, m_filter);
}

void CUICardGameLobby::PreviousPage() {
    if (m_page >= 2)
        if (CCardGameManager* cards = Cards(m_owner)) cards->RequestRoomList(m_page - 1, m_filter);
}

// m_page changes when SetRoomList brings the answer, not here. Two clicks on page 3 before the
// answer both ask for page 4, so the page can't run past m_pageCount. The other page buttons work
// the same way.
void CUICardGameLobby::NextPage() {
    if (m_page < m_pageCount)
        if (CCardGameManager* cards = Cards(m_owner)) cards->RequestRoomList(m_page + 1, m_filter);
}

void CUICardGameLobby::LastPage() {
    if (m_page < m_pageCount)
        if (CCardGameManager* cards = Cards(m_owner)) cards->RequestRoomList(m_pageCount, m_filter);
}

void CUICardGameLobby::SetFilter(int level) {
    m_filter = level;
    // Starts from page 1, because the old page number may not exist among the rooms left by the
    // new filter.
    if (CCardGameManager* cards = Cards(m_owner)) cards->RequestRoomList(1, level);
}

// Shows the name and money of a seat and returns the amount for the tip. For a bad index or an
// empty seat it returns 0 and leaves the two texts alone.
int64_t CUICardGameLobby::ShowSeatMoney(int seat) {
    if (seat < 0 || seat >= 5 || m_info.entries[seat].name.empty()) return 0;
    cardui::SetText(*this, kPlayerName, m_info.entries[seat].name);
    cardui::SetText(*this, kPlayerMoney, cardui::Money(m_info.entries[seat].money));
    return m_info.entries[seat].money;
}

void CUICardGameLobby::OpenOneToOneChat(int seat) {
    if (seat < 0 || seat >= 5 || !m_owner) return;
    const CardRoomInfo::Entry& entry = m_info.entries[seat];
    CCardGameOneToOneChatMgr* chats = m_owner->GetOneToOneChats();
    if (entry.key.entityId == 0 || !chats) return;
    // The lobby stops at five chats, although the manager itself has room for ten. The test comes
    // before the partner is looked at, so with five open it refuses a partner who already has a
    // window too.
    if (chats->Count() > 4) {
        CCardGameManager::ShowBox(19098);
        return;
    }
    chats->OpenChat(entry.key.entityId, entry.key.gameNumber, entry.name);
}

void CUICardGameLobby::ShowKindTitle() {
    CCardGameManager* cards = Cards(m_owner);
    const int kind = cards ? cards->GetChannelType() : m_kind;
    // Stays at -1 for an unknown kind, which hides all three titles; otherwise just the one for
    // the low, middle or high rank is visible.
    int shown = -1;
    if (kind == 1 || kind == 4 || kind == 7) shown = 7;
    if (kind == 2 || kind == 5 || kind == 8) shown = 8;
    if (kind == 3 || kind == 6 || kind == 9) shown = 9;
    for (int c : {7, 8, 9})
        if (CUIControlBase* title = GetControl(c)) title->SetVisible(c == shown);
}

CUICardGameLobbyLowerRanking::CUICardGameLobbyLowerRanking(CUICardGame* owner, int channelKind)
    : CUICardGameLobby(owner, channelKind) {
    const bool chats = hud::ContentOn(178);
    // Stays null for a high ranking kind when the chats are off. Build then marks this lobby as
    // not openable.
    const char* layout = nullptr;
    if (chats) {
        layout = channelKind <= 3   ? "\\Bitmaps\\Interface4\\UI\\07_Card_Stand_1_New.ui"
                 : channelKind <= 6 ? "\\Bitmaps\\Interface4\\UI\\07_Card_Dog_1_New.ui"
                                    : "\\Bitmaps\\Interface4\\UI\\07_Card_20Dog_1_New.ui";
    } else if (!HighKind(channelKind)) {
        layout = channelKind == 1   ? "\\Bitmaps\\Interface4\\UI\\07_Card_Stand_1.ui"
                 : channelKind == 4 ? "\\Bitmaps\\Interface4\\UI\\07_Card_Dog_1.ui"
                                    : "\\Bitmaps\\Interface4\\UI\\07_Card_20Dog_1.ui";
    }
    Build(layout, chats ? kControlsWithChat : kControls, false);
}

void CUICardGameLobbyLowerRanking::Show() {
    if (m_moneyTip && m_tipAmount > 0) AmountTip(m_explain.get(), m_tipAmount);
    for (size_t i = 0; i < GetImageCount(); ++i) DrawControl(GetImageControl(int(i)));
    // The lock control is left out, because ShowBase draws it at each room that needs it.
    for (size_t i = 0; i < GetControlCount(); ++i)
        if (int(i) != kLock) DrawControl(GetControl(int(i)));
    ShowBase();
}

void CUICardGameLobbyLowerRanking::Click(int control) {
    if (control == kPlayerList) return ShowSelectedListPlayer();
    CUICardGameLobby::Click(control);
}

// Turns the selected list row back into a seat. With seats 0, 2 and 3 taken, row 1 skips seat 0 as
// the first player and stops at seat 2.
void CUICardGameLobbyLowerRanking::ShowSelectedListPlayer() {
    auto* players = dynamic_cast<CUIControlListBox*>(GetControl(kPlayerList));
    const int row = players ? players->GetCurSel() : -1;
    if (row < 0) return;
    // The list holds the occupied seats in order.
    int seen = 0;
    for (int i = 0; i < 5; ++i) {
        if (m_info.entries[i].key.entityId == 0) continue;
        if (seen++ == row) {
            m_tipAmount = ShowSeatMoney(i);
            return;
        }
    }
}

CUICardGameLobbyHighRanking::CUICardGameLobbyHighRanking(CUICardGame* owner, int channelKind)
    : CUICardGameLobby(owner, channelKind) {
    const char* layout = channelKind == 3   ? "\\Bitmaps\\Interface4\\UI\\07_Card_Stand_1_New_h.ui"
                         : channelKind == 6 ? "\\Bitmaps\\Interface4\\UI\\07_Card_Dog_1_New_h.ui"
                                            : "\\Bitmaps\\Interface4\\UI\\07_Card_20Dog_1_New_h.ui";
    Build(layout, kControls, true);
}

void CUICardGameLobbyHighRanking::Update(float seconds) {
    CUICardGameLobby::Update(seconds);
    // The reverse of the table in Click: filter 5 lights button 37, and a filter outside 4 to 7,
    // such as 0, lights button 40.
    const int pressed = m_filter >= 4 && m_filter <= 7 ? 36 + m_filter - 4 : 40;
    for (int c = 36; c <= 40; ++c)
        if (auto* button = dynamic_cast<CUIControlButton*>(GetControl(c))) button->SetHighlight(c == pressed);
}

void CUICardGameLobbyHighRanking::Show() {
    for (size_t i = 0; i < GetImageCount(); ++i) DrawControl(GetImageControl(int(i)));
    for (size_t i = 0; i < GetControlCount(); ++i)
        if (int(i) != kLock) DrawControl(GetControl(int(i)));
    ShowBase();
    if (m_moneyTip && m_tipAmount > 0) AmountTip(m_explain.get(), m_tipAmount);
}

void CUICardGameLobbyHighRanking::Activate() {
    CUICardGameLobby::Activate();
    // Each visit starts unfiltered, and the next Update moves the highlight to button 40.
    m_filter = 0;
}

void CUICardGameLobbyHighRanking::Click(int control) {
    // The levels behind buttons 36 to 40. The first four match the stake levels of StakeLabel, and
    // the last one asks with 0.
    static constexpr int kLevels[5] = {4, 5, 6, 7, 0};
    if (control >= 36 && control <= 40) return SetFilter(kLevels[control - 36]);
    CUICardGameLobby::Click(control);
}
