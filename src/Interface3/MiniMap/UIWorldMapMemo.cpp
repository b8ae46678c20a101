/*
 * Edits one memo of the world map: the constructor puts a text input over the layout's edit box,
 * and released buttons are handed to the manager, which deletes, closes or saves. Text goes in
 * through SetMemoText and ClearMemoText and comes out through GetMemoText. The input exists only
 * after a complete setup, so these methods and Deactivate test m_input first.
 */
#include "Interface3/MiniMap/UIWorldMapMemo.h"

#include "EngineLib/Src/render/NuvorException.h"
#include "Interface/EditControl.h"
#include "Interface/EditTextInput.h"
#include "Interface/UIControlEditBox.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Interface3/MiniMap/WorldMapManager.h"
#include "Text/FontClass.h"
#include "platform/EditWindow.h"

#include <cstring>

namespace {
constexpr int kMemoInputFont = 2;
}

CUIWorldMapMemo::CUIWorldMapMemo(CWorldMapManager* manager) : CUIBase(kWindowId), m_manager(manager) {
    m_active = false;
    LoadLayout(kLayout);
    // With another control count the Control indices could name the wrong controls, so setup stops
    // and m_input stays null.
    if (GetControlCount() != size_t(kControlCount)) {
        NuvorException(10, LayoutPath(kLayout), "no function info", "Interface3\\UIWorldMapMemo", 54);
        return;
    }
    UpdateChildPositions();
    auto* box = dynamic_cast<CUIControlEditBox*>(GetControl(kTextEdit));
    if (!box) return;
    box->SetEditStyle(box->GetEditStyle() | plat::ES_MULTILINE);
    // The input takes the box's current rectangle, so the children must have been placed before
    // this.
    m_input = box->CreateInput(kMemoInputFont, box->GetX(), box->GetY(), box->GetWidth(), box->GetHeight(), kMaxTextLength);
    if (m_input) m_input->SetOwner(this);
}

void CUIWorldMapMemo::SetMemoText(const char* text) {
    if (m_input && text && *text) m_input->SetText(text);
}

void CUIWorldMapMemo::ClearMemoText() {
    if (m_input) m_input->ClearText();
}

bool CUIWorldMapMemo::GetMemoText(std::string& out) const {
    out.clear();
    if (!m_input) return false;
    char buffer[1024];
    std::memset(buffer, 0, sizeof buffer);
    m_input->GetText(buffer);
    // The last byte is forced to zero so that the copy below ends inside the buffer.
    buffer[sizeof buffer - 1] = '\0';
    out = buffer;
    FontClass* fonts = FontClass::GetInstance();
    return fonts && fonts->FilterCurseWords(out);
}

bool CUIWorldMapMemo::OnLButtonDown() {
    for (CUIControlBase* control : m_controls)
        if (control->OnLButtonDown()) return true;
    return false;
}

bool CUIWorldMapMemo::OnLButtonUp() {
    int index = -1;
    for (size_t i = 0; i < m_controls.size(); ++i)
        if (m_controls[i]->OnLButtonUp()) {
            index = int(i);
            break;
        }
    if (index < 0) return false;
    // A release on the text is used up silently; with 2 and everything from 4 up gone, the last
    // else below can only mean the save button, 3.
    if (index == kTextEdit || index >= kControlCount) return true;
    hud::PlayUiSound("click.wav");
    if (!m_manager) return true;
    if (index == kDeleteButton) m_manager->RequestDeleteMemo();
    else if (index == kCloseButton) m_manager->CloseMemoWindow();
    else m_manager->SubmitMemo();
    return true;
}

void CUIWorldMapMemo::Show() {
    for (CUIControlBase* image : m_images) DrawControl(image);
    for (CUIControlBase* control : m_controls) DrawControl(control);
}

void CUIWorldMapMemo::Activate() { m_active = true; }

void CUIWorldMapMemo::Deactivate() {
    CUIBase::Deactivate();
    // EndAllInputs is not limited to this input, so it runs only while this one has the focus;
    // otherwise closing the memo would stop typing elsewhere.
    if (!m_input || !m_input->HasFocus()) return;
    if (EditTextInputPoolClass* pool = EditTextInputPoolClass::GetInstance()) pool->EndAllInputs();
}

void CUIWorldMapMemo::SetRect(int x, int y, int width, int height) {
    CUIBase::SetRect(x, y, width, height);
    UpdateChildPositions();
}
