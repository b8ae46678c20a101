/*
 * Gives the honor pages null-checked access to the player, the reserved table, the chat and the
 * item cells. The functions keep no state of their own: the picked item, its index and the drag
 * anchor belong to the calling window and are passed by reference. What the cursor carries is held
 * by the mouse handler, which PickUpItem fills and DropBackOnCells empties. Most singletons are
 * tested at the point of use, and one that is absent skips its step.
 */
#include "Interface3/PvpDungeon/HonorKit.h"

#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "EntityObject/ClientPvPSystem.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/CursorManagerClass.h"
#include "EntityObject/MouseHandler.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIControlImage.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/Chat/ChatWindows.h"
#include "Guild/GuildDataManager.h"
#include "Network/WorldMessageKit.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Interface3/MainInterface/InterfaceServices.h"
#include "Text/FontClass.h"
#include "item/ItemAttributes.h"
#include "item/ItemScript.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "tables/ReservedDef.h"
#include "tables/TextMgr.h"
#include "Network/GuildRequests.h"

#include <cstdio>

namespace honor {

CClientPvPSystem* LocalPvP() { return g_pPlayerEntity ? g_pPlayerEntity->GetPvP() : nullptr; }

uint32_t LocalPlayerId() { return g_pPlayerEntity ? g_pPlayerEntity->GetId() : 0; }

int64_t LocalMoney() {
    const CharacterStatusRecord* status = g_pPlayerEntity ? g_pPlayerEntity->GetStatus() : nullptr;
    return status ? status->money : 0;
}

int Reserved(const char* key, const char* subKey) {
    CReservedDef* reserved = CReservedDef::GetInstance();
    if (!reserved) return -1;
    return reserved->GetInt(CReservedDef::GetKeyIndex(key), CReservedDef::GetSubKeyIndex(subKey));
}

int64_t Reserved64(const char* key, const char* subKey) {
    CReservedDef* reserved = CReservedDef::GetInstance();
    if (!reserved) return -1;
    return reserved->GetInt64(CReservedDef::GetKeyIndex(key), CReservedDef::GetSubKeyIndex(subKey));
}

const char* Text(int number) { return hud::GameText(number); }

void RequestGuildMark(int32_t guildId) {
    SendGuildMarkRequest(guildId);
    // The empty entry is added right after the request, so the guild is already noted before an
    // answer can fill in its mark.
    if (g_pGuildDataMgr) g_pGuildDataMgr->guildMarks.AddEmpty(guildId);
}

void Announce(int number) {
    const std::string text = Text(number);
    Post(text, 12);
    worldmsg::PushBannerLine(text);
}

void Post(const std::string& text, short type) {
    if (!text.empty()) hud::ChatLine(text, type);
}

// Goes straight to the chat windows, while Post goes through hud::ChatLine; both drop an empty
// text.
void PostText(const std::string& text, short type) {
    if (text.empty()) return;
    if (CChatWindows* chat = CChatWindows::GetInstance()) chat->AddMessageText(text.c_str(), type);
}

void PlaySound(const char* name) { hud::PlayUiSound(name); }

void SetText(CUIBase& window, int index, const std::string& text) {
    if (auto* box = dynamic_cast<CUIControlTextBox*>(window.GetControl(index))) box->SetText(text);
}

void SetTextColour(CUIBase& window, int index, uint32_t colour) {
    if (auto* box = dynamic_cast<CUIControlTextBox*>(window.GetControl(index))) box->SetColours(colour, colour, colour);
}

void ShowControl(CUIBase& window, int index, bool visible) {
    if (CUIControlBase* control = window.GetControl(index)) control->SetVisible(visible);
}

// Rounds up: 21 entries at 10 a page give 2 + 1 = 3 pages. No entries, or a page size of 0 or
// less, give 1, which also keeps the division from failing.
int PageCount(int entries, int per) {
    if (entries <= 0 || per <= 0) return 1;
    return entries / per + (entries % per != 0 ? 1 : 0);
}

void DrawGauge(const CUIControlBase* control, int width) {
    if (!control || width <= 0) return;
    const auto* image = dynamic_cast<const CUIControlImage*>(control);
    // A control that is not an image itself lends the image of its first child.
    const int imageId = image ? image->GetImageId() : control->GetChildImageId(0);
    // Without a piece width the control's whole width serves as the tile, so the tile is not 0 for
    // a control that has a width.
    const int tile = control->GetPieceWidth() > 0 ? control->GetPieceWidth() : control->GetWidth();
    CUIBase::DrawRepeatedBar(InterfaceImageTexture(imageId), tile, control->GetX(), control->GetY(), width,
                             control->GetHeight());
}

// The result says whether the item was free to be taken. It is true even if the mouse handler or
// the cursor is absent, and an item without an icon leaves the cursor's texture as it was.
bool PickUpItem(NuvorItem* item, int kind, int index) {
    if (!item) return false;
    const CItemScript* script = item->GetScript();
    // A pending request or a use state keeps the item where it is.
    if (!script || item->inUse || item->GetUseState() != 0) return false;
    PlaySound(script->dropSound.c_str());
    if (CMouseHandler* mouse = CMouseHandler::GetInstance()) {
        mouse->SetPickedObject(item, kind);
        mouse->SetSourceSlot(index);
    }
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    if (CursorManagerClass* cursor = CursorManagerClass::GetInstance(); cursor && items)
        if (const ResHandle icon = items->GetItemIconRef(item); !icon.IsNull()) cursor->SetCursorTexture(icon);
    return true;
}

static void TakeBackOnCells(CUIBase& window, int firstCell, int cellCount, NuvorItem* picked) {
    if (!window.IsMouseInRect()) return;
    for (int i = firstCell; i < firstCell + cellCount; ++i) {
        CUIControlBase* cell = window.GetControl(i);
        if (!cell || !cell->OnLButtonRelease()) continue;
        CMouseHandler* mouse = CMouseHandler::GetInstance();
        NuvorItem* carried = mouse && mouse->HasPickedObject() ? mouse->GetPickedItem() : nullptr;
        // What the mouse handler carries comes first; the item the page remembers is used when the
        // handler has none. With neither, the cell's release has no further effect.
        NuvorItem* back = carried ? carried : picked;
        if (!back) return;
        // The sound is chosen from the item before the mouse handler is cleared.
        NuvorItemManager::PlayItemSound(back->GetId().type);
        if (mouse) mouse->Clear();
        if (CursorManagerClass* cursor = CursorManagerClass::GetInstance()) cursor->SetCursorKind(1);
        Post(Text(2006033), 12);
        return;
    }
}

// The page's item and index are reset whether or not a cell took the release, so letting go
// outside the window also ends the pick. The item itself is not deleted.
void DropBackOnCells(CUIBase& window, int firstCell, int cellCount, NuvorItem*& picked, int& pickedIndex) {
    TakeBackOnCells(window, firstCell, cellCount, picked);
    picked = nullptr;
    pickedIndex = -1;
}

void DrawItemInCell(NuvorItem* item, const CUIControlBase* cell) {
    if (!item || !cell) return;
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    NuvorMultiRender* render = NuvorMultiRender::GetInstance();
    const int x = cell->GetX(), y = cell->GetY();
    if (gfx::Texture* icon = items ? items->GetItemIconTexture(item) : nullptr; icon && render)
        render->DrawTexture(icon, float(x), float(y), 2);
    // The count is drawn from 2 on, and also when the icon could not be drawn.
    if (const int stack = item->GetAttribute(IAT_CUR_STACK); stack > 1)
        if (FontClass* fonts = FontClass::GetInstance())
            fonts->PutStringToRect(2, {x + 2, y + 22, x + 32, y + 32}, 1, 0xFFFFFFFFu, 2, "%d", stack);
}

// An anchor of (0, 0) means that none is set, so the first call of a drag just stores the cursor
// and reports no move. With the window at x 100, the anchor at 300 and the cursor at 310, the next
// call gives 110. Letting go leaves the anchor as it is, so the owner must renew or zero it before
// the next drag, or the window jumps by the distance between the two.
bool DragStep(CUIBase& window, int& anchorX, int& anchorY, int& newX, int& newY, bool& moved) {
    moved = false;
    auto* title = dynamic_cast<CUIControlButton*>(window.GetControl(0));
    if (!title || !title->IsPressed()) return false;
    int cx = 0, cy = 0;
    CUIControlBase::CursorPos(cx, cy);
    if (anchorX != 0 || anchorY != 0) {
        newX = window.GetX() + cx - anchorX;
        newY = window.GetY() + cy - anchorY;
        SnapToScreenEdges(newX, newY, window.GetWidth(), window.GetHeight());
        moved = true;
    }
    anchorX = cx;
    anchorY = cy;
    return true;
}

}  // namespace honor
