/*
 * Asks how many stat points go into one base stat and sends the request after checking it against
 * the points left. The amount travels from the edit box into m_amount in Update, and Confirm reads
 * it from there, not from the text. The caller has to set statIndex and reset the box before it is
 * used. The box hangs on the character window: it follows that window's status page, and without
 * the window nothing is sent.
 */
#include "Interface3/Character/UISetValueBox.h"
#include "Network/StatusHudProtocols.h"

#include "EntityObject/PlayerEntity.h"
#include "Interface/UIControlEditBox.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/Character/CharacterWindowManager.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Network/Disposer.h"

#include <cstdlib>

CUISetValueBox::CUISetValueBox(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    LoadLayout("stat_point_input.ui");
    // With any other control count the indexes for OK, Cancel, edit and title cannot be relied on,
    // so the box is made unopenable and gets no input field.
    if (GetControlCount() != kControlCount) {
        SetOpenable(false);
        return;
    }
    UpdateChildPositions();
    if (auto* edit = dynamic_cast<CUIControlEditBox*>(GetControl(kEdit))) {
        edit->CreateInput(2, edit->GetX(), edit->GetY(), edit->GetWidth(), edit->GetHeight(), 5);
        edit->SetText("0");
    }
}

void CUISetValueBox::Reset() {
    m_amount = 0;
    if (auto* edit = dynamic_cast<CUIControlEditBox*>(GetControl(kEdit))) edit->SetText("0");
}

void CUISetValueBox::Update(float seconds) {
    (void)seconds;
    CCharacterWindowManager* character =
        m_manager ? dynamic_cast<CCharacterWindowManager*>(m_manager->FindWindowById(CCharacterWindowManager::kWindowId))
                  : nullptr;
    // The box is placed again on every update, so it follows the status page when that is dragged.
    // A page at x 100 with width 300 gives x 250.
    if (character) {
        const CUIBase& page = character->GetStatusPage();
        MoveAndPlace(page.GetX() + page.GetWidth() / 2, page.GetY() + page.GetHeight() / 2);
    }
    if (auto* edit = dynamic_cast<CUIControlEditBox*>(GetControl(kEdit))) {
        char text[1025] = {};
        edit->GetText(text);
        // Empty text or text that does not begin with a number gives 0, which Confirm refuses.
        m_amount = std::atoi(text);
    }
}

void CUISetValueBox::Activate() {
    m_active = true;
    if (auto* edit = dynamic_cast<CUIControlEditBox*>(GetControl(kEdit))) edit->FocusEdit();
}

// Losing the focus counts as a cancel: the box closes and nothing is sent.
void CUISetValueBox::OnKillFocus() {
    if (m_manager) m_manager->CloseWindow(kWindowId);
}

void CUISetValueBox::Show() {
    if (auto* title = dynamic_cast<CUIControlTextBox*>(GetControl(kTitle)))
        if (CTextMgr* texts = CTextMgr::GetInstance()) {
            // The six stats' titles: layout texts 51, 53, 55, 57, 59 and 61.
            const char* text = texts->GetUIText(51 + 2 * statIndex);
            // Set on each draw, so a new statIndex shows without a further call.
            title->SetText(text ? text : "");
        }
    for (CUIControlBase* image : m_images) DrawControl(image);
    for (CUIControlBase* control : m_controls) DrawControl(control);
}

bool CUISetValueBox::OnLButtonDown() {
    if (!IsMouseInRect()) return false;
    for (CUIControlBase* control : m_controls)
        if (control->OnLButtonDown()) return true;
    return false;
}

void CUISetValueBox::Confirm() {
    if (m_amount < 1) return;
    // Copied before the window closes, so that nothing done on closing can change what is sent.
    const int stat = statIndex, amount = m_amount;
    if (m_manager) m_manager->CloseWindow(kWindowId);
    if (!m_manager || !m_manager->FindWindowById(CCharacterWindowManager::kWindowId)) return;
    const CharacterStatusRecord* status = g_pPlayerEntity ? g_pPlayerEntity->GetStatus() : nullptr;
    // Without a status record the player counts as having 0 points and every amount is refused.
    // With 5 points left, 5 is sent and 7 gives the chat line; the box is closed in both cases.
    if (amount > (status ? status->statPoints : 0)) {
        hud::ChatLine(hud::GameText(kTooManyPointsText), 6);
        return;
    }
    SendStatPointsUse(uint32_t(stat), uint16_t(amount));
}

bool CUISetValueBox::OnLButtonUp() {
    if (!IsMouseInRect()) return false;
    for (size_t i = 0; i < m_controls.size(); ++i) {
        // A release taken by a control other than OK or Cancel does not end the search and is not
        // reported as handled by itself.
        if (!m_controls[i]->OnLButtonUp()) continue;
        if (int(i) == kOk) {
            Confirm();
            return true;
        }
        if (int(i) == kCancel) {
            if (m_manager) m_manager->CloseWindow(kWindowId);
            return true;
        }
    }
    return false;
}
