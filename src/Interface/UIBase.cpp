/*
 * Holds a window's rectangle, places its content in it, passes mouse events to its controls and
 * draws images through the shared batcher. Positions flow one way: the window's origin is set by
 * an anchor, a rectangle or a rescale, and UpdateChildPositions then carries it to pieces, sprites
 * and controls. Changing the rectangle alone moves no content, so a mover has to call that step
 * afterwards. Mouse events are offered to the control list in order until one control takes them;
 * the image list gets none here. The window owns everything in its lists and deletes it in
 * ClearItems.
 */
#include "Interface/UIBase.h"

#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorDevice.h"
#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "Interface/InputDeviceClass.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIControlEditBox.h"
#include "Interface/UIControlImage.h"
#include "Interface/UIControlItemListBox.h"
#include "Interface/UIControlListBox.h"
#include "Interface/UIControlScrollBar.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIControlTree.h"
#include "Interface/UIEffectControl.h"
#include "Interface/UIMgr.h"
#include "app/GameClientManager.h"
#include "platform/FileSystem.h"
#include "platform/gfx/RenderDevice.h"
#include "utility/ClientRoot.h"

#include <algorithm>

CUIBase::CUIBase(int windowId) : m_id(windowId) {}

// The layout offsets stay zero here, so ApplyAnchor before a layout is loaded would ignore x and y
// and place the window from zero offsets.
CUIBase::CUIBase(int windowId, int x, int y, int width, int height)
    : m_id(windowId), m_x(x), m_y(y), m_width(width), m_height(height) {}

CUIBase::~CUIBase() { ClearItems(); }

int CUIBase::FindEditBoxId(const void* editWindow) {
    for (CUIControlBase* control : m_controls) {
        const int id = control->FindEditBoxId(editWindow);
        // A negative answer means the control has no such edit box, so the search goes on; zero is
        // a valid id.
        if (id >= 0) return id;
    }
    return -1;
}

void CUIBase::Activate() {
    m_active = true;
    for (CUIControlBase* control : m_controls) control->ResetState();
}

void CUIBase::SetRectAndAnchor(int x, int y, int width, int height, bool reanchor) {
    m_x = x;
    m_y = y;
    m_width = width;
    m_height = height;
    // The anchor is worked out from the layout offsets and the new size, so with reanchor the x
    // and y passed in are overwritten.
    if (reanchor) ApplyAnchor(m_anchorKind);
}

void CUIBase::SetRect(int x, int y, int width, int height) {
    m_x = x;
    m_y = y;
    m_width = width;
    m_height = height;
}

namespace {

// The first control of the list that takes the event; the cursor test is the caller's.
bool OfferToControls(const std::vector<CUIControlBase*>& controls, bool (CUIControlBase::*event)(),
                     CUIControlBase*& taker) {
    // List order is priority: once a control takes the event, later ones never see it. With no
    // taker, the caller's pointer is left as it was, so it should be set to null beforehand.
    for (CUIControlBase* control : controls)
        if ((control->*event)()) {
            taker = control;
            return true;
        }
    return false;
}

}  // namespace

// The answer says whether the cursor is in the window, not whether a control took the press. True
// with an untouched control means the press landed on the window's bare area.
bool CUIBase::GetControlOnLButtonDown(CUIControlBase*& control) {
    if (!IsMouseInRect()) return false;
    OfferToControls(m_controls, &CUIControlBase::OnLButtonDown, control);
    return true;
}

bool CUIBase::GetControlOnLButtonUp(CUIControlBase*& control) {
    if (!IsMouseInRect()) return false;
    OfferToControls(m_controls, &CUIControlBase::OnLButtonUp, control);
    return true;
}

bool CUIBase::GetControlOnLButtonDblClk(CUIControlBase*& control) {
    // This goes through the virtual OnLButtonDown instead of the plain rectangle test, so a
    // window's own press handling runs first and can refuse the double click.
    if (!OnLButtonDown()) return false;
    OfferToControls(m_controls, &CUIControlBase::OnLButtonDblClk, control);
    return true;
}

bool CUIBase::GetControlOnRButtonDown(CUIControlBase*& control) {
    if (!IsMouseInRect()) return false;
    OfferToControls(m_controls, &CUIControlBase::OnRButtonDown, control);
    return true;
}

