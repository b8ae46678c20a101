// One item of the player's inventories drawn at its cell: the icon (greyed while a request on it is
// pending), a cooldown sweep chosen by what kind of item it is, the kind-162 mark and the count.
#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "Interface/IconMgr.h"
#include "Interface/UIMgr.h"
#include "Interface3/Inventory/ItemInventory.h"
#include "Interface3/MainInterface/InterfaceServices.h"
#include "Interface3/MainInterface/UICoolingTimeImage.h"
#include "Text/FontClass.h"
#include "app/state/NuvorSystem.h"
#include "app/state/ServerTime.h"
#include "item/ItemAttributes.h"
#include "item/ItemScript.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"

namespace {

constexpr int kLayer = 2;
constexpr int kCoolTimeAttribute = 23;  // milliseconds
constexpr uint32_t kBusyColour = 0xAA646464u;  // alpha 170, grey 100
// The longest sweep the overlay shows, in seconds.
constexpr double kLongestSweepSeconds = 500.0;

// Looked up again for each draw. It can be null, so each sweep method checks it before use.
CUICoolingTimeImage* Overlay() { return CUICoolingTimeImage::Find(); }

// Attribute 0 holds the item's kind. The pointer is not checked here, so callers must pass a real
// item.
int KindOf(const NuvorItem* item) { return item->GetAttribute(0); }

using SweepDraw = void (CItemInventory::*)(NuvorItem*, int, int);

// Which sweep an item shows: the first row that matches.
struct SweepRule {
    // A row with a category is tested on that alone, and a row with petKinds ignores its range, so
    // the -1 to -1 ranges are never compared with a kind.
    int category;  // -1: any
    int kindFirst, kindLast;  // -1: any
    bool petKinds;
    SweepDraw draw;
};

// The order matters where several rows fit: an item of category 43 whose kind is 112 gets the kind
// sweep of the first row, not the group sweep. A new row must stand before any wider row that
// would also match.
const SweepRule kSweepRules[] = {
    {43, -1, -1, false, &CItemInventory::DrawKindCooldown},
    {46, -1, -1, false, &CItemInventory::DrawSharedCooldown},
    {-1, 86, 86, false, &CItemInventory::DrawKindCooldown},
    {-1, -1, -1, true, &CItemInventory::DrawItemUseCooldown},
    {-1, 81, 81, false, &CItemInventory::DrawKindCooldown},
    {-1, 102, 102, false, &CItemInventory::DrawKindCooldown},
    {-1, 112, 112, false, &CItemInventory::DrawGroupCooldown},
    {-1, 114, 114, false, &CItemInventory::DrawKindCooldown},
    {-1, 130, 130, false, &CItemInventory::DrawKindCooldown},
    {-1, 262, 262, false, &CItemInventory::DrawServerKindCooldown},
    {-1, 267, 267, false, &CItemInventory::DrawServerKindCooldown},
    {-1, 209, 209, false, &CItemInventory::DrawCountdown},
};

bool Matches(const SweepRule& rule, const NuvorItem* item) {
    if (rule.category >= 0) return int(ItemCategory(item->GetId().type)) == rule.category;
    const int kind = KindOf(item);
    if (rule.petKinds) return NuvorItemSlotManager::IsPetKind(kind);
    return kind >= rule.kindFirst && kind <= rule.kindLast;
}

}  // namespace

// Draws in a fixed order: icon, sweep, mark, count. A missing icon or renderer skips only the
// icon; the later steps do their own checks.
void CItemInventory::DrawItemCell(NuvorItem* item, int x, int y) {
    if (!item) return;
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    NuvorMultiRender* render = NuvorMultiRender::GetInstance();
    if (gfx::Texture* icon = items ? items->GetItemIconTexture(item) : nullptr; icon && render) {
        // A pending item is drawn from its whole texture in the busy colour, an idle one from the
        // top left 32 x 32 pixels without a tint.
        if (item->inUse)
            render->DrawTextureRectColor(icon, {0, 0, int32_t(icon->Width()), int32_t(icon->Height())}, float(x),
                                         float(y), kLayer, kBusyColour, 0.0f, 1.0f);
        else
            render->DrawTextureRect(icon, {0, 0, 32, 32}, float(x), float(y), kLayer);
    }
    for (const SweepRule& rule : kSweepRules)
        if (Matches(rule, item)) {
            (this->*rule.draw)(item, x, y);
            // One sweep per item: without the break, a second matching row would draw its sweep
            // over the first.
            break;
        }
    DrawKind162Mark(item, x, y);
    DrawStackCount(item, x, y);
}

