/*
 * Runs the status window of every pet kind with one class, taking layout, control indices, food
 * kind and closing behaviour from a table row picked at construction. Hunger, life and cooldown
 * are each stored as milliseconds plus the clock time they were set, and what remains is worked
 * out on request, so value and stamp belong together. Food dropped on the slot is marked in use
 * and held in pendingFood until OnFoodResult settles it or it is released. Button clicks turn into
 * requests in OnLButtonUp, Show refreshes texts and gauge on each draw, and Update repeats a
 * hunger reminder every minute.
 */
#include "Interface3/PetParty/UIPetKindWindow.h"

#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "EntityObject/ItemPet.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/IconMgr.h"
#include "EntityObject/MouseHandler.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIControlImage.h"
#include "Interface/UIControlListBox.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Interface3/MiniMap/UIMiniMapBar.h"
#include "Interface3/PetParty/UIMiniPetStatus.h"
#include "Interface3/PetParty/UIPetMgr.h"
#include "Network/ItemPetMessages.h"
#include "app/state/NuvorSystem.h"
#include "item/ItemScript.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"
#include "tables/RegionMgr.h"

#include <cstdio>

namespace {

constexpr int kFeedTimeAttribute = 45;     // minutes a food keeps the pet fed
constexpr int kHungryTimeAttribute = 42;   // the pet item's hunger minutes; 0: never hungry
constexpr int kUseLevelAttribute = 27;
constexpr int kFeed1Attribute = 40, kFeed2Attribute = 41;
constexpr int kAnyPetFood = 72;
constexpr int kLootOptionsWindow = 279;
constexpr int kMiniMapWindow = 12;
constexpr uint32_t kPetIconTypeWord = 0x200000;

// The class table: layouts Pet_1.ui (14 controls: three command buttons at 6-8), Pet_2.ui (11),
// Pet_3.ui (12: loot options at 11) and 08_Pet.ui (13: skill 11, automatic use 12).
#define PET1 "Pet_1.ui", 14
// Each of these macros ties a layout file to its control count; the constructor refuses a layout
// whose count differs, so both must change together.
#define PET2 "Pet_2.ui", 11
#define PET3 "Pet_3.ui", 12
#define PET8 "08_Pet.ui", 13
// Five control indices of a row. Pet_1.ui has three command buttons at 6 to 8, which moves its
// indices up by three, from 6 to 10 to 9 to 13.
#define IDX1 9, 10, 11, 12, 13
#define IDX 6, 7, 8, 9, 10
// PetKindSpecOf indexes this table with the enum value, so the rows must stay in the order of
// PetKindClass.
const PetKindSpec kPetKindSpecs[kPetKindClassCount] = {
    {PetKindClass::Teleport, "CUIPetTeleport", "Interface3/UIPetTeleport", PET1, 0, 71, 1800000, IDX1,
     PetKindDeactivate::ReleaseFood, false, true},
    {PetKindClass::Speed, "CUIPetSpeed", "Interface3/UIPetSpeed", PET2, 0, 69, 1800000, IDX,
     PetKindDeactivate::ReleaseFood, false, false},
    {PetKindClass::Strength, "CUIPetStrength", "Interface3/UIPetStrength", PET2, 0, 70, 1800000, IDX,
     PetKindDeactivate::ReleaseFood, false, false},
    {PetKindClass::Loot, "CUIPetLoot", "Interface3/UIPetLoot", PET3, 81, 94, 1800000, IDX,
     PetKindDeactivate::CloseLootOptionsAndReleaseFood, false, false},
    {PetKindClass::Critical, "CUIPetCritical", "Interface3/UIPetCritical", PET2, 123, 125, 0, IDX,
     PetKindDeactivate::KeepFood, true, false},
    {PetKindClass::Damage, "CUIPetDamage", "Interface3/UIPetDamage", PET2, 124, 126, 0, IDX,
     PetKindDeactivate::KeepFood, true, false},
    {PetKindClass::Attack, "CUIPetAttack", "Interface3/UIPetAttack", PET2, 125, 127, 0, IDX,
     PetKindDeactivate::KeepFood, false, false},
    {PetKindClass::Healing, "CUIPetHealing", "Interface3/UIPetHealing", PET8, 172, 153, 1800000, IDX,
     PetKindDeactivate::ReleaseFood, false, true},
    {PetKindClass::Stat, "CUIPetStat", "Interface3/UIPetStat", PET2, 173, 154, 1800000, IDX,
     PetKindDeactivate::ReleaseFood, false, false},
    {PetKindClass::Dragon, "CUIPetDragon", "Interface3/UIPetDragon", PET1, 213, 156, 1800000, IDX1,
     PetKindDeactivate::ReleaseFood, true, true},
    {PetKindClass::Fairy, "CUIPetFairy", "Interface3/UIPetFairy", PET3, 213, 157, 1800000, IDX,
     PetKindDeactivate::CloseLootOptionsAndReleaseFood, true, false},
    {PetKindClass::Unicorn, "CUIPetUnicorn", "Interface3/UIPetUnicorn", PET8, 213, 194, 1800000, IDX,
     PetKindDeactivate::ReleaseFood, true, true},
    {PetKindClass::Lion, "CUIPetLion", "Interface3/UIPetLion", PET2, 213, 195, 1800000, IDX,
     PetKindDeactivate::ReleaseFood, true, false},
    {PetKindClass::Fox, "CUIPetFox", "Interface3/UIPetFox", PET2, 236, 196, 1800000, IDX,
     PetKindDeactivate::ReleaseFood, true, false},
};
#undef PET1
#undef PET2
#undef PET3
#undef PET8
#undef IDX1
#undef IDX

// Kept outside the window objects, so the reminder's turn and the blink phase survive a window
// being destroyed and are shared by windows of the same kind.
int16_t g_petReminderCounters[kPetKindClassCount] = {};
uint8_t g_petBlinkPhases[kPetKindClassCount] = {};

CPlayer* PetKindLocalPlayer() { return g_pPlayerEntity; }

const CItemScript* PetKindScript() {
    CPlayer* player = PetKindLocalPlayer();
    return player ? GetItemPetItem(player) : nullptr;
}

void PetKindChat(int text, short type) { hud::ChatLine(hud::GameText(text), type); }

}  // namespace