bool CUIBase::GetControlOnRButtonUp(CUIControlBase*& control) {
    if (!IsMouseInRect()) return false;
    OfferToControls(m_controls, &CUIControlBase::OnRButtonUp, control);
    return true;
}

bool CUIBase::GetControlOnRButtonDblClk(CUIControlBase*& control) {
    if (!IsMouseInRect()) return false;
    OfferToControls(m_controls, &CUIControlBase::OnRButtonDblClk, control);
    return true;
}

bool CUIBase::IsMouseInRect() const {
    int x = 0, y = 0;
    CUIControlBase::CursorPos(x, y);
    return IsPointInside(x, y);
}

// The leading :: picks the free function; without it the method would call itself without end.
std::string CUIBase::ClientRoot() { return ::ClientRoot(); }

std::string CUIBase::LayoutPath(const char* file) {
    const std::string root = ClientRoot();
    const std::string name = file ? file : "";
    // A leading separator marks a path below the root, joined as it is. Any other name goes to the
    // interface folder, and a null or empty one gives that folder's path itself.
    if (!name.empty() && (name[0] == '\\' || name[0] == '/')) return root + name;
    return root + "\\bitmaps\\interface4\\UI\\" + name;
}

bool CUIBase::LoadLayoutKeepingRect(const char* file) {
    const int x = m_x, y = m_y, width = m_width, height = m_height;
    const bool loaded = LoadLayout(file);
    // The rectangle is put back even when the load failed. The controls must be placed after that,
    // since their positions derive from m_x and m_y.
    m_x = x;
    m_y = y;
    m_width = width;
    m_height = height;
    UpdateChildPositions();
    return loaded;
}

int CUIBase::GetScreenWidth() { return g_ScreenWidth; }
int CUIBase::GetScreenHeight() { return g_ScreenHeight; }

void CUIBase::ApplyAnchor(int kind) {
    m_anchorKind = kind;
    // Sizes and offsets come from layout files: the sums are taken wide and wrap.
    const int64_t W = GetScreenWidth(), H = GetScreenHeight();
    const int64_t w = m_width, h = m_height, ox = m_layoutX, oy = m_layoutY;
    int64_t x = 0, y = 0;
    // On a 1024 wide screen, a 200 wide window with offset 10 gets x = 512 + 10 - 100 = 422 for
    // kind 1 and 1024 - 10 - 200 = 814 for kind 2. Right and bottom offsets thus count inward from
    // the edge, and kind 4 centres without using the offsets.
    switch (kind) {
        case 1: x = W / 2 + ox - w / 2; y = oy; break;
        case 2: x = W - ox - w; y = oy; break;
        case 3: x = ox; y = H / 2 + oy - h / 2; break;
        case 4: x = W / 2 - w / 2; y = H / 2 - h / 2; break;
        case 5: x = W - ox - w; y = H / 2 + oy - h / 2; break;
        case 6: x = ox; y = H - oy - h; break;
        case 7: x = W / 2 + ox - w / 2; y = H - oy - h; break;
        case 8: x = W - ox - w; y = H - oy - h; break;
        default: x = ox; y = oy; break;
    }
    m_x = int(x);
    m_y = int(y);
}

void CUIBase::RescaleToScreen(int* outX, int* outY) {
    const int64_t W = GetScreenWidth(), H = GetScreenHeight();
    const int64_t PW = CUIMgr::GetRefWidth(), PH = CUIMgr::GetRefHeight();
    const int64_t w = m_width, h = m_height;
    // Scales the free space beside the window, not the raw position, so a window touching the far
    // edge still touches it afterwards. With a reference width of 1024, a width of 224 and x =
    // 400, a 1824 wide screen gives 400 * 1600 / 800 = 800. A window filling the reference size
    // has no free space and goes to 0, which also avoids dividing by zero.
    int64_t x = PW - w > 0 ? int64_t(m_x) * (W - w) / (PW - w) : 0;
    int64_t y = PH - h > 0 ? int64_t(m_y) * (H - h) / (PH - h) : 0;
    if (x + w > W) x = W - w;
    if (y + h > H) y = H - h;
    // Tested after the far edge, so a window larger than the screen keeps its top left corner
    // visible.
    if (x < 0) x = 0;
    if (y < 0) y = 0;
    m_x = int(x);
    m_y = int(y);
    if (outX) *outX = m_x;
    if (outY) *outY = m_y;
}

