/*
 * Gives the crafting windows small helpers that keep no state of their own and read the global
 * singletons: the item and script managers for icons and names, the renderer for pictures, the
 * player entity for slots and levels. A missing manager, player, picture or text box makes them
 * draw nothing or answer an empty value, so callers need no checks of their own. For a request,
 * AwaitAnswer marks the item slots pending once it has gone out, and ConsumeIdleItems takes the
 * spent items out of the local bags.
 */
#include "Interface3/Composition/CraftWindowKit.h"

#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/UIBase.h"
#include "Interface/UIControlImage.h"
#include "Interface/UIControlTextBox.h"
#include "item/ItemScript.h"
#include "item/ItemScriptManager.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"
#include "platform/Clock.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

namespace craft {

gfx::Texture* IconOfType(uint32_t type) {
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    return items ? items->GetIconTextureByType(type) : nullptr;
}

std::string NameOfType(uint32_t type) {
    CItemScriptManager* scripts = GetItemScriptManager();
    const CItemScript* script = scripts ? scripts->Find(int(type)) : nullptr;
    return script ? script->displayName : std::string();
}

// Pairs picture and button by the same offset: with firstTab 10 and firstChosen 20, k = 1 joins
// picture 21 to button 11. Pairs whose picture is hidden are skipped, so only the chosen tab's
// caption is drawn.
void DrawChosenTabCaption(CUIBase& window, int firstTab, int firstChosen, int count) {
    for (int k = 0; k < count; ++k) {
        CUIControlBase* chosen = window.GetControl(firstChosen + k);
        CUIControlBase* tab = window.GetControl(firstTab + k);
        if (!chosen || !tab || !chosen->IsVisible() || tab->GetChildCount() == 0) continue;
        CUIControlBase* caption = tab->GetChild(tab->GetChildCount() - 1);
        if (caption->GetType() != CUIControlBase::kTextBox) continue;
        // Hidden with its button: shown for this drawing only.
        caption->SetPosition(chosen->GetX(), chosen->GetY());
        caption->SetVisible(true);
        window.DrawControl(caption);
        // Hidden again and moved back to the button, so the caption is in its usual state when the
        // button next shows it.
        caption->SetVisible(false);
        caption->SetPosition(tab->GetX(), tab->GetY());
    }
}

void DrawIconAt(gfx::Texture* icon, const CUIControlBase* control) {
    NuvorMultiRender* render = NuvorMultiRender::GetInstance();
    if (!icon || !control || !render) return;
    render->DrawTexture(icon, float(control->GetX()), float(control->GetY()), 2);
}

void DrawIconAt(gfx::Texture* icon, const CUIControlBase* control, uint32_t colour) {
    NuvorMultiRender* render = NuvorMultiRender::GetInstance();
    if (!icon || !control || !render) return;
    // The source covers the whole texture, so the result differs from the plain overload in its
    // colour alone.
    const gfx::Rect source{0, 0, int(icon->Width()), int(icon->Height())};
    render->DrawTextureRectColor(icon, source, float(control->GetX()), float(control->GetY()), 2, colour, 0.0f, 1.0f);
}

void DrawImagePart(const CUIControlBase* image, int width, uint32_t colour) {
    if (image) DrawImagePartAt(image, image->GetX(), image->GetY(), width, colour);
}

// Takes only the picture and its height from the control; the place comes from the caller. The
// width is in pixels of the picture, so a 200-pixel bar at 40 percent is passed as 80. Callers
// keep it within the picture's own width.
void DrawImagePartAt(const CUIControlBase* image, int x, int y, int width, uint32_t colour) {
    const auto* picture = dynamic_cast<const CUIControlImage*>(image);
    NuvorMultiRender* render = NuvorMultiRender::GetInstance();
    gfx::Texture* texture = picture ? InterfaceImageTexture(picture->GetImageId()) : nullptr;
    if (!texture || !render || width <= 0) return;
    const gfx::Rect source{0, 0, width, picture->GetHeight()};
    render->DrawTextureRectColor(texture, source, float(x), float(y), 2, colour, 0.0f, 1.0f);
}

void SetBoxText(CUIBase& window, int index, const std::string& text, uint32_t colour) {
    auto* box = dynamic_cast<CUIControlTextBox*>(window.GetControl(index));
    if (!box) return;
    // Colour 0 stands for "leave the colours alone", and one value fills all three colour slots of
    // the box.
    if (colour != 0) box->SetColours(colour, colour, colour);
    if (box->GetText() != text) box->SetText(text);
}

// An empty answer means either an empty box or no text box at that index; the two can't be told
// apart.
std::string BoxText(const CUIBase& window, int index) {
    auto* box = dynamic_cast<CUIControlTextBox*>(window.GetControl(index));
    return box ? box->GetText() : std::string();
}

// The loop goes on after a control takes the press, so several may react to one click. The drag
// offset is cursor minus window: a cursor at 350 over a window at 300 keeps 50. The default
// watched of -1 matches no index.
bool PressEveryControl(const CUIBase& window, int titleBar, int& dragX, int& dragY, int watched) {
    bool watchedTook = false;
    for (size_t i = 0; i < window.GetControlCount(); ++i) {
        if (!window.GetControl(int(i))->OnLButtonDown()) continue;
        if (int(i) == titleBar) {
            int x = 0, y = 0;
            CUIControlBase::CursorPos(x, y);
            dragX = x - window.GetX();
            dragY = y - window.GetY();
        } else if (int(i) == watched) {
            watchedTook = true;
        }
    }
    return watchedTook;
}

std::string Format(const char* format, ...) {
    // Text longer than 1023 characters is cut at the end of the buffer.
    char line[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    return line;
}

CPlayer* LocalPlayer() { return g_pPlayerEntity; }

NuvorItemSlotManager* LocalSlots() {
    CPlayer* player = g_pPlayerEntity;
    return player ? player->GetItemSlotManager() : nullptr;
}

void AwaitAnswer(NuvorItemSlotManager& slots, uint32_t opcode, int interaction) {
    slots.request.requestPending = 1;
    slots.request.opcode = opcode;
    // A negative interaction leaves the present state as it is; it does not reset it to 0.
    if (interaction >= 0) slots.SetInteractionState(interaction);
}

int ProductionType() {
    CPlayer* player = g_pPlayerEntity;
    return player ? int(player->secondGatheringKind) : 0;
}

int CraftLevel() {
    CPlayer* player = g_pPlayerEntity;
    return player ? player->craftLevel : 0;
}

// Reads least significant byte first, one byte at a time, so the address needs no alignment: 27 14
// 00 00 (hex) gives 0x1427. Four bytes must be readable.
uint32_t GetU32(const uint8_t* at) {
    return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
}

// With count 7 and stacks of 3 and 10, the first is deleted, 4 remain to take, the second is set
// to 6 and the answer is 0. Without a player the whole count comes back.
int ConsumeIdleItems(uint32_t type, int count, const char* tag) {
    NuvorItemSlotManager* slots = LocalSlots();
    while (slots && count > 0) {
        NuvorItem* item = slots->FindIdleItemByType(type);
        if (!item) break;
        const int stack = item->GetAttribute(9);
        // Strictly bigger: an equal stack goes to the deletion below, so no item is left with a
        // stack of 0.
        if (stack > count) {
            item->SetCurStack(stack - count, tag);
            return 0;
        }
        slots->DeleteSlotItem(item, __LINE__, __FILE__, tag);
        // A stack of 0 or less still leaves the list, so the loop ends.
        count -= std::max(stack, 0);
    }
    // A negative count skips the loop and is answered as 0.
    return std::max(count, 0);
}

uint32_t NowMs() { return plat::TickCount(); }

}  // namespace craft