// Length and start are both kept per kind, so items of one kind sweep together. The clock
// difference is turned into milliseconds: a start at 100.0 and a clock at 102.5 give 2500, which
// with a length of 5000 draws a half-run sweep.
void CItemInventory::DrawKindCooldown(NuvorItem* item, int x, int y) {
    CUICoolingTimeImage* overlay = Overlay();
    NuvorItemSlotManager* slots = Slots();
    if (!overlay || !slots) return;
    const int kind = KindOf(item);
    const int length = int(slots->GetCoolDownTime(kind));
    const double elapsed = (FrameClockNow() - slots->GetCoolDownStart(kind)) * 1000.0;
    if (length > elapsed) overlay->DrawItemCooldown(float(length), float(elapsed), x, y);
}

// The start is one time shared by the items drawn this way, but the length is the item's own. 1200
// ms after the last use, an item of 3000 still sweeps while one of 1000 shows nothing.
void CItemInventory::DrawSharedCooldown(NuvorItem* item, int x, int y) {
    CUICoolingTimeImage* overlay = Overlay();
    NuvorItemSlotManager* slots = Slots();
    if (!overlay || !slots) return;
    const int length = item->GetAttribute(kCoolTimeAttribute);
    const double elapsed = (FrameClockNow() - slots->GetSharedLastUseTime()) * 1000.0;
    if (length > elapsed) overlay->DrawItemCooldown(float(length), float(elapsed), x, y);
}

// An item can belong to up to four cooldown groups, named by four script attributes; one sweep has
// to stand for them all.
void CItemInventory::DrawGroupCooldown(NuvorItem* item, int x, int y) {
    CUICoolingTimeImage* overlay = Overlay();
    NuvorItemSlotManager* slots = Slots();
    const CItemScript* script = item->GetScript();
    if (!overlay || !slots || !script) return;
    // The group with the longest time left.
    int bestLength = 0, bestElapsed = 0;
    for (int attribute : {81, 96, 97, 98}) {
        const int group = script->GetAttribute(attribute);
        if (group <= 0) continue;
        const int length = int(slots->GetGroupCooldown(group));
        const double elapsed = (FrameClockNow() - slots->GetGroupLastUseTime(group)) * 1000.0;
        // Compares time left, not length: 10000 with 9000 elapsed leaves 1000, 5000 with 1000
        // elapsed leaves 4000, so the second wins. Starting from 0 and 0, a group that has run out
        // is never chosen.
        if (length - elapsed > double(bestLength - bestElapsed)) {
            bestLength = length;
            bestElapsed = int(elapsed);
        }
    }
    if (bestLength > bestElapsed) overlay->DrawItemCooldown(float(bestLength), float(bestElapsed), x, y);
}

// The length belongs to the kind but the start to the single item, so two pets of one kind put
// away at different times show different sweeps.
void CItemInventory::DrawItemUseCooldown(NuvorItem* item, int x, int y) {
    CUICoolingTimeImage* overlay = Overlay();
    NuvorItemSlotManager* slots = Slots();
    if (!overlay || !slots) return;
    const int length = int(slots->GetCoolDownTime(KindOf(item)));
    const double elapsed = (FrameClockNow() - item->petPutAwayTime) * 1000.0;
    if (length > elapsed) overlay->DrawItemCooldown(float(length), float(elapsed), x, y);
}

// Turns seconds into the milliseconds the overlay takes and shrinks long cooldowns to 500 seconds,
// keeping the share already run: 1000 s with 250 s elapsed has ratio 2 and becomes 500000 and
// 125000, still a quarter. Returns false, leaving both outputs untouched, once the time has run
// out.
bool CItemInventory::ScaleLongSweep(double lengthSeconds, double elapsedSeconds, float& length, float& elapsed) {
    if (!(lengthSeconds > elapsedSeconds) || kLongestSweepSeconds <= 0.0) return false;
    const double ratio = lengthSeconds / kLongestSweepSeconds;
    if (ratio < 1.0) {
        length = float(lengthSeconds * 1000.0);
        elapsed = float(elapsedSeconds * 1000.0);
    } else {
        length = float(lengthSeconds / ratio * 1000.0);
        elapsed = float(elapsedSeconds / ratio * 1000.0);
    }
    return true;
}

