/*
 * Turns the numbered controls of a layout into actions for the GM pages. Two tables keyed by
 * control index drive it: m_actions holds what a press runs, and m_prompts describes the number
 * boxes that some of those actions open. While a box is open it receives the mouse and character
 * input in place of the page. Update polls the box, closes it once it has a result and passes the
 * number to the prompt's callback. Command lines leave through Submit, which sends them as chat
 * lines.
 */
#include "devtools/GMWindowFrame.h"

#include "EntityObject/PlayerEntity.h"
#include "Interface/UIControlBase.h"
#include "Interface/UIMgr.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Interface3/MainInterface/UIItemCountInput.h"
#include "Interface3/Quest/TutorialScript.h"

#include <cstdio>
#include <utility>

CGMWindowFrame::CGMWindowFrame(int windowId, CUIMgr* manager, const char* layout)
    : CUIBase(windowId), m_manager(manager) {
    LoadLayout(layout);
    UpdateChildPositions();
    SetAction(1, [this] {
        if (CUIMgr* ui = Manager()) ui->CloseWindow(GetId());
    });
}

CGMWindowFrame::~CGMWindowFrame() = default;

CUIMgr* CGMWindowFrame::Manager() const { return m_manager ? m_manager : CUIMgr::GetInstance(); }

void CGMWindowFrame::Submit(const std::string& line) {
    if (CChatWindows* chat = CChatWindows::GetInstance()) chat->SubmitChatLine(line);
}

void CGMWindowFrame::Notice(const std::string& text) { hud::ChatLine(text, kNoticeType); }

void CGMWindowFrame::NoticeText(int textId) { Notice(hud::GameText(textId)); }

void CGMWindowFrame::SetAction(int index, Action action) { m_actions[index] = std::move(action); }

void CGMWindowFrame::SetLine(int index, std::string line) {
    SetAction(index, [line = std::move(line)] { Submit(line); });
}

// The short form uses one range for both the caption and the test. It sets no cancel callback, so
// Cancel just closes the prompt.
void CGMWindowFrame::SetPrompt(int index, std::string title, int low, int high, NumberAction ok) {
    PromptSpec spec;
    spec.title = std::move(title);
    spec.shownLow = spec.okLow = low;
    spec.shownHigh = spec.okHigh = high;
    spec.ok = std::move(ok);
    SetPrompt(index, std::move(spec));
}

// The action captures the index and not the spec, so a later SetPrompt on the same control takes
// effect at the next press.
void CGMWindowFrame::SetPrompt(int index, PromptSpec spec) {
    m_prompts[index] = std::move(spec);
    SetAction(index, [this, index] { OpenPrompt(index); });
}

void CGMWindowFrame::OpenWindow(int id) {
    if (CUIMgr* ui = Manager()) ui->OpenWindow(id, 0);
}

void CGMWindowFrame::OpenPrompt(int index) {
    const auto at = m_prompts.find(index);
    if (at == m_prompts.end()) return;
    ClosePrompt();
    int x = 0, y = 0;
    CUIControlBase::CursorPos(x, y);
    m_prompt = std::make_unique<CUIItemCountInput>(this, x, y, kPromptSize, kPromptSize, kPromptLength, false, 0);
    char text[1024];
    std::snprintf(text, sizeof text, "%s (%d~%d)", at->second.title.c_str(), at->second.shownLow,
                  at->second.shownHigh);
    m_prompt->ShowAtCursor(text);
    m_prompt->Activate();
    m_promptKind = index;
}

void CGMWindowFrame::ClosePrompt() {
    if (!m_prompt) return;
    m_prompt->Deactivate();
    m_prompt.reset();
}

bool CGMWindowFrame::OnLButtonDown() {
    if (m_prompt) return m_prompt->OnLButtonDown();
    return PressAndStartDrag(m_dragX, m_dragY);
}

bool CGMWindowFrame::OnLButtonUp() {
    if (m_prompt) return m_prompt->OnLButtonUp();
    m_promptKind = 0;
    const int index = ReleasedControlIndex();
    if (index < 0) return false;
    const auto at = m_actions.find(index);
    if (at != m_actions.end()) {
        hud::PlayUiSound("click.wav");
        const Action action = at->second;  // the action may replace the table's entries
        action();
    }
    return true;
}

bool CGMWindowFrame::OnMouseMove() {
    if (m_prompt) return m_prompt->OnMouseMove();
    return DragByTitleButton(m_dragX, m_dragY);
}

bool CGMWindowFrame::OnChar(int ch, int flags) { return m_prompt && m_prompt->OnChar(ch, flags); }

void CGMWindowFrame::Update(float seconds) {
    if (!m_prompt) return;
    m_prompt->Update(seconds);
    const int result = m_prompt->GetResult();
    if (result == 0) return;
    // The numbers are copied out first because ClosePrompt destroys the box that holds them.
    // Closing before the callbacks lets them run with no prompt open, and spec stays valid since
    // closing leaves m_prompts alone.
    const int64_t okNumber = m_prompt->okValue, cancelNumber = m_prompt->cancelValue;
    const auto at = m_prompts.find(m_promptKind);
    const PromptSpec* spec = at == m_prompts.end() ? nullptr : &at->second;
    ClosePrompt();
    if (!spec) return;
    if (result == 1) {
        if (okNumber >= spec->okLow && okNumber <= spec->okHigh) {
            if (spec->ok) spec->ok(okNumber);
        } else {
            NoticeText(kOutOfRangeText);
        }
    } else if (result == 2 && spec->cancel) {
        spec->cancel(cancelNumber);
    }
}

void CGMWindowFrame::Show() {
    ShowImagesAndControls();
    if (m_prompt) m_prompt->Show();
}

// Closes the prompt too, so that a page shown again does not come back with an old number box.
void CGMWindowFrame::Deactivate() {
    ClosePrompt();
    CUIBase::Deactivate();
}

// The prompt opens at the cursor and can reach beyond the window's rectangle, so its area has to
// count as part of the window.
bool CGMWindowFrame::HitTest() {
    if (m_prompt && m_prompt->IsMouseInRect()) return true;
    return IsMouseInRect();
}

// Without a player or status the level is 0, which falls into the lowest level bracket and armour
// grade.
int GMPlayerLevel() {
    if (!g_pPlayerEntity || !g_pPlayerEntity->status) return 0;
    return g_pPlayerEntity->status->level;
}

// 100 stands for no player, because 0 is a valid race index. Lookups by race must therefore test
// the range first, as WeaponOf does.
int GMPlayerRace() { return g_pPlayerEntity ? ClassCodeToRace(g_pPlayerEntity->GetTypeWord()) : 100; }
