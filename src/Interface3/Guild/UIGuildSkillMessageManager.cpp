/*
 * Keeps one dialog per table row, all built at construction and reused, and opens or closes them
 * by guild skill kind as model changes arrive. Open dialogs sit in a stack whose slot 0 is the
 * topmost: clicks are offered from there down, drawing runs the other way. A dialog turns a button
 * or the Enter key into one answer message, with or without typed text. Answering does not itself
 * take a dialog off the stack; CloseDialog does that.
 */
#include "Interface3/Guild/UIGuildSkillMessageManager.h"

#include "Interface/EditControl.h"
#include "Interface/UIControlBase.h"
#include "Interface/UIControlEditBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Network/SkillMessages.h"
#include "Text/FontClass.h"

#include <algorithm>

// A row's position is its dialog's index. Kinds must stay unique, because the lookup returns the
// first match, while layouts may repeat: 36871 and 41094 share one. Rows with text have five
// controls because the edit box is control 4.
const CUIGuildSkillMessageManager::DialogSpec CUIGuildSkillMessageManager::kDialogs[kDialogCount] = {
    {"GS_GuildRecall.ui", 36899, 4, 0},          {"GS_StrengthErase.ui", 36900, 4, 0},
    {"GS_AgilityErase.ui", 36901, 4, 0},         {"GS_IntelligenceErase.ui", 36902, 4, 0},
    {"GS_AvoidErase.ui", 36903, 4, 0},           {"GS_StaminaErase.ui", 36904, 4, 0},
    {"GS_MentalityErase.ui", 36905, 4, 0},       {"GS_KingsSummons.ui", 36906, 4, 0},
    {"GS_GuildSlogan.ui", 36874, 5, 30},         {"GS_KingsMessenger.ui", 36871, 5, 160},
    {"GS_KingsMessenger.ui", 41094, 5, 160},     {"GS_GuildSlogan.ui", 41116, 5, 30},
    {"GS_StrengthErase.ui", 41135, 4, 0},        {"GS_AgilityErase.ui", 41136, 4, 0},
    {"GS_IntelligenceErase.ui", 41137, 4, 0},    {"GS_AvoidErase.ui", 41138, 4, 0},
    {"GS_StaminaErase.ui", 41139, 4, 0},         {"GS_MentalityErase.ui", 41140, 4, 0},
    {"GS_KingsSummons.ui", 41099, 4, 0},
};

// ---------------------------------------------------------------- one dialog

CUIGuildSkillMessage::CUIGuildSkillMessage(CUIGuildSkillMessageManager* manager, int index)
    : CUIBase(kWindowId), m_manager(manager), m_index(index),
      m_kind(CUIGuildSkillMessageManager::kDialogs[index].kind) {
    const auto& spec = CUIGuildSkillMessageManager::kDialogs[index];
    LoadLayout(spec.layout);
    if (GetControlCount() != size_t(spec.controls)) {
        SetOpenable(false);
        return;
    }
    UpdateChildPositions();
    // Dialogs without text keep a null input, which the click, update and send code tests for.
    if (spec.textMax == 0) return;
    if (auto* edit = dynamic_cast<CUIControlEditBox*>(GetControl(kText))) {
        // The messenger's input takes style 128, the slogan's none; both hold up to 160 bytes.
        edit->SetEditStyle(spec.textMax == kTextMax ? 128 : 0);
        m_input = edit->CreateInput(2, edit->GetX(), edit->GetY(), edit->GetWidth(), edit->GetHeight(), kTextMax);
        edit->SetText("");
    }
}

// These are the kinds whose table rows have a nonzero textMax. A new text row must be added here
// too, or its answer would go out without the text.
bool CUIGuildSkillMessage::AnswersWithText() const {
    return m_kind == 36871 || m_kind == 36874 || m_kind == 41094 || m_kind == 41116;
}

