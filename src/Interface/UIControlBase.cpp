/*
 * Keeps the tree that controls form: each control owns its children and extra values, places the
 * children at offsets from its own corner and hands its flags down to them. A move stores the
 * parent's position before the children are placed from it. One static pointer names the control
 * whose tool tip is showing, and hiding or destroying that control clears it. Cursor and click
 * state are read from the input singletons at the moment of asking.
 */
#include "Interface/UIControlBase.h"

#include "Interface/InputDeviceClass.h"
#include "EntityObject/MouseHandler.h"
#include "Interface/UIControlImage.h"
#include "Interface3/MainInterface/InterfaceServices.h"

CUIControlBase::CUIControlBase(int16_t type) : m_type(type) {}

CUIControlBase::CUIControlBase(const CUIControlBase& t)
    : m_id(t.m_id),
      m_type(t.m_type),
      m_x(t.m_x),
      m_y(t.m_y),
      m_width(t.m_width),
      m_height(t.m_height),
      m_offsetX(t.m_offsetX),
      m_offsetY(t.m_offsetY),
      m_pieceWidth(t.m_pieceWidth),
      m_pieceHeight(t.m_pieceHeight) {}

CUIControlBase::~CUIControlBase() {
    // The static pointer must not outlive the control it names, so it is cleared before the
    // children go.
    if (s_toolTipOwner == this) {
        s_toolTipOwner = nullptr;
        HideSharedToolTip();
    }
    for (auto& [name, value] : m_extra) delete value;
    m_extra.clear();
    for (CUIControlBase* child : m_children) delete child;
    m_children.clear();
}

bool CUIControlBase::HitTest(int x, int y) const {
    // The far edges are summed in 64 bits, so x = 2147483600 with width 100 ends at 2147483700
    // instead of wrapping. A zero width or height contains no point.
    return x >= m_x && x < int64_t(m_x) + m_width && y >= m_y && y < int64_t(m_y) + m_height;
}

void CUIControlBase::SetRect(int x, int y, int width, int height) {
    m_width = width;
    m_height = height;
    m_x = x;
    m_y = y;
    PlaceChildren();
}

void CUIControlBase::PlaceChildren() {
    // The base SetPosition only stores the point; deeper levels follow where the child's class
    // overrides it to place its own children.
    for (CUIControlBase* child : m_children) child->SetPosition(AddPosition(m_x, child->m_offsetX), AddPosition(m_y, child->m_offsetY));
}

bool CUIControlBase::Holds(const CUIControlBase* control) const {
    if (control == this) return true;
    for (const CUIControlBase* child : m_children)
        if (child->Holds(control)) return true;
    return false;
}

void CUIControlBase::SetVisible(bool visible) {
    // A button hidden under the cursor (a row's Give up once given up) leaves no tip behind.
    if (!visible && s_toolTipOwner == this) {
        s_toolTipOwner = nullptr;
        HideSharedToolTip();
    }
    m_visible = visible;
    // Children lose any state of their own: showing a parent also shows a child that was hidden
    // separately.
    for (CUIControlBase* child : m_children) child->SetVisible(visible);
}

void CUIControlBase::SetEnabled(bool enabled) {
    m_enabled = enabled;
    for (CUIControlBase* child : m_children) child->SetEnabled(enabled);
}

void CUIControlBase::AddChild(CUIControlBase* child) {
    // Null is dropped here, which lets the loops over m_children dereference without a test.
    if (child) m_children.push_back(child);
}

int CUIControlBase::FindEditBoxId(const void* editWindow) const {
    if (m_type == kEditBox && m_editWindow && m_editWindow == editWindow) return m_id;
    for (const CUIControlBase* child : m_children) {
        const int id = child->FindEditBoxId(editWindow);
        if (id >= 0) return id;
    }
    return -1;
}

void CUIControlBase::CursorPos(int& x, int& y) {
    const InputDeviceClass* input = InputDeviceClass::GetInstance();
    x = input ? input->m_MouseX : 0;
    y = input ? input->m_MouseY : 0;
}

bool CUIControlBase::InterfaceTookClick() {
    const CMouseHandler* mouse = CMouseHandler::GetInstance();
    return mouse && mouse->interfaceTookClick != 0;
}

bool CUIControlBase::IsMouseOver() const {
    int x = 0, y = 0;
    CursorPos(x, y);
    // The qualified call skips overrides of HitTest, so only the control's own rectangle counts.
    return m_enabled && CUIControlBase::HitTest(x, y);
}

int CUIControlBase::GetChildImageId(size_t index) const {
    const CUIControlBase* child = GetChild(index);
    if (!child || child->m_type != kImage) return 0;
    const auto* image = dynamic_cast<const CUIControlImage*>(child);
    return image ? image->GetImageId() : 0;
}

void CUIControlBase::ShowSecondChild() {
    if (CUIControlBase* child = GetChild(1)) child->Show();
}

bool CUIControlBase::SetExtraData(const std::string& name, KavelUIHelper::CExtraData* value) {
    // emplace leaves an existing entry alone; on false the caller still owns the value.
    return m_extra.emplace(name, value).second;
}

KavelUIHelper::CExtraData* CUIControlBase::GetExtraData(const std::string& name) const {
    auto it = m_extra.find(name);
    return it == m_extra.end() ? nullptr : it->second;
}