// A value outside the table, negative or too large, gives row 0, so the returned reference is
// valid for any input.
const PetKindSpec& PetKindSpecOf(PetKindClass kind) {
    const int i = int(kind);
    return kPetKindSpecs[i >= 0 && i < kPetKindClassCount ? i : 0];
}

// Several numbers share a class: 15 to 19 map to Critical, Fairy, Strength, Attack and Damage,
// which 5, 11, 2, 7 and 6 already give. A class therefore cannot be turned back into a number.
// Entry 0 only fills the array; 0 and anything above 19 give Count.
PetKindClass PetKindClassOfPetNumber(int petNumber) {
    static constexpr PetKindClass kByNumber[20] = {
        PetKindClass::Count,    PetKindClass::Speed,   PetKindClass::Strength, PetKindClass::Teleport,
        PetKindClass::Loot,     PetKindClass::Critical, PetKindClass::Damage,  PetKindClass::Attack,
        PetKindClass::Healing,  PetKindClass::Stat,    PetKindClass::Dragon,   PetKindClass::Fairy,
        PetKindClass::Unicorn,  PetKindClass::Lion,    PetKindClass::Fox,      PetKindClass::Critical,
        PetKindClass::Fairy,    PetKindClass::Strength, PetKindClass::Attack,  PetKindClass::Damage};
    return petNumber >= 1 && petNumber <= 19 ? kByNumber[petNumber] : PetKindClass::Count;
}