bool CUIGuildSkillMessage::OnLButtonDown() {
    for (int i = 0; i < int(GetControlCount()); ++i) {
        if (!GetControl(i)->OnLButtonDown()) continue;
        int x = 0, y = 0;
        CUIControlBase::CursorPos(x, y);
        // Keeps the cursor's offset inside the window for dragging: a press at x 250 on a window
        // at x 200 stores 50.
        if (i == kTitle) {
            m_dragX = x - m_x;
            m_dragY = y - m_y;
        } else if (i == kText && m_input && x >= m_input->GetX() && x < m_input->GetX() + m_input->GetWidth() &&
                   y >= m_input->GetY() && y < m_input->GetY() + m_input->GetHeight()) {
            m_input->BeginInput();
            m_input->MoveCaretToEnd();
        }
        return true;
    }
    // A press on bare background still counts as taken, so it does not fall through to a dialog
    // lower in the stack.
    return HitTest();
}

bool CUIGuildSkillMessage::OnMouseMove() { return DragByTitleButton(m_dragX, m_dragY); }

bool CUIGuildSkillMessage::OnLButtonUp() {
    for (int i = 0; i < int(GetControlCount()); ++i) {
        if (!GetControl(i)->OnLButtonUp()) continue;
        // Controls 1 and 3 both answer no; only control 2 answers yes.
        if (i == kYes || i == kNo || i == kNo2) {
            hud::PlayUiSound("click.wav");
            Answer(i == kYes);
        }
        return true;
    }
    return false;
}

void CUIGuildSkillMessage::Update(float) {
    if (!m_input || !m_input->m_enterPressed) return;
    // Cleared before answering, so one Enter press sends one answer and not another on each
    // update.
    m_input->m_enterPressed = false;
    Answer(true);
}

void CUIGuildSkillMessage::Show() { ShowImagesAndControls(); }

void CUIGuildSkillMessage::Answer(bool yes) { AnswersWithText() ? SendAnswerWithText(yes) : SendAnswer(yes); }

void CUIGuildSkillMessage::SendAnswer(bool yes) { SendGuildSkillAnswer(m_kind, yes); }

void CUIGuildSkillMessage::SendAnswerWithText(bool yes) {
    std::string text;
    if (m_input) {
        char typed[EditTextInputClass::kTextSize] = {};
        m_input->GetText(typed);
        text = typed;
        FontClass* fonts = FontClass::GetInstance();
        // The filter works on a copy and only its result is used; a yes carries the text as typed,
        // a no carries an empty string.
        std::string filtered = text;
        // A listed word is never sent: the answer becomes no.
        if (fonts && fonts->FilterCurseWords(filtered)) yes = false;
        // After either answer the input is emptied and takes the keyboard again.
        m_input->ClearText();
        m_input->BeginInput();
        m_input->MoveCaretToEnd();
    }
    SendSkillMessage(m_kind, yes, yes ? text : std::string());
}

// ---------------------------------------------------------------- the manager

CUIGuildSkillMessageManager::CUIGuildSkillMessageManager(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    for (int i = 0; i < kDialogCount; ++i) {
        m_dialogs[size_t(i)] = new CUIGuildSkillMessage(this, i);
        m_dialogs[size_t(i)]->Deactivate();
    }
}

CUIGuildSkillMessageManager::~CUIGuildSkillMessageManager() {
    // The manager owns the dialogs through this array; the stack only points at them, so nothing
    // is deleted through it.
    for (CUIGuildSkillMessage* dialog : m_dialogs) delete dialog;
}

int CUIGuildSkillMessageManager::GetDialogIndex(uint16_t kind) {
    for (int i = 0; i < kDialogCount; ++i)
        if (kDialogs[i].kind == kind) return i;
    // GetDialog turns -1 into null, so an unknown kind opens and closes nothing.
    return -1;
}

int CUIGuildSkillMessageManager::StackIndex(const CUIGuildSkillMessage* dialog) const {
    for (int i = 0; i < m_count; ++i)
        if (m_stack[size_t(i)] == dialog) return i;
    return -1;
}

bool CUIGuildSkillMessageManager::IsDialogOpen(uint16_t kind) const {
    return StackIndex(GetDialog(GetDialogIndex(kind))) >= 0;
}