// Copies only placement, never controls or pieces, and moves no content. Null gives an empty
// rectangle with the centring anchor.
void CUIBase::CopyLayout(const CUIBase* other) {
    if (!other) {
        m_layoutX = m_layoutY = m_layoutWidth = m_layoutHeight = 0;
        m_x = m_y = m_width = m_height = 0;
        m_anchorKind = 4;
        return;
    }
    m_layoutX = other->m_layoutX;
    m_layoutY = other->m_layoutY;
    m_layoutWidth = other->m_layoutWidth;
    m_layoutHeight = other->m_layoutHeight;
    m_anchorKind = other->m_anchorKind;
    m_x = other->m_x;
    m_y = other->m_y;
    m_width = other->m_width;
    m_height = other->m_height;
}

void CUIBase::PlaceControl(CUIControlBase* control, CUIControlBase* parent) {
    if (!control) return;
    const int baseX = parent ? parent->GetX() : m_x;
    const int baseY = parent ? parent->GetY() : m_y;
    // The control is moved before the recursion because its children read their base from its new
    // position. Relayout comes last, when the whole subtree is in place.
    control->SetPosition(AddPosition(baseX, control->GetOffsetX()), AddPosition(baseY, control->GetOffsetY()));
    for (size_t i = 0; i < control->GetChildCount(); ++i) PlaceControl(control->GetChild(i), control);
    control->Relayout();
}

void CUIBase::UpdateChildPositions() {
    for (auto& list : m_pieces)
        for (UIPlacedPiece* piece : list) {
            piece->x = AddPosition(m_x, piece->offsetX);
            piece->y = AddPosition(m_y, piece->offsetY);
        }
    for (UIMovingPiece* sprite : m_sprites) sprite->MoveTo(AddPosition(m_x, sprite->offsetX), AddPosition(m_y, sprite->offsetY));
    for (CUIControlBase* control : m_images) PlaceControl(control, nullptr);
    for (CUIControlBase* control : m_controls) PlaceControl(control, nullptr);
}

// Pointers handed out earlier by the Find and Get methods dangle after this. Emptying each list
// keeps a later call, such as the destructor's, from deleting the same objects again.
void CUIBase::ClearItems() {
    for (auto& list : m_pieces) {
        for (UIPlacedPiece* piece : list) delete piece;
        list.clear();
    }
    for (UIMovingPiece* sprite : m_sprites) delete sprite;
    m_sprites.clear();
    for (CUIControlBase* control : m_images) delete control;
    m_images.clear();
    for (CUIControlBase* control : m_controls) delete control;
    m_controls.clear();
}

CUIControlBase* CUIBase::FindImageControlById(int id) const {
    for (CUIControlBase* control : m_images)
        if (control->GetId() == id) return control;
    return nullptr;
}

CUIControlBase* CUIBase::FindControlById(int id) const {
    // Only the top level of the list is searched, not the children of a control; of duplicate ids
    // the first wins.
    for (CUIControlBase* control : m_controls)
        if (control->GetId() == id) return control;
    return nullptr;
}

namespace {

// Whether the control's run-time class is the one its type code names.
bool HasClassOfType(CUIControlBase* control) {
    // A class derived from the named one passes too, and type codes not listed are accepted
    // unchecked.
    switch (control->GetType()) {
        case CUIControlBase::kButton: return dynamic_cast<CUIControlButton*>(control) != nullptr;
        case CUIControlBase::kImage: return dynamic_cast<CUIControlImage*>(control) != nullptr;
        case CUIControlBase::kScrollBar: return dynamic_cast<CUIControlScrollBar*>(control) != nullptr;
        case CUIControlBase::kListBox: return dynamic_cast<CUIControlListBox*>(control) != nullptr;
        case CUIControlBase::kComboBox: return dynamic_cast<CUIControlComboBox*>(control) != nullptr;
        case CUIControlBase::kCheckBox: return dynamic_cast<CUIControlCheckBox*>(control) != nullptr;
        case CUIControlBase::kEditBox: return dynamic_cast<CUIControlEditBox*>(control) != nullptr;
        case CUIControlBase::kTree: return dynamic_cast<CUIControlTree*>(control) != nullptr;
        case CUIControlBase::kSlider: return dynamic_cast<CUIControlSlider*>(control) != nullptr;
        case CUIControlBase::kTextBox: return dynamic_cast<CUIControlTextBox*>(control) != nullptr;
        case CUIControlBase::kEffect: return dynamic_cast<CUIEffectControl*>(control) != nullptr;
        default: return true;
    }
}

}  // namespace

