/*
 * Wraps one child dialog and turns its state into values an owner can poll. Presses, releases,
 * moves, characters, Update and Show pass to the dialog only while active is true. After a release
 * and on each Update, a dialog result of 1 or 2 makes ReadResult copy the entry's number into
 * okValue or cancelValue. ShowAtCursor resets the request, so SetOptions has to follow it.
 */
#include "Interface3/MainInterface/UIItemCountInput.h"

#include "EngineLib/Src/render/NuvorException.h"
#include "EntityObject/MouseHandler.h"
#include "Interface/UIControlBase.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Interface3/MainInterface/InterfaceServices.h"
#include "tables/TextIds.h"

#include <cstdio>

namespace {

void MarkClickTaken() {
    if (CMouseHandler* mouse = CMouseHandler::GetInstance()) mouse->interfaceTookClick = 1;
}

}  // namespace

CUIItemCountInput::CUIItemCountInput(CUIBase* ownerWindow, int x, int y, int w, int h, uint16_t length,
                                     bool hasPresetButton, int presetValue)
    : CUIBase(kWindowId, x, y, w, h), owner(ownerWindow), maxLength(length),
      m_moneyExplain(std::make_unique<CMoneyExplain>()) {
    m_dialog = std::make_unique<CUIChildDlg>(kDialogId, x, y, w, h, prompt.c_str(), 0.0f, true, true, true, true,
                                             maxLength, hasPresetButton, presetValue);
    m_dialog->Activate();
    Place();
}

// The body runs before the members are destroyed, so the dialog still exists when it is
// deactivated.
CUIItemCountInput::~CUIItemCountInput() {
    if (m_dialog) m_dialog->Deactivate();
}

void CUIItemCountInput::Place() {
    if (!m_dialog) return;
    m_dialog->SetPosition(m_x, m_y);
    m_width = m_dialog->GetWidth();
    m_height = m_dialog->GetHeight();
    SnapToScreenEdges(m_x, m_y, m_width, m_height);
    // Taken from the window position and the dialog's own height, hence after both are set: a
    // window at (200, 300) with a height of 120 puts the tip at (190, 400).
    tipX = m_x - 10;
    tipY = m_y + m_height - 20;
}

void CUIItemCountInput::SetPosition(int x, int y) {
    m_x = x;
    m_y = y;
    Place();
}

void CUIItemCountInput::ShowAtCursor(const char* text) {
    context = {0, 255, 255, 255, 255};
    okValue = cancelValue = 0;
    requestKind = 0;
    moneyMode = false;
    if (m_dialog) {
        m_dialog->ClearEdit();
        m_dialog->ReplaceText(text);
    }
    int cx = 0, cy = 0;
    CUIControlBase::CursorPos(cx, cy);
    SetPosition(cx, cy);
}

// Unlike ShowAtCursor, keeps okValue, cancelValue, requestKind, moneyMode and context, so a
// request under way can change its prompt.
void CUIItemCountInput::SetPromptAtCursor(const char* text) {
    if (m_dialog) m_dialog->ReplaceText(text);
    int cx = 0, cy = 0;
    CUIControlBase::CursorPos(cx, cy);
    SetPosition(cx, cy);
}

void CUIItemCountInput::SetOptions(int kind, bool money, int c0, int c1, int c2, int c3, int c4) {
    requestKind = kind;
    moneyMode = money;
    context = {c0, c1, c2, c3, c4};
}

int CUIItemCountInput::GetResult() const { return m_dialog ? m_dialog->result : 2; }

void CUIItemCountInput::SetResult(int value) {
    if (m_dialog) m_dialog->result = value;
}

void CUIItemCountInput::SetNumber(int n) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", n);
    SetText(text);
}

void CUIItemCountInput::SetText(const std::string& text) {
    if (m_dialog) m_dialog->SetEditText(text);
}

// Result 0 changes neither value, and 1 or 2 writes just one of them; the other keeps what it held
// before.
void CUIItemCountInput::ReadResult() {
    if (!m_dialog) return;
    if (m_dialog->result == 1) okValue = m_dialog->GetEditNumber();
    else if (m_dialog->result == 2) cancelValue = m_dialog->GetEditNumber();
}

bool CUIItemCountInput::ReportMissingDialog() const {
    NuvorException(10, "", "no function info", "Interface3\\UIItemCountInput", 139);
    return false;
}

bool CUIItemCountInput::OnLButtonDown() {
    if (!active) return false;
    if (!m_dialog) return ReportMissingDialog();
    if (!m_dialog->OnLButtonDown()) return false;
    MarkClickTaken();
    return true;
}

// The click is marked taken whenever the cursor is inside the window, but true is returned only
// once the dialog's result is OK or Cancel. The dialog gets the release first because that can set
// the result read next.
bool CUIItemCountInput::OnLButtonUp() {
    if (!active) return false;
    if (!m_dialog) return ReportMissingDialog();
    if (IsMouseInRect()) MarkClickTaken();
    m_dialog->OnLButtonUp();
    ReadResult();
    return m_dialog->result == 1 || m_dialog->result == 2;
}

bool CUIItemCountInput::OnMouseMove() {
    if (active && m_dialog) m_dialog->OnMouseMove();
    return false;
}

void CUIItemCountInput::Update(float seconds) {
    if (!active || !m_dialog) return;
    m_dialog->Update(seconds);
    // Picks up a result that was set without a mouse release.
    ReadResult();
}

void CUIItemCountInput::Show() {
    if (!active || !m_dialog) return;
    m_dialog->Show();
    if (!moneyMode) return;
    // The amount typed so far, in words.
    const int64_t amount = m_dialog->GetEditNumber();
    // A negative amount is shown as 0; cast directly to uint64_t, -1 would become
    // 18446744073709551615.
    m_moneyExplain->ShowAmountTip(tipX, tipY, uint64_t(amount < 0 ? 0 : amount), hud::GameText(texts::kMoneyUnit));
    m_dialog->amountColouring = true;
}

// The public active flag is separate from this activation and is not changed here or in
// Deactivate.
void CUIItemCountInput::Activate() {
    CUIBase::Activate();
    if (m_dialog) m_dialog->Activate();
}

void CUIItemCountInput::Deactivate() {
    CUIBase::Deactivate();
    if (m_dialog) m_dialog->Deactivate();
}