// Moves a dialog to slot 0 and keeps the others in order. With A, B, C, raising C first shifts to
// A, A, B and then gives C, A, B. A dialog not yet stacked starts from the new last slot.
void CUIGuildSkillMessageManager::BringToTop(CUIGuildSkillMessage* dialog) {
    if (!dialog) return;
    int at = StackIndex(dialog);
    if (at < 0) {
        if (m_count >= kDialogCount) return;
        at = m_count++;
    }
    for (int i = at; i > 0; --i) m_stack[size_t(i)] = m_stack[size_t(i - 1)];
    m_stack[0] = dialog;
}

void CUIGuildSkillMessageManager::OpenDialog(uint16_t kind) {
    CUIGuildSkillMessage* dialog = GetDialog(GetDialogIndex(kind));
    if (!dialog) return;
    dialog->Activate();
    if (m_manager) m_manager->OpenWindow(kWindowId, 0);
    // A dialog opening where the top one stands moves 10 right and down so both show.
    if (CUIGuildSkillMessage* top = GetTop(); top && top != dialog && top->GetX() == dialog->GetX() &&
                                              top->GetY() == dialog->GetY())
        dialog->SetPosition(dialog->GetX() + 10, dialog->GetY() + 10);
    // Comes after the position check, which needs the former top still in slot 0. A dialog already
    // open is only raised, not stacked twice.
    BringToTop(dialog);
}

void CUIGuildSkillMessageManager::CloseDialog(uint16_t kind) {
    CUIGuildSkillMessage* dialog = GetDialog(GetDialogIndex(kind));
    if (!dialog) return;
    dialog->Deactivate();
    const int at = StackIndex(dialog);
    if (at < 0) return;
    // Closes the gap so the first m_count slots stay filled, as the loops that call through them
    // without a null test require: A, B, C without A becomes B, C, null.
    for (int i = at; i + 1 < m_count; ++i) m_stack[size_t(i)] = m_stack[size_t(i + 1)];
    m_stack[size_t(--m_count)] = nullptr;
}

bool CUIGuildSkillMessageManager::OfferFromTop(bool (CUIGuildSkillMessage::*event)()) {
    for (int i = 0; i < m_count; ++i) {
        CUIGuildSkillMessage* dialog = m_stack[size_t(i)];
        if (!(dialog->*event)()) continue;
        // The answer may have closed dialogs; only one still open comes to the top.
        if (StackIndex(dialog) >= 0) BringToTop(dialog);
        // Stops at the first dialog that takes the event, as the stack may have changed under the
        // loop.
        return true;
    }
    return false;
}

bool CUIGuildSkillMessageManager::OnLButtonDown() { return OfferFromTop(&CUIGuildSkillMessage::OnLButtonDown); }
bool CUIGuildSkillMessageManager::OnLButtonUp() { return OfferFromTop(&CUIGuildSkillMessage::OnLButtonUp); }

// Unlike clicks, a move goes to every active dialog and does not stop at the first that takes it.
bool CUIGuildSkillMessageManager::OnMouseMove() {
    bool any = false;
    for (CUIGuildSkillMessage* dialog : m_dialogs)
        if (dialog->IsActive() && dialog->OnMouseMove()) any = true;
    return any;
}

bool CUIGuildSkillMessageManager::HitTest() {
    bool any = false;
    for (CUIGuildSkillMessage* dialog : m_dialogs)
        if (dialog->IsActive() && dialog->HitTest()) any = true;
    return any;
}

// Puts all active dialogs on the same corner, which undoes the 10 pixel steps between them.
void CUIGuildSkillMessageManager::SetPosition(int x, int y) {
    m_x = x;
    m_y = y;
    for (CUIGuildSkillMessage* dialog : m_dialogs)
        if (dialog->IsActive()) dialog->SetPosition(x, y);
}

void CUIGuildSkillMessageManager::Update(float seconds) {
    for (int i = 0; i < m_count; ++i) m_stack[size_t(i)]->Update(seconds);
    if (m_count == 0 && m_manager) m_manager->CloseWindowLater(kWindowId);
}

void CUIGuildSkillMessageManager::Show() {
    // Draws from the bottom up, so the dialog in slot 0 lands over the others.
    for (int i = m_count - 1; i >= 0; --i) m_stack[size_t(i)]->Show();
}
