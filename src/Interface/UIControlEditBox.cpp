/*
 * Wraps an owned EditControlClass as a control: text, focus and geometry are passed on to it, and
 * without one these calls do nothing or return an empty result. Its window handle is also kept in
 * the base class, where FindEditBoxId looks for it. An optional frame of three images is drawn
 * behind the input, the middle one repeated to fill the width.
 */
#include "Interface/UIControlEditBox.h"

#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "Interface/EditControl.h"
#include "Interface/UIControlImage.h"
#include "Interface/UIIMEManager.h"
#include "platform/EditWindow.h"

CUIControlEditBox::~CUIControlEditBox() { delete m_input; }

EditControlClass* CUIControlEditBox::CreateInput(int fontIndex, int x, int y, int width, int height, int maxLength) {
    // The old input goes first and both pointers are cleared, so neither refers to it while the
    // new one is built. m_editStyle is read at construction and must be set before this call.
    delete m_input;
    m_input = nullptr;
    m_editWindow = nullptr;
    m_input = new EditControlClass(fontIndex, x, y, width, height, maxLength, m_editStyle);
    m_editWindow = m_input->GetHwnd();
    return m_input;
}

int CUIControlEditBox::GetText(char* buffer) const { return m_input ? m_input->GetText(buffer) : 0; }

void CUIControlEditBox::SetText(const char* text) {
    if (m_input) m_input->SetText(text);
}

const void* CUIControlEditBox::GetHwnd() const { return m_input ? m_input->GetHwnd() : nullptr; }

void CUIControlEditBox::FocusEdit() {
    plat::SetKeyboardFocus(m_input ? m_input->GetHwnd() : nullptr);
    if (!m_input) return;
    m_input->BeginInput();
    m_input->MoveCaretToEnd();
}

void CUIControlEditBox::SetRect(int x, int y, int width, int height) {
    m_x = x;
    m_y = y;
    m_width = width;
    m_height = height;
    if (m_input) m_input->SetRect(x, y, width, height);
    PlaceChildren();
}

void CUIControlEditBox::SetPosition(int x, int y) {
    m_x = x;
    m_y = y;
    if (m_input) m_input->SetPosition(x, y);
}

bool CUIControlEditBox::CheckIntegrity() {
    // Any other number of children passes and leaves m_hasFrame unchanged. With three, all must be
    // images by both type code and class, which DrawFrame's casts rely on.
    if (m_children.size() != 3) return true;
    for (CUIControlBase* child : m_children) {
        if (child->GetType() != kImage || !dynamic_cast<CUIControlImage*>(child)) {
            m_hasFrame = false;
            return false;
        }
    }
    m_hasFrame = true;
    return true;
}

void CUIControlEditBox::Relayout() {
    CheckIntegrity();
    PlaceChildren();
}

bool CUIControlEditBox::OnLButtonDown() { return m_enabled && m_input && m_input->ClickToFocus(); }

bool CUIControlEditBox::OnMouseMove() {
    if (m_enabled && m_input) m_input->PressInside();
    // The move is never claimed, so other controls can still react to it.
    return false;
}

void CUIControlEditBox::Show() {
    if (!m_visible || !m_input) return;
    // An inactive input of this kind draws neither frame nor text, and an active language window
    // is closed with it.
    if (m_input->m_hiddenWhenInactive && !m_input->IsActive()) {
        CUIIMEManager* ime = CUIIMEManager::GetInstance();
        if (ime && ime->GetLanguageWindow() && ime->GetLanguageWindow()->IsActive()) ime->GetLanguageWindow()->Deactivate();
        return;
    }
    if (m_hasFrame) DrawFrame();
    m_input->Draw();
}

void CUIControlEditBox::DrawFrame() {
    auto* left = dynamic_cast<CUIControlImage*>(GetChild(0));
    auto* middle = dynamic_cast<CUIControlImage*>(GetChild(1));
    auto* right = dynamic_cast<CUIControlImage*>(GetChild(2));
    NuvorMultiRender* batcher = NuvorMultiRender::GetInstance();
    if (!left || !middle || !right || !batcher) return;
    left->Show();
    gfx::Texture* rightTexture = InterfaceImageTexture(right->GetImageId());
    if (!rightTexture) return;
    // Placed back from the right edge, so the end piece stays flush at any width.
    batcher->DrawTexture(rightTexture, float(m_x + m_width - right->GetWidth()), float(right->GetY()), 2);
    gfx::Texture* middleTexture = InterfaceImageTexture(middle->GetImageId());
    if (!middleTexture) return;
    const int step = middle->GetWidth();
    int remaining = m_width - left->GetOffsetX() - right->GetWidth() - left->GetWidth();
    int x = left->GetX() + left->GetWidth();
    const int y = left->GetY();
    // A step below 1 would keep the loop below from ending.
    if (step < 1 || remaining <= 0) return;
    // With 180 to fill and a step of 50, three whole pieces are drawn and 30 remain for the cut
    // piece. The strict comparison leaves between 1 and step pixels, so the last draw is never
    // empty.
    while (remaining > step) {
        batcher->DrawTexture(middleTexture, float(x), float(y), 2);
        x += step;
        remaining -= step;
    }
    batcher->DrawTextureRect(middleTexture, {0, 0, remaining, left->GetHeight()}, float(x), float(y), 2);
}
