/*
 * Lets the player type an amount of money and sends it to the guild after a chain of checks. The
 * send button leads to Send, which reads the edit box, reports most refusals as a chat line and
 * remembers the amount once the request has gone out. While that amount is pending no second one
 * can be sent, so the owner has to call ClearPendingAmount when the answer comes. Drawing the
 * window parses the same text again to colour it and show the amount tip.
 */
#include "Interface3/Guild/UINewGuildSendMoney.h"

#include "EngineLib/Src/render/NuvorSoundSystem.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/EditControl.h"
#include "Interface/UIControlEditBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/Chat/ChatWindows.h"
#include "Interface3/Inventory/MoneyExplain.h"
#include "Interface3/PetParty/UIPartyBootyDivision.h"
#include "Network/Disposer.h"
#include "Network/ItemMessages.h"
#include "tables/TextMgr.h"

#include <cstdlib>
#include <string>

namespace {

// Does nothing without a chat window, and posts an empty line when the text table has no entry.
void PostChatText(int text, short type) {
    CTextMgr* texts = CTextMgr::GetInstance();
    const char* t = texts ? texts->GetText(text) : nullptr;
    if (CChatWindows* chat = CChatWindows::GetInstance()) chat->AddMessage(t ? t : "", type);
}

std::string EditText(const CUIBase& window) {
    const auto* edit = dynamic_cast<const CUIControlEditBox*>(window.GetControl(CUINewGuildSendMoney::kAmountEdit));
    if (!edit) return {};
    // Zeroed first, so the result is an empty string if the edit box writes nothing.
    char buffer[256] = {};
    edit->GetText(buffer);
    return buffer;
}

// An empty text passes, so Send tests for that before it calls this.
bool OnlyDigits(const std::string& text) {
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

CUINewGuildSendMoney::CUINewGuildSendMoney(CUIBase* owner) : CUIBase(kWindowId), m_owner(owner) {
    LoadLayout("guildmoney_send.ui");
    // A wrong layout ends construction here, before the input and the tip exist. That is why Show
    // tests m_amountTip before using it.
    if (!IsLaidOut() || GetControlCount() != size_t(kControlCount)) {
        SetOpenable(false);
        return;
    }
    if (auto* edit = dynamic_cast<CUIControlEditBox*>(GetControl(kAmountEdit))) {
        edit->CreateInput(2, edit->GetX(), edit->GetY(), edit->GetWidth(), edit->GetHeight(), 128);
        // Digits only, shown grouped as money.
        if (EditControlClass* input = edit->GetInput()) input->m_numericOnly = true;
        edit->SetText("");
    }
    m_amountTip = std::make_unique<CMoneyExplain>();
    UpdateChildPositions();
}

// Defined here because the header only forward-declares CMoneyExplain, and unique_ptr needs the
// complete type to delete it.
CUINewGuildSendMoney::~CUINewGuildSendMoney() = default;

void CUINewGuildSendMoney::SetAmountText(const char* text) {
    if (auto* edit = dynamic_cast<CUIControlEditBox*>(GetControl(kAmountEdit))) edit->SetText(text);
}

bool CUINewGuildSendMoney::Send() {
    CharacterStatusRecord* status = g_pPlayerEntity ? g_pPlayerEntity->GetStatus() : nullptr;
    if (!status) return false;
    // Money staked in the party's loot division stays where it is: refused without a word.
    if (CUIPartyBootyDivision::IsMoneyStakedIn(CUIMgr::GetInstance())) return false;
    // Holds from a successful send until the amount is cleared from outside, so two transfers
    // cannot be under way at once.
    if (m_pendingAmount > 0) {
        PostChatText(7758, 6);
        return false;
    }
    const std::string text = EditText(*this);
    if (text.empty()) {
        PostChatText(7759, 6);
        return false;
    }
    // Digits only, and no more than a signed 64-bit amount can hold.
    if (!OnlyDigits(text) || text.size() > 18) {
        PostChatText(7760, 6);
        return false;
    }
    const int64_t amount = std::strtoll(text.c_str(), nullptr, 10);
    // Reached by texts such as "0" or "000", which pass the digit test; they get the same message
    // as an empty box.
    if (amount <= 0) {
        PostChatText(7759, 6);
        return false;
    }
    if (amount > status->money) {
        PostChatText(7619, 6);
        return false;
    }
    // The amount becomes pending only after the request went out. Set earlier, a failed send would
    // block later tries with no answer coming to clear it.
    if (!SendGuildMoneyTransfer(amount)) return false;
    m_pendingAmount = amount;
    return true;
}

bool CUINewGuildSendMoney::OnLButtonDown() {
    for (CUIControlBase* control : m_controls)
        if (control && control->OnLButtonDown()) return true;
    return false;
}

bool CUINewGuildSendMoney::OnLButtonUp() {
    for (int i = 0; i < int(GetControlCount()); ++i) {
        CUIControlBase* control = GetControl(i);
        // The first control that takes the release ends the loop, so one click runs one action.
        // Sending leaves the window open.
        if (!control || !control->OnLButtonUp()) continue;
        if (i == kSendButton) {
            Send();
        } else if (i == kCloseButton) {
            if (NuvorSoundSystem* sound = NuvorSoundSystem::GetInstance()) sound->PlaySound("click.wav", false, 0.0f);
            Deactivate();
        }
        return true;
    }
    return false;
}

bool CUINewGuildSendMoney::OnMouseMove() {
    for (CUIControlBase* control : m_controls)
        if (control) control->OnMouseMove();
    return HitTest();
}

void CUINewGuildSendMoney::Show() {
    for (CUIControlBase* control : m_controls)
        if (control) DrawControl(control);
    const std::string text = EditText(*this);
    // Uses the same limit of 18 characters as Send, so the conversion below cannot overflow;
    // longer text gets no tip and keeps its last colour.
    if (text.empty() || text.size() > 18 || !m_amountTip) return;
    const int64_t value = std::strtoll(text.c_str(), nullptr, 10);
    auto* edit = dynamic_cast<CUIControlEditBox*>(GetControl(kAmountEdit));
    EditControlClass* input = edit ? edit->GetInput() : nullptr;
    if (value < 0) {
        if (input) input->SetTextColor(255, 255, 255, 255);
        CMoneyExplain::HideAmountTip();
        return;
    }
    const uint32_t colour = CMoneyExplain::GetAmountColor(uint64_t(value), 13);
    // The packed colour is taken apart from the highest byte down: 0x11223344 is passed on as
    // 0x11, 0x22, 0x33, 0x44.
    if (input) input->SetTextColor(uint8_t(colour >> 24), uint8_t(colour >> 16), uint8_t(colour >> 8), uint8_t(colour));
    CTextMgr* texts = CTextMgr::GetInstance();
    const char* suffix = texts ? texts->GetText(205) : nullptr;
    m_amountTip->ShowAmountTip(m_x - 10, m_y + m_height - 20, uint64_t(value), suffix ? suffix : "");
}

void CUINewGuildSendMoney::Deactivate() {
    CUIBase::Deactivate();
    // Empties the box for the next opening. The pending amount is left alone, as its answer can
    // still arrive after the window has closed.
    SetAmountText("");
}
