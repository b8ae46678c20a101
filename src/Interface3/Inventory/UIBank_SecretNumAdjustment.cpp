/*
 * Switches a PIN on or off and takes a new one, typed twice. Which PIN is meant and whether it is
 * set come from the PIN entry window, which is looked up whenever it is needed. OK checks the
 * boxes and opens a confirmation; Update polls that dialog and sends the change only when it is
 * accepted. Until then the new PIN exists only in the edit boxes, so they must not be cleared
 * before SendChange has read them.
 */
#include "Interface3/Inventory/UIBank_SecretNumAdjustment.h"

#include "Interface/EditControl.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIControlEditBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/Inventory/UIBank_SecretNum.h"
#include "Interface3/MainInterface/UIChildDlg.h"
#include "Network/BankPinMessages.h"
#include "Network/WorldMessageKit.h"

#include <openssl/crypto.h>

#include <cstring>

namespace {

void PinAdjustPost(int textId) { worldmsg::Post(worldmsg::Text(textId), 12); }

}  // namespace

CUIBank_SecretNumAdjustment::CUIBank_SecretNumAdjustment(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    LoadLayout("07_Pass_Pass.ui");
    if (!IsLaidOut() || !LaidOut()) {
        SetOpenable(false);
        return;
    }
    // Just a starting state: Activate sets the choice again from the PIN flags at each opening.
    SetChoice(false);
    for (int control : {kNewPin, kRepeatPin})
        if (auto* edit = dynamic_cast<CUIControlEditBox*>(GetControl(control))) {
            edit->SetEditStyle(0);
            EditControlClass* input =
                edit->CreateInput(1, edit->GetX(), edit->GetY(), edit->GetWidth(), edit->GetHeight(), 30);
            if (input) input->SetPassword(true);
        }
}

// Defined here because the unique_ptr to CUIChildDlg needs the complete type to delete it, and the
// header only declares that class.
CUIBank_SecretNumAdjustment::~CUIBank_SecretNumAdjustment() = default;

// Null without a manager or when the PIN window is not found, so every caller tests the result.
CUIBank_SecretNum* CUIBank_SecretNumAdjustment::PinWindow() const {
    return m_manager ? dynamic_cast<CUIBank_SecretNum*>(m_manager->FindWindowById(CUIBank_SecretNum::kWindowId)) : nullptr;
}

// The two check boxes act as one either-or choice, so they are always set together and to opposite
// values.
void CUIBank_SecretNumAdjustment::SetChoice(bool usePin) {
    if (auto* use = dynamic_cast<CUIControlCheckBox*>(GetControl(kUsePin))) use->SetCheck(usePin);
    if (auto* none = dynamic_cast<CUIControlCheckBox*>(GetControl(kNoPin))) none->SetCheck(!usePin);
}

// Cuts the text at 40 bytes, the limit the PIN entry uses too, and gives an empty string when the
// control is no edit box. The returned copy is the caller's to wipe.
std::string CUIBank_SecretNumAdjustment::EditText(int control) const {
    auto* edit = dynamic_cast<CUIControlEditBox*>(GetControl(control));
    char buffer[1024] = {};
    if (edit) edit->GetText(buffer);
    std::string text(buffer, strnlen(buffer, CUIBank_SecretNum::kMaxPinBytes));
    OPENSSL_cleanse(buffer, sizeof buffer);
    return text;
}

void CUIBank_SecretNumAdjustment::ClearPinEdits() {
    for (int control : {kNewPin, kRepeatPin})
        if (auto* edit = dynamic_cast<CUIControlEditBox*>(GetControl(control))) edit->SetText("");
}

void CUIBank_SecretNumAdjustment::EnablePinEdits(bool on) {
    // Box 7 is read for the change whichever choice is made, so text typed before switching to "no
    // PIN" has to go.
    if (!on) ClearPinEdits();
    for (int control : {kNewPin, kRepeatPin})
        if (CUIControlBase* edit = GetControl(control)) edit->SetEnabled(on);
}

// The first failed check decides the message, length before content: "ab!" has 3 bytes and posts
// 70408, "abc!" has 4 and posts 70407. Lengths are bytes, and each byte of a non-ASCII letter
// fails the last check.
bool CUIBank_SecretNumAdjustment::ValidatePin(const std::string& pin) {
    if (pin.empty()) return PinAdjustPost(70411), false;
    if (pin.size() < 4 || pin.size() > 8) return PinAdjustPost(70408), false;
    for (unsigned char c : pin)
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return PinAdjustPost(70407), false;
    return true;
}

void CUIBank_SecretNumAdjustment::OpenConfirm() {
    m_confirm.reset();
    // The dialog sits a quarter of the way into the window: at x 100 with width 400 it opens at x
    // 200.
    const int x = m_x + m_width / 4, y = m_y + m_height / 4;
    m_confirm = std::make_unique<CUIChildDlg>(kWindowId, x, y, 0, 0, worldmsg::Text(70400), 32.0f, true, true, false,
                                              false, 0, false, 0);
    m_confirm->Activate();
    m_confirm->SetPosition(x, y);
}

// Reading box 7 alone is enough, since OK opened the confirmation only after both boxes matched.
// The text is copied out before the boxes are cleared.
int CUIBank_SecretNumAdjustment::SendChange() {
    CUIBank_SecretNum* pin = PinWindow();
    auto* use = dynamic_cast<CUIControlCheckBox*>(GetControl(kUsePin));
    std::string text = EditText(kRepeatPin);
    ClearPinEdits();
    return SendBankPinChange(uint8_t(pin ? pin->pinKind : -1), uint8_t(use && use->GetCheck() ? 1 : 0), text);
}