void CItemInventory::DrawServerKindCooldown(NuvorItem* item, int x, int y) {
    CUICoolingTimeImage* overlay = Overlay();
    NuvorItemSlotManager* slots = Slots();
    if (!overlay || !slots) return;
    const int kind = KindOf(item);
    // Both on the server clock, in seconds.
    const int length = int(slots->GetCoolDownTime(kind));
    // Start and clock must come from the same source: the frame clock used by the other kind sweep
    // cannot be mixed in here.
    const double elapsed = double(g_ServerTime.Now()) - slots->GetCoolDownStart(kind);
    float drawLength = 0, drawElapsed = 0;
    if (ScaleLongSweep(length, elapsed, drawLength, drawElapsed)) overlay->DrawItemCooldown(drawLength, drawElapsed, x, y);
}

// Null when the item's helper is of another type or has no countdown; both countdown methods then
// draw nothing.
static EIHItemEtc* CountdownOf(NuvorItem* item) {
    auto* record = dynamic_cast<EIHItemEtc*>(item->GetHelper());
    return record && record->HasCountdown() ? record : nullptr;
}

void CItemInventory::DrawCountdown(NuvorItem* item, int x, int y) {
    DrawCountdownCooldown(item, x, y);
    DrawCountdownUses(item, x, y);
}

void CItemInventory::DrawCountdownCooldown(NuvorItem* item, int x, int y) {
    CUICoolingTimeImage* overlay = Overlay();
    const EIHItemEtc* record = CountdownOf(item);
    const int64_t now = g_ServerTime.Now();
    // With a clock of 0 the elapsed time would come out negative for a recorded use, and the sweep
    // would start from there.
    if (!overlay || !record || now == 0) return;
    const int64_t elapsed = now - int64_t(record->GetLastUseTime());
    if (elapsed >= (int64_t(1) << 32)) return;
    float drawLength = 0, drawElapsed = 0;
    if (ScaleLongSweep(double(record->GetReuseTime()), double(elapsed), drawLength, drawElapsed))
        overlay->DrawItemCooldown(drawLength, drawElapsed, x, y);
}

// Unlimited items and items with no uses left show no number.
void CItemInventory::DrawCountdownUses(NuvorItem* item, int x, int y) {
    const EIHItemEtc* record = CountdownOf(item);
    if (!record || record->IsUnlimited()) return;
    if (const int remaining = record->GetRemainingUses(); remaining > 0) DrawCellCount(remaining, x, y);
}

void CItemInventory::DrawKind162Mark(NuvorItem* item, int x, int y) {
    if (!item || KindOf(item) != 162) return;
    CIconMgr* icons = CIconMgr::GetInstance();
    NuvorMultiRender* render = NuvorMultiRender::GetInstance();
    gfx::Texture* mark = icons ? CUITextureMgr::TextureOfHandle(icons->GetOverlayImage(0)) : nullptr;
    if (!mark || !render) return;
    render->DrawTextureRectColor(mark, {0, 0, int32_t(mark->Width()), int32_t(mark->Height())}, float(x), float(y),
                                 kLayer, 0xFFFFFFFFu, 0.0f, 1.0f);
}

// A single item shows no number; counts start at 2.
void CItemInventory::DrawStackCount(NuvorItem* item, int x, int y) {
    const int count = item->GetAttribute(IAT_CUR_STACK);
    if (count >= 2) DrawCellCount(count, x, y);
}

// Shared by stack counts and remaining uses. The rectangle covers x + 2 to x + 30 and y + 20 to y
// + 30, the lower edge of a 32-pixel cell.
void CItemInventory::DrawCellCount(int count, int x, int y) {
    if (FontClass* fonts = FontClass::GetInstance())
        fonts->PutStringToRect(2, {x + 2, y + 20, x + 30, y + 30}, 7, 0xFFFFFFFFu, kLayer, "%d", count);
}
