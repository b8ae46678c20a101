/*
 * Shared drawing and lookup steps for event windows, working on control indexes that the caller
 * passes in. Nothing is stored here: each call looks its controls up again in the given window.
 * Missing controls are passed over, so a layout lacking some pictures still works. The reward rows
 * build on the text, icon and drawing steps, and take the hovered row as an argument, the kind of
 * row number the cursor search returns.
 */
#include "Interface3/MainInterface/EventWindowKit.h"

#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "Interface/UIBase.h"
#include "Interface/UIControlBase.h"
#include "Interface/UIControlTextBox.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"

namespace eventui {

void SetControlVisible(CUIBase& window, int index, bool visible) {
    if (CUIControlBase* control = window.GetControl(index)) control->SetVisible(visible);
}

void SetControlText(CUIBase& window, int index, const std::string& text) {
    if (auto* box = dynamic_cast<CUIControlTextBox*>(window.GetControl(index))) box->SetText(text);
}

// With value 37, row 1, tensFirst 10 and onesFirst 30, the images left visible are 10 + 6 + 3 = 19
// and 30 + 10 + 7 = 47.
void ShowDigits(CUIBase& window, int tensFirst, int onesFirst, int row, int value) {
    const bool shown = value > 0 && value <= kMaxShownNumber;
    for (int d = 0; d < 6; ++d) SetControlVisible(window, tensFirst + 6 * row + d, shown && d == value / 10);
    for (int d = 0; d < 10; ++d) SetControlVisible(window, onesFirst + 10 * row + d, shown && d == value % 10);
}

// Unlike ShowDigits, 0 is accepted and lights both zero images. When a number changes, hide the
// old value's pair before showing the new one, or both stay visible.
void SetDigitPair(CUIBase& window, int tensFirst, int onesFirst, int row, int value, bool visible) {
    if (value < 0 || value > kMaxShownNumber) return;
    SetControlVisible(window, tensFirst + 6 * row + value / 10, visible);
    SetControlVisible(window, onesFirst + 10 * row + value % 10, visible);
}

void DrawItemAt(CUIBase& window, int controlIndex, NuvorItem* item, bool hovered) {
    CUIControlBase* place = window.GetControl(controlIndex);
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    if (!item || !place || !items) return;
    // An item without an icon still gets its information box when hovered.
    if (gfx::Texture* icon = items->GetItemIconTexture(item))
        if (NuvorMultiRender* render = NuvorMultiRender::GetInstance())
            render->DrawTexture(icon, float(place->GetX()), float(place->GetY()), 2);
    if (hovered) items->ShowItemInfo(item, false, false, false, false, 0, 0);
}

void Cursor(int& x, int& y) { CUIControlBase::CursorPos(x, y); }

int PlaceUnderCursor(const CUIBase& window, int first, int count) {
    int cx = 0, cy = 0;
    Cursor(cx, cy);
    int under = -1;
    for (int r = 0; r < count; ++r) {
        CUIControlBase* place = window.GetControl(first + r);
        if (place && place->HitTest(cx, cy)) under = r;
    }
    return under;
}

// rewards must hold at least rows entries; a null entry clears its name and draws no icon.
void ShowRewardRows(CUIBase& window, int firstName, int firstIcon, int rows, NuvorItem* const* rewards, int hovered) {
    for (int i = 0; i < int(window.GetControlCount()); ++i) {
        const int nameRow = i - firstName;
        if (nameRow >= 0 && nameRow < rows) SetControlText(window, i, rewards[nameRow] ? rewards[nameRow]->GetName() : "");
        // The name is written before its control is drawn, so this frame already shows it. The
        // icon follows its own control, and so lies above that one and below controls drawn later.
        window.DrawControl(window.GetControl(i));
        const int iconRow = i - firstIcon;
        if (iconRow >= 0 && iconRow < rows) DrawItemAt(window, i, rewards[iconRow], iconRow == hovered);
    }
}

}  // namespace eventui