bool CUIBank_SecretNumAdjustment::OnLButtonDown() {
    // The confirmation gets the click first; one it does not take goes on to the window beneath.
    if (m_confirm && m_confirm->OnLButtonDown()) return true;
    return PressAndStartDrag(m_dragX, m_dragY);
}

bool CUIBank_SecretNumAdjustment::OnMouseMove() {
    int cx = 0, cy = 0;
    CUIControlBase::CursorPos(cx, cy);
    // While the confirmation is open the window does not follow the mouse.
    if (m_confirm) {
        m_confirm->OnMouseMove();
        return m_confirm->IsPointInside(cx, cy) || IsPointInside(cx, cy);
    }
    DragByTitleButton(m_dragX, m_dragY);
    return IsPointInside(cx, cy);
}

bool CUIBank_SecretNumAdjustment::OnLButtonUp() {
    if (m_confirm && m_confirm->OnLButtonUp()) return true;
    if (!LaidOut()) return false;
    const int released = ReleasedControlIndex();
    if (released < 0) return false;
    switch (released) {
        case kClose:
        case kCancel:
            if (m_manager) m_manager->CloseWindow(kWindowId);
            break;
        case kUsePin:
            SetChoice(true);
            EnablePinEdits(true);
            break;
        case kNoPin:
            SetChoice(false);
            EnablePinEdits(false);
            break;
        case kOk: {
            auto* none = dynamic_cast<CUIControlCheckBox*>(GetControl(kNoPin));
            // Switching the PIN off needs no text, so the boxes are neither compared nor
            // validated.
            if (none && none->GetCheck()) {
                OpenConfirm();
                break;
            }
            // The comparison comes first, so two different entries post 70409 even if both are too
            // short. Two empty boxes match and get 70411 from ValidatePin.
            std::string first = EditText(kNewPin), second = EditText(kRepeatPin);
            if (first != second) PinAdjustPost(70409);
            else if (ValidatePin(first)) OpenConfirm();
            // Only these local copies are wiped; the boxes keep the text for SendChange.
            OPENSSL_cleanse(first.data(), first.size());
            OPENSSL_cleanse(second.data(), second.size());
            break;
        }
        default:
            break;
    }
    return true;
}

void CUIBank_SecretNumAdjustment::OnEditEnter(int controlId) {
    auto* first = dynamic_cast<CUIControlEditBox*>(GetControl(kNewPin));
    // The argument is the control's own id, not its index in the Control enum, hence the
    // comparison with GetId.
    if (first && controlId == first->GetId()) MoveToRepeatBox();
}

// Enter or Tab in the first box moves to the repetition.
void CUIBank_SecretNumAdjustment::MoveToRepeatBox() {
    auto* first = dynamic_cast<CUIControlEditBox*>(GetControl(kNewPin));
    auto* second = dynamic_cast<CUIControlEditBox*>(GetControl(kRepeatPin));
    // Both inputs are checked before the first one ends, so the typing focus is not given up with
    // nowhere to go.
    if (!first || !second || !first->GetInput() || !second->GetInput()) return;
    first->GetInput()->EndInput();
    second->GetInput()->BeginInput();
    second->GetInput()->MoveCaretToEnd();
}

void CUIBank_SecretNumAdjustment::Update(float seconds) {
    CUIBank_SecretNum* pin = PinWindow();
    // The range is measured from the PIN window's banker; this window keeps no NPC of its own.
    if (pin && !pin->IsBankerInRange() && m_manager) m_manager->CloseWindowLater(kWindowId);
    if (auto* first = dynamic_cast<CUIControlEditBox*>(GetControl(kNewPin)))
        if (EditTextInputClass* input = first->GetInput(); input && (input->m_enterPressed || input->m_tabPressed))
            MoveToRepeatBox();
    if (!m_confirm) return;
    m_confirm->Update(seconds);
    // 1 is acceptance and 2 refusal; with any other value the dialog stays open and is polled
    // again.
    if (m_confirm->result == 1) {
        m_confirm.reset();
        // The close has to be the deferred one: Deactivate clears the edit boxes, and SendChange
        // on the next line still reads them.
        if (m_manager) m_manager->CloseWindowLater(kWindowId);
        SendChange();
    } else if (m_confirm->result == 2) {
        m_confirm.reset();
    }
}

void CUIBank_SecretNumAdjustment::Show() {
    ShowImagesAndControls();
    if (m_confirm) m_confirm->Show();
}

void CUIBank_SecretNumAdjustment::Activate() {
    if (CUIBank_SecretNum* pin = PinWindow()) {
        bool set = false;
        // With a PIN kind that is neither of the two, the choice falls back to "no PIN" and the
        // edit boxes keep their enabled state.
        if (pin->pinKind == CUIBank_SecretNum::kWarehousePin || pin->pinKind == CUIBank_SecretNum::kBankPin) {
            set = pin->pinKind == CUIBank_SecretNum::kWarehousePin ? pin->warehousePinSet : pin->bankPinSet;
            EnablePinEdits(set);
        }
        SetChoice(set);
    }
    CUIBase::Activate();
}

void CUIBank_SecretNumAdjustment::Deactivate() {
    ClearPinEdits();
    // A confirmation left unanswered goes with the window, so closing sends no change.
    m_confirm.reset();
    CUIBase::Deactivate();
}