// Elapsed time counts only from one full second on. With 5000 stored, 0.5 s later it is still
// 5000, after 1.5 s it is 3500, and after 6 s the negative result becomes 0. A clock reading
// before the stamp returns the stored value.
int PetCountdownRemaining(int storedMs, double stampSeconds, double nowSeconds) {
    // A nanosecond of slack: a whole second read off the clock may come out a rounding short.
    const double since = nowSeconds - stampSeconds;
    int remaining = storedMs;
    if (since >= 1.0 - 1e-9) remaining = int(double(storedMs) - since * 1000.0);
    return remaining < 1 ? 0 : remaining;
}

double PetClockNow() { return GetPerformanceTime(); }

// Hours do not wrap and the rest of a second is dropped: 3725999 ms is 3725 s and reads "01 : 02 :
// 05".
std::string PetHoursText(int ms) {
    const int seconds = ms / 1000;
    char text[48];
    std::snprintf(text, sizeof text, "%02d : %02d : %02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
    return text;
}

// Going through PetKindSpecOf keeps an out-of-range kind inside the array; it then shares the
// counter of row 0.
int16_t& CUIPetKindWindow::ReminderCounter(PetKindClass kind) {
    return g_petReminderCounters[int(PetKindSpecOf(kind).kind)];
}

uint8_t& CUIPetKindWindow::BlinkPhase(PetKindClass kind) { return g_petBlinkPhases[int(PetKindSpecOf(kind).kind)]; }

CUIPetKindWindow::CUIPetKindWindow(CUIPetMgr* owner_, PetKindClass kind)
    : CUIBase(kWindowId), owner(owner_), m_spec(&PetKindSpecOf(kind)) {
    // The value is in milliseconds, so a row with 1800000 starts with 30 minutes and a row with 0
    // starts hungry.
    hungerTime = m_spec->startHunger;
    SetParent(owner_);
    LoadLayout(m_spec->layout);
    // The row's indices only fit a layout with the expected count; otherwise the window stays
    // closed for good and the setup below is skipped.
    if (GetControlCount() != m_spec->controls) {
        SetOpenable(false);
        return;
    }
    UpdateChildPositions();
    if (CUIControlBase* templ = GetControl(m_spec->iconTemplate))
        if (CUITextureMgr* textures = CUITextureMgr::GetInstance()) {
            // The second and third child images change places: iconImages[1] takes child 2 and
            // iconImages[2] takes child 1. Minimize passes them to the icon in this stored order.
            const size_t order[3] = {0, 2, 1};
            for (int i = 0; i < 3; ++i) iconImages[i] = textures->GetImageRef(templ->GetChildImageId(order[i]));
        }
    // The automatic use starts unchecked, whatever the layout says; the summon answer turns it on.
    if (kind == PetKindClass::Healing || kind == PetKindClass::Unicorn)
        if (auto* box = dynamic_cast<CUIControlCheckBox*>(GetControl(12))) box->SetCheck(false);
}

CUIControlListBox* CUIPetKindWindow::ListBox() const {
    return dynamic_cast<CUIControlListBox*>(GetControl(m_spec->listBox));
}

// ---------------------------------------------------------------- timers

int CUIPetKindWindow::RemainingHunger() const { return PetCountdownRemaining(hungerTime, hungerStamp, PetClockNow()); }

int CUIPetKindWindow::RemainingLife() const {
    // The life time runs only once the pet is hungry.
    if (hungerTime >= 1) return lifeTime < 1 ? 0 : lifeTime;
    return PetCountdownRemaining(lifeTime, lifeStamp, PetClockNow());
}

int CUIPetKindWindow::RemainingCooldown() const {
    return PetCountdownRemaining(cooldownTime, cooldownStamp, PetClockNow());
}

// The stamp must be renewed with the value: 60000 stored against a stamp 20 s old would read as
// 40000 at once.
void CUIPetKindWindow::SetHungerTime(int ms) {
    hungerTime = ms;
    hungerStamp = PetClockNow();
}

void CUIPetKindWindow::SetLifeTime(int ms) {
    lifeTime = ms;
    lifeStamp = PetClockNow();
}

void CUIPetKindWindow::SetActionCooldown(int ms) {
    cooldownTime = ms;
    cooldownStamp = PetClockNow();
}

// Restarts both countdowns from their stored values. Without a fresh lifeStamp, the time that
// passed while the life countdown stood still would be taken off in one step when it starts.
void CUIPetKindWindow::ResetTimeStamps() { lifeStamp = hungerStamp = PetClockNow(); }

// Runs the stored cooldown again from its full length.
void CUIPetKindWindow::ResetCooldownStamp() { cooldownStamp = PetClockNow(); }

// ---------------------------------------------------------------- hunger alarm

void CUIPetKindWindow::SetPetButtonFlag(uint8_t flag) const {
    CUIMgr* ui = owner ? owner->GetManager() : nullptr;
    if (auto* bar = ui ? dynamic_cast<CUIMiniMapBarBase*>(ui->FindWindowById(CUIMiniMapBarBase::kWindowId)) : nullptr)
        bar->SetPetLocked(flag != 0);
}

// The icon is found by the manager's window id, since one icon stands for the whole group of kind
// windows.
void CUIPetKindWindow::SetIconBlink(bool on) const {
    if (CIconMgr* icons = CIconMgr::GetInstance()) icons->SetBlinkByKey(CUIPetMgr::kWindowId, on);
}

void CUIPetKindWindow::StartHungerAlarm() {
    const CItemScript* script = PetKindScript();
    // A pet whose script gives no hunger minutes never raises the alarm. If the script cannot be
    // found, the alarm still starts.
    if (script && script->GetAttribute(kHungryTimeAttribute) <= 0) {
        hungerAlarm = 0;
        alarmTime = 0.0;
        return;
    }
    hungerAlarm = 1;
    // Counting from now puts the first reminder a minute after the alarm starts, not right at the
    // start.
    alarmTime = PetClockNow();
    // Content 117 decides where the alarm shows: on the mini map bar's pet button, or as a
    // blinking icon. StopHungerAlarm makes the same choice with the opposite value.
    if (hud::ContentOn(117)) SetPetButtonFlag(0);
    else SetIconBlink(true);
}

void CUIPetKindWindow::StopHungerAlarm() {
    hungerAlarm = 0;
    alarmTime = 0.0;
    if (hud::ContentOn(117)) SetPetButtonFlag(1);
    else SetIconBlink(false);
}

void CUIPetKindWindow::Update(float) {
    if (!hungerAlarm) return;
    const double now = PetClockNow();
    if (now - alarmTime < 60.0) return;
    // The stamp moves on before the pet is looked up, so a missing pet costs this turn and the
    // next try comes 60 s later.
    alarmTime = now;
    CPlayer* player = PetKindLocalPlayer();
    if (!player || !HasItemPet(player)) return;
    player->itemPet->emoteFlag = 1;
    int16_t& counter = ReminderCounter(Kind());
    // Wrapping before use keeps the counter at 0 to 2 when the text is chosen; it rests at 3 after
    // the third text until the next reminder.
    if (counter >= 3) counter = 0;
    // Texts 5058 to 5060 in turn.
    PetKindChat(5058 + counter, 12);
    ++counter;
}

void CUIPetKindWindow::OnPetRemoved() {
    // The alarm stops first, while the icon it may have set blinking still exists.
    StopHungerAlarm();
    if (CIconMgr* icons = CIconMgr::GetInstance()) icons->RemoveIconByKey(CUIPetMgr::kWindowId);
    if (CUIMgr* ui = owner ? owner->GetManager() : nullptr) ui->CloseWindow(CUIPetMgr::kWindowId);
}

// ---------------------------------------------------------------- food

void CUIPetKindWindow::ReleasePendingFood() {
    if (!pendingFood) return;
    // The mark goes before the pointer is dropped; otherwise the item would stay in use with
    // nothing left here to clear it.
    pendingFood->inUse = false;
    pendingFood = nullptr;
}

// Food kind 72 suits every pet; any other food must match the kind named in this window's row.
bool CUIPetKindWindow::IsPetFood(const NuvorItem* food) const {
    if (!food) return false;
    const int kind = food->GetAttribute(IAT_ITEM_TYPE);
    return kind == kAnyPetFood || kind == m_spec->foodKind;
}

// Refusals for the player's state or a pet that is not hungry also return the food to use and ask
// for the pet's data again, so the window catches up if its stored values were stale.
void CUIPetKindWindow::RequestFeed() {
    CPlayer* player = PetKindLocalPlayer();
    // Only the upper 16 bits of the state count: 0x80001 and 0x80000 both give 8.
    if (player && (player->GetState() >> 16) == 8) {
        PetKindChat(9503, 6);
        ReleasePendingFood();
        RequestItemPetInfo();
        return;
    }
    // This is the stored value, not the remaining time, so a countdown that has run out on screen
    // still refuses food until SetHungerTime stores 0 or less.
    if (hungerTime > 0) {
        PetKindChat(5020, 6);
        ReleasePendingFood();
        RequestItemPetInfo();
        return;
    }
    if (!pendingFood) {
        PetKindChat(5052, 6);
        return;
    }
    // Becomes the gauge's full scale: a food of 30 minutes gives 1800000 ms. The food stays
    // pending after the request, because OnFoodResult needs it to match the answer.
    hungerMax = float(pendingFood->GetAttribute(kFeedTimeAttribute) * 60000);
    RequestItemPetFeed(*pendingFood);
}

void CUIPetKindWindow::OnFoodResult(uint32_t word0, uint32_t word1) {
    StopHungerAlarm();
    if (!pendingFood) return;
    // The slot is emptied and the mark cleared before the answer is examined, so no return below
    // leaves the food locked.
    NuvorItem* food = pendingFood;
    pendingFood = nullptr;
    food->inUse = false;
    // The serial starts one byte into the answer and spans both words. With word0 0x33221100 and
    // word1 0x05AABB44 it is 0x00332211 | 0x44000000 = 0x44332211, and the top byte of word1
    // leaves a stack of 5.
    const uint32_t serial = (word0 >> 8) | (word1 << 24);
    // An answer for another item changes nothing in the bags and gives no message.
    if (serial != food->GetId().id) return;
    const int stack = int(word1 >> 24);
    // The answer carries the amount left, not the amount eaten, so 0 means the item is used up and
    // leaves its slot.
    if (stack > 0) {
        food->SetCurStack(stack, "PetFood Eat Result");
    } else {
        CPlayer* player = PetKindLocalPlayer();
        if (NuvorItemSlotManager* slots = player ? player->GetItemSlotManager() : nullptr)
            slots->DeleteSlotItem(food, __LINE__, m_spec->module, "PetFood Eat Result");
    }
    PetKindChat(5061, 6);
}

// ---------------------------------------------------------------- window

void CUIPetKindWindow::Deactivate() {
    // Only the Loot and Fairy rows use this mode, and the loot options close with them.
    if (m_spec->deactivate == PetKindDeactivate::CloseLootOptionsAndReleaseFood) {
        CUIMgr* ui = owner ? owner->GetManager() : nullptr;
        if (ui && ui->FindWindowById(kLootOptionsWindow)) ui->CloseWindow(kLootOptionsWindow);
    }
    m_active = false;
    // The Critical, Damage and Attack rows keep their food marked and pending when the window
    // closes.
    if (m_spec->deactivate != PetKindDeactivate::KeepFood) ReleasePendingFood();
}

void CUIPetKindWindow::SetPosition(int x, int y) {
    m_x = x;
    m_y = y;
    UpdateChildPositions();
    if (!m_spec->relayoutList) return;
    // The rectangle is read after UpdateChildPositions has moved the list, so the list is laid out
    // again at its new place and not at the old one.
    if (CUIControlListBox* list = ListBox())
        list->SetListRect(list->GetX(), list->GetY(), list->GetWidth(), list->GetHeight());
}

bool CUIPetKindWindow::OnMouseWheel(int delta) {
    CUIControlListBox* list = ListBox();
    return list ? list->OnMouseWheel(delta) : false;
}

// The drag moves every kind window through the manager.
bool CUIPetKindWindow::OnMouseMove() { return DragGroupByTitle(grabX, grabY, owner); }

// Closes the pet window group and leaves one way back to it: the mini map bar's button with
// content 117, an icon that already exists, or a new icon.
void CUIPetKindWindow::Minimize() {
    CUIMgr* ui = owner ? owner->GetManager() : nullptr;
    if (hud::ContentOn(117)) {
        SetPetButtonFlag(0);
        if (ui) ui->CloseWindow(CUIPetMgr::kWindowId);
    } else if (CIconMgr* icons = CIconMgr::GetInstance(); icons && icons->HasIconWithKey(CUIPetMgr::kWindowId)) {
        if (ui) ui->CloseWindow(CUIPetMgr::kWindowId);
    } else {
        int x = 0, y = 32;
        if (CUIBase* map = ui ? ui->FindWindowById(kMiniMapWindow) : nullptr) {
            // Puts the icon under the mini map, flush with its right edge: a 200 by 200 map at
            // (1100, 0) gives x = 1100 + 200 - 32 = 1268 and y = 200 + 32 = 232. Without a map it
            // goes to (0, 32).
            x = map->GetX() + map->GetWidth() - 32;
            y = map->GetY() + map->GetHeight() + 32;
        }
        auto* icon = new CUIIcon(icons, x, y, 32, 32, kPetIconTypeWord, CUIPetMgr::kWindowId, owner);
        icon->SetImages(iconImages[0], iconImages[1], iconImages[2]);
        if (ui) ui->CloseWindow(CUIPetMgr::kWindowId);
        if (icons) {
            // From here the icon manager holds the icon; only the branch without a manager deletes
            // it.
            icons->AddIcon(icon);
            // An alarm that began before the icon existed had nothing to set blinking, so the
            // blink is turned on now.
            if (hungerAlarm) icons->SetBlinkByKey(CUIPetMgr::kWindowId, true);
        } else {
            delete icon;
        }
    }
    // Reached on every path and for every kind, so minimising also lets go of food that a KeepFood
    // row would hold through Deactivate.
    ReleasePendingFood();
}

// The base has no further controls. A version that sets the flag ends the loop in OnLButtonUp at
// once; the return value is not used there.
bool CUIPetKindWindow::OnExtraControl(int, bool&) { return false; }

// Returns false in every case, and a handled click does not end the loop unless an extra control
// asks for it.
bool CUIPetKindWindow::OnLButtonUp() {
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    for (size_t i = 0; i < m_controls.size(); ++i) {
        CUIControlBase* control = m_controls[i];
        const int index = int(i);
        if (control->OnLButtonUp()) {
            bool stop = false;
            if (index == kMinimise) {
                hud::PlayUiSound("click.wav");
                Minimize();
            } else if (index == kFoodSlot) {
                hud::PlayUiSound("click.wav");
                ReleasePendingFood();
            } else if (index == kPutAway) {
                hud::PlayUiSound("click.wav");
                RequestItemPetDismiss();
            } else if (index == m_spec->feedButton) {
                hud::PlayUiSound("click.wav");
                RequestFeed();
            } else {
                OnExtraControl(index, stop);
            }
            if (stop) return false;
        }
        if (control->OnLButtonRelease()) {
            NuvorItem* item = mouse ? mouse->GetPickedItem() : nullptr;
            // With nothing on the cursor there can be no drop, so the remaining controls are
            // skipped. An item released over a control other than the food slot stays on the
            // cursor.
            if (!item) return false;
            if (index != kFoodSlot) continue;
            if (!IsPetFood(item)) {
                PetKindChat(5027, 6);
            } else if (pendingFood) {
                PetKindChat(5026, 6);
            } else {
                // The item is marked in use before the cursor lets go of it, so it is never free
                // while this window holds it. An occupied slot refuses new food instead of
                // swapping it.
                pendingFood = item;
                item->inUse = true;
                mouse->Clear();
            }
        }
    }
    return false;
}

std::string CUIPetKindWindow::CountdownText() const {
    auto* box = dynamic_cast<CUIControlTextBox*>(GetControl(kCountdown));
    return box ? box->GetText() : std::string();
}

void CUIPetKindWindow::DrawGauge(int remaining) {
    auto* gauge = dynamic_cast<CUIControlImage*>(GetControl(kHungerGauge));
    if (!gauge) return;
    // Raising the maximum keeps the fraction at 1 or below, so the bar cannot outgrow its frame.
    // With a maximum of 1800000, 900000 left fills 60 of 120 pixels; a maximum of 0 draws nothing
    // and avoids a division by zero.
    if (float(remaining) > hungerMax) hungerMax = float(remaining);
    const int width = hungerMax > 0.0f ? int(float(remaining) / hungerMax * float(gauge->GetWidth())) : 0;
    if (width > 0)
        DrawRepeatedBar(InterfaceImageTexture(gauge->GetImageId()), gauge->GetWidth(), gauge->GetX(), gauge->GetY(),
                        width, gauge->GetHeight());
}

void CUIPetKindWindow::DrawPetState() {
    CPlayer* player = PetKindLocalPlayer();
    const CItemScript* script = player ? GetItemPetItem(player) : nullptr;
    // Without a summoned pet nothing is updated, and the boxes keep their last texts.
    if (!script) return;
    if (pendingFood)
        if (NuvorItemManager* items = NuvorItemManager::GetInstance())
            if (NuvorMultiRender* render = NuvorMultiRender::GetInstance())
                if (gfx::Texture* icon = CUITextureMgr::TextureOfHandle(items->GetItemIconRef(pendingFood)))
                    if (CUIControlBase* slot = GetControl(kFoodSlot))
                        render->DrawTexture(icon, float(slot->GetX()), float(slot->GetY()), 2);
    if (auto* name = dynamic_cast<CUIControlTextBox*>(GetControl(m_spec->nameText))) name->SetText(script->name);
    if (auto* exp = dynamic_cast<CUIControlTextBox*>(GetControl(m_spec->expText));
        exp && script->GetAttribute(kUseLevelAttribute) < 2) {
        // The target depends on the level and is scaled by 1000: at level 1 with a feed attribute
        // of 5 the text ends in "/ 5000". Levels other than 1 and 2 show 0.
        feedExpTarget = level == 1 ? script->GetAttribute(kFeed1Attribute) * 1000
                        : level == 2 ? script->GetAttribute(kFeed2Attribute) * 1000 : 0;
        char text[64];
        std::snprintf(text, sizeof text, "%d / %d", feedExp, feedExpTarget);
        exp->SetText(text);
    }
    auto* countdown = dynamic_cast<CUIControlTextBox*>(GetControl(kCountdown));
    if (script->GetAttribute(kHungryTimeAttribute) > 0 && countdown) {
        const int remaining = RemainingHunger();
        DrawGauge(remaining);
        const int seconds = remaining / 1000 % 60;
        char text[48];
        // Minutes are not wrapped into hours: 3725000 ms reads "62 : 05".
        std::snprintf(text, sizeof text, "%02d : %02d", remaining / 60000, seconds);
        countdown->SetText(text);
        // The text blinks whenever the seconds show 00, so for a moment at each full minute and
        // for as long as the countdown stands at zero. The colour changes on every fifth draw,
        // which ties the speed to the frame rate.
        if (seconds > 0) {
            blinkCount = 0;
            countdown->SetColours(kWhite, kWhite, kWhite);
        } else if (++blinkCount >= 5) {
            blinkCount = 0;
            uint8_t& phase = BlinkPhase(Kind());
            // The colour is taken from the old phase before it flips, so from phase 0 the first
            // change shows white and the next one green.
            const uint32_t colour = phase ? kGreen : kWhite;
            phase = phase ? 0 : 1;
            countdown->SetColours(colour, colour, colour);
        }
    } else {
        // A pet that never gets hungry has a full gauge, drawn here because Show leaves that
        // control out.
        if (countdown) countdown->SetText("100%");
        if (auto* gauge = dynamic_cast<CUIControlImage*>(GetControl(kHungerGauge))) DrawControl(gauge);
    }
    BuildAbilityList();
}

void CUIPetKindWindow::Show() {
    for (CUIControlBase* image : m_images) DrawControl(image);
    // Comes between the background images and the controls: the gauge lands on top of the
    // background, and the texts are set before their boxes are drawn.
    DrawPetState();
    // The gauge is skipped because its full width would cover the partial bar, and the icon
    // template because it only supplies images for the minimised icon.
    for (size_t i = 0; i < m_controls.size(); ++i)
        if (int(i) != kHungerGauge && int(i) != m_spec->iconTemplate) DrawControl(m_controls[i]);
}

// ---------------------------------------------------------------- actions

void CUIPetKindWindow::UsePetActionA() {
    CPlayer* player = PetKindLocalPlayer();
    if (player && player->commandLock[0] < player->commandLock[1]) {
        PetKindChat(2115, 6);
        return;
    }
    RequestPetCarrierMove();
}

namespace {
// A missing player or region manager counts as being outside the area.
bool PetKindInWarArea() {
    CPlayer* player = PetKindLocalPlayer();
    CRegionMgr* regions = CRegionMgr::GetInstance();
    return player && regions && regions->IsInOccupationWarArea(player->position);
}
}  // namespace

void CUIPetKindWindow::UsePetActionB() {
    if (PetKindInWarArea()) PetKindChat(2408, 6);
    RequestPetCarrierCancel();
}

void CUIPetKindWindow::UsePetActionC() {
    if (PetKindInWarArea()) PetKindChat(2408, 6);
    RequestPetCarrierReady();
}

// The cooldown is tested before the affect, so its message wins when both apply. Sending the
// request does not start a cooldown; that happens when SetActionCooldown is called.
void CUIPetKindWindow::UsePetSkill() {
    if (RemainingCooldown() > 0) {
        PetKindChat(1609, 12);
        return;
    }
    CPlayer* player = PetKindLocalPlayer();
    if (player && player->GetSkillSlots().HasAffect(4131)) {
        PetKindChat(5820, 12);
        return;
    }
    RequestPetHeal();
}

void CUIPetKindWindow::ToggleAutoUse() {
    // The flag flips even if the layout has no check box, and it is already changed when the
    // request goes out.
    autoUse = autoUse ? 0 : 1;
    if (auto* box = dynamic_cast<CUIControlCheckBox*>(GetControl(12))) box->SetCheck(autoUse != 0);
    RequestPetAutoHeal();
}

// Sets the state without sending a request, unlike ToggleAutoUse. The cast decides whether the
// window has automatic use: control 12 also exists in Pet_1.ui, and if it is not a check box,
// autoUse stays as it was.
void CUIPetKindWindow::SetAutoUse() {
    auto* box = dynamic_cast<CUIControlCheckBox*>(GetControl(12));
    if (!box) return;
    box->SetCheck(true);
    autoUse = 1;
}