void CUIBase::DrawRepeatedBar(gfx::Texture* texture, int tileWidth, int x, int y, int width, int height) {
    NuvorMultiRender* batcher = NuvorMultiRender::GetInstance();
    // A tile width below 1 would never shrink the remaining width, so the loop below would not
    // end.
    if (!texture || !batcher || tileWidth < 1) return;
    // The last piece always takes the cut path, even when it is a full tile: width 80 with tiles
    // of 40 draws one whole copy and one rectangle of 40. Only that last piece is limited to
    // height.
    while (width > tileWidth) {
        batcher->DrawTexture(texture, float(x), float(y), 2);
        x += tileWidth;
        width -= tileWidth;
    }
    if (width > 0) batcher->DrawTextureRect(texture, gfx::Rect{0, 0, width, height}, float(x), float(y), 2);
}

void CUIBase::DrawControl(CUIControlBase* control) {
    if (!control || control->GetType() == CUIControlBase::kBox) return;
    // A negative value means not checked yet. The cast runs once and its result is kept on the
    // control, so later frames skip it; a control whose class does not match is not drawn.
    if (control->KnownClassOfType() < 0) control->KeepClassOfType(HasClassOfType(control));
    if (control->KnownClassOfType() > 0) control->Show();
}

bool CUIBase::DrawImageById(int imageId, int x, int y) {
    if (imageId == 0) return false;
    gfx::Texture* texture = InterfaceImageTexture(imageId);
    NuvorMultiRender* batcher = NuvorMultiRender::GetInstance();
    if (!texture) return false;
    // True reports that the image has a texture, even if there is no batcher to draw it.
    if (batcher) batcher->DrawTexture(texture, float(x), float(y), 2);
    return true;
}

void DrawImageClipped(int x, int y, int width, int height, gfx::Texture* texture, int sourceX, int sourceY, float fade,
                      int flags, const UIClipRect* clip) {
    if (!texture) return;
    const int SW = g_pNuvorDevice ? g_pNuvorDevice->GetBackBufferWidth() : CUIBase::GetScreenWidth();
    const int SH = g_pNuvorDevice ? g_pNuvorDevice->GetBackBufferHeight() : CUIBase::GetScreenHeight();
    const int TW = int(texture->Width()), TH = int(texture->Height());
    if (width == -1) width = TW;
    if (height == -1) height = TH;
    // Centring uses the full texture size, not the width and height of the region drawn.
    if (flags & 1) x -= TW / 2;
    if (flags & 2) y -= TH / 2;
    if (x > SW || y > SH) return;
    // Cutting the left side must advance the source equally, or the picture would slide: x = -10
    // with width 50 becomes x = 0, width 40 and a source 10 further right.
    if (x < 0) {
        width += x;
        sourceX -= x;
        x = 0;
    }
    if (y < 0) {
        height += y;
        sourceY -= y;
        y = 0;
    }
    // Also trims a width of -1 to what remains beyond the source offset: a 64 wide texture read
    // from 16 gives 48.
    width = std::min({width, SW - x, TW - sourceX});
    height = std::min({height, SH - y, TH - sourceY});
    if (width <= 0 || height <= 0) return;
    if (clip) {
        if (x > clip->right || y > clip->bottom) return;
        if (x < clip->left) {
            sourceX += clip->left - x;
            width -= clip->left - x;
            x = clip->left;
        }
        if (y < clip->top) {
            sourceY += clip->top - y;
            height -= clip->top - y;
            y = clip->top;
        }
        width = std::min({width, clip->right - x, TW - sourceX});
        height = std::min({height, clip->bottom - y, TH - sourceY});
        if (width <= 0 || height <= 0) return;
    }
    NuvorMultiRender* batcher = NuvorMultiRender::GetInstance();
    if (!batcher) return;
    // Fade 0 is opaque (255), 0.5 gives 127 and 1 is fully transparent. The mask keeps an out of
    // range fade from spilling past the alpha byte.
    const uint32_t alpha = uint32_t(int((1.0f - fade) * 255.0f)) & 0xFFu;
    batcher->DrawTextureRectColor(texture, {sourceX, sourceY, sourceX + width, sourceY + height}, float(x), float(y), 2,
                                  alpha << 24 | 0x00FFFFFFu, 0, 1.0f);
}
