/*
 * Turns a pet number or window kind into an entry of one window table and lets the chosen window
 * act for the whole pet window. The constructor fills the table, SelectPetWindow picks m_current,
 * and the input, update and drawing calls go on to it. Pet answers arrive through OnModelChanged,
 * which copies values from the shared pet board into the kind window and the mini status. Feeding
 * runs the other way: FeedPet checks the pet and the food and sends a request, and the outcome
 * comes back later as a model change.
 */
#include "Interface3/PetParty/UIPetMgr.h"

#include "EntityObject/ItemPet.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/UIMgr.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Interface3/PetParty/UIMiniPetStatus.h"
#include "Interface3/PetParty/UIPetKinds.h"
#include "Network/ItemPetMessages.h"
#include "app/base/BugReport.h"
#include "item/ItemAttributes.h"
#include "item/NuvorItem.h"

#include <cstdio>

namespace {

// Read from the food item in minutes; FeedPet multiplies it by 60000 because the hunger maximum is
// kept in milliseconds.
constexpr int kFoodFeedMinutesAttribute = 45;
// Content switches of the table entries (0: always; entry 9 is the mini pet status; 15-17 spare).
constexpr int kEntrySwitches[CUIPetMgr::kEntries] = {0, 0, 0, 81, 123, 124, 125, 172, 173, 195,
                                                     213, 213, 213, 213, 236, -1, -1, -1};
// The entry of each pet window kind 0..18.
constexpr int kEntryOfKind[19] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 4, 11, 2, 6, 5, 12, 13, 14};
// The entry of each pet number 1..25 (index 0 unused); 20-25 lead to the spare entries.
constexpr int kEntryOfPet[26] = {-1, 1, 2, 0, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 4, 11, 2, 6, 5,
                                 15, 16, 16, 16, 16, 17};
// The class of each owned entry.
constexpr PetKindClass kEntryClass[15] = {
    PetKindClass::Teleport, PetKindClass::Speed, PetKindClass::Strength, PetKindClass::Loot,
    PetKindClass::Critical, PetKindClass::Damage, PetKindClass::Attack, PetKindClass::Healing,
    PetKindClass::Stat, PetKindClass::Count, PetKindClass::Dragon, PetKindClass::Fairy,
    PetKindClass::Unicorn, PetKindClass::Lion, PetKindClass::Fox};

// A switch of -1 counts as off, so spare entries and entry numbers outside the table never pass; 0
// passes without asking for any content.
bool PetMgrSwitchOn(int entry) {
    const int content = CUIPetMgr::EntrySwitch(entry);
    return content == 0 || (content > 0 && hud::ContentOn(content));
}

}  // namespace

int CUIPetMgr::EntrySwitch(int entry) { return entry >= 0 && entry < kEntries ? kEntrySwitches[entry] : -1; }

// Several kinds can share a window: kinds 4 and 11 both lead to entry 4.
int CUIPetMgr::EntryOfKind(int kind) { return kind >= 0 && kind <= 18 ? kEntryOfKind[kind] : -1; }

int CUIPetMgr::EntryOfPetNumber(int petNumber) { return petNumber >= 1 && petNumber <= 25 ? kEntryOfPet[petNumber] : -1; }

// For pets 1-19 this table and kEntryOfPet must lead to the same entry, because a summon prepares
// the window found by number but selects the one found by kind. Pet 12, for example, has kind 16,
// which leads to entry 12, and kEntryOfPet[12] is 12 too. Numbers 20-25 have no window kind and
// give -1.
int CUIPetMgr::PetWindowKind(int petNumber) {
    static constexpr int kKinds[] = {-1, 1, 2, 0, 3, 4, 5, 6, 7, 8, 9, 10, 16, 17, 18, 11, 12, 13, 14, 15};
    return petNumber >= 1 && petNumber <= 19 ? kKinds[petNumber] : -1;
}

CUIPetMgr* CUIPetMgr::Find() {
    CUIMgr* ui = CUIMgr::GetInstance();
    return ui ? dynamic_cast<CUIPetMgr*>(ui->FindWindowById(kWindowId)) : nullptr;
}

CUIPetMgr::CUIPetMgr(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    // A pet window made anew knows no summoned pet.
    itempet::GetPetBoard().summonedItem = nullptr;
    // Stops at 15 because kEntryClass has no class for the spare entries; their slots stay null.
    // Entry 9 is skipped, so its class in the table is only a filler.
    for (int entry = 0; entry < 15; ++entry) {
        if (entry == kMiniStatusEntry || !PetMgrSwitchOn(entry)) continue;
        m_windows[entry] = CreatePetKindWindow(kEntryClass[entry], this);
    }
    // Borrowed from the window manager, not created here. The lookup happens only once, so the
    // mini status has to be registered with the manager before this constructor runs.
    if (hud::ContentOn(195) && m_manager) m_windows[kMiniStatusEntry] = m_manager->FindWindowById(CUIMiniPetStatus::kWindowId);
    // Entry 0 has switch 0, so the loop above does not skip it and its layout can serve for the
    // outer window.
    CopyLayout(m_windows[0]);
}

CUIPetMgr::~CUIPetMgr() {
    for (int entry = 0; entry < kEntries; ++entry) {
        // The mini status belongs to the window manager; deleting it here would free it twice.
        // Empty slots are null, which delete accepts.
        if (entry != kMiniStatusEntry) delete m_windows[entry];
        m_windows[entry] = nullptr;
    }
}

CUIPetKindWindow* CUIPetMgr::KindWindow(int entry) const {
    // An entry of -1 is fine here: GetEntry answers null for it and the cast keeps null, so
    // callers can pass a lookup result on unchecked.
    return entry == kMiniStatusEntry ? nullptr : dynamic_cast<CUIPetKindWindow*>(GetEntry(entry));
}

CUIPetKindWindow* CUIPetMgr::KindWindowOfPet(int petNumber) const { return KindWindow(EntryOfPetNumber(petNumber)); }

CUIPetKindWindow* CUIPetMgr::CurrentKindWindow() const { return dynamic_cast<CUIPetKindWindow*>(m_current); }

CUIMiniPetStatus* CUIPetMgr::MiniStatus() const { return dynamic_cast<CUIMiniPetStatus*>(m_windows[kMiniStatusEntry]); }

// ---------------------------------------------------------------- forwarding

bool CUIPetMgr::OnLButtonDown() { return m_current ? m_current->OnLButtonDown() : false; }
bool CUIPetMgr::OnLButtonUp() { return m_current ? m_current->OnLButtonUp() : false; }
// The inner window's answer is dropped and false returned, unlike in the button and wheel
// forwarders.
bool CUIPetMgr::OnMouseMove() {
    if (m_current) m_current->OnMouseMove();
    return false;
}
bool CUIPetMgr::OnMouseWheel(int delta) { return m_current ? m_current->OnMouseWheel(delta) : false; }
void CUIPetMgr::Update(float seconds) {
    if (m_current) m_current->Update(seconds);
}
void CUIPetMgr::Show() {
    if (m_current) m_current->Show();
}
void CUIPetMgr::Deactivate() {
    if (m_current) m_current->Deactivate();
}
bool CUIPetMgr::HitTest() { return m_current ? m_current->HitTest() : false; }

// The outer window takes its rectangle from entry 0, rescales it, then moves the kind windows to
// the resulting place, so they stay together.
void CUIPetMgr::OnResolutionChanged() {
    if (m_windows[0]) {
        m_x = m_windows[0]->GetX();
        m_y = m_windows[0]->GetY();
        m_width = m_windows[0]->GetWidth();
        m_height = m_windows[0]->GetHeight();
    }
    RescaleToScreen();
    SetPosition(m_x, m_y);
}

void CUIPetMgr::ResetPosition() { ResetToLayout(); }

void CUIPetMgr::SetPosition(int x, int y) {
    // Moves the hidden kind windows as well as the current one, so another pet's window opens at
    // the same place.
    for (int entry = 0; entry < 15; ++entry) {
        if (entry == kMiniStatusEntry || !m_windows[entry]) continue;
        // Entries 0-2 have switch 0 and need no test.
        if (entry > 2 && !PetMgrSwitchOn(entry)) continue;
        m_windows[entry]->SetPosition(x, y);
    }
}

// ---------------------------------------------------------------- selection and opening

void CUIPetMgr::SelectPetWindow(int16_t kind) {
    if (m_current) {
        // Reset before the old window is deactivated, so anything reached from its Deactivate sees
        // no selected kind.
        currentKind = -1;
        m_current->Deactivate();
    }
    currentKind = kind;
    const int entry = EntryOfKind(kind);
    // The negative test has to come first, as it guards the index into m_windows.
    if (entry < 0 || !PetMgrSwitchOn(entry) || !m_windows[entry]) return;
    m_current = m_windows[entry];
}

void CUIPetMgr::Activate() {
    if (m_current) {
        const int x = m_current->GetX(), y = m_current->GetY();
        const int w = m_current->GetWidth(), h = m_current->GetHeight();
        int sx = x, sy = y;
        // Works on copies, so that a changed value shows that the window was out of place while x
        // and y keep the old position for the report.
        SnapToScreenEdges(sx, sy, w, h);
        if (sx != x || sy != y) {
            int index = -1;
            // Only entries 0-8 are searched; a window of a later entry, such as 11, is reported
            // with index -1.
            for (int entry = 0; entry <= 8; ++entry)
                if (m_windows[entry] == m_current) index = entry;
            char text[160];
            std::snprintf(text, sizeof text, "UI Position(%d,%d) : Size(%d,%d) : ArrayPointer(%d)", x, y, w, h, index);
            m_lastReport = text;
            SendBugReport(0, "Pet UI Error Check!", text);
            SetPosition(sx, sy);
        }
        m_current->Activate();
    }
    m_active = true;
    if (hud::ContentOn(195) && m_manager && !m_manager->IsWindowOpen(CUIMiniPetStatus::kWindowId))
        m_manager->OpenWindow(CUIMiniPetStatus::kWindowId, 0);
}

// ---------------------------------------------------------------- feeding and services

bool CUIPetMgr::IsFeedReady() const {
    // Without a mini status the answer is false, since the alarm is read from there and not from
    // the kind window.
    const CUIMiniPetStatus* mini = MiniStatus();
    return mini && mini->hungerAlarm;
}

void CUIPetMgr::SetHungerMax(int milliseconds) {
    // Reaches every kind window, not just the current one. KindWindow gives null for entry 9, so
    // the mini status is set separately below.
    for (int entry = 0; entry < kEntries; ++entry) {
        if (auto* kind = KindWindow(entry)) kind->hungerMax = float(milliseconds);
    }
    if (CUIMiniPetStatus* mini = MiniStatus()) mini->hungerMax = float(milliseconds);
}

bool CUIPetMgr::FeedPet(NuvorItem* food) {
    CUIMiniPetStatus* mini = MiniStatus();
    CPlayer* player = g_pPlayerEntity;
    // Only the upper 16 bits of the state are compared: 0x00080003 would match, 0x00000008 would
    // not. This refusal and the next also ask the server for fresh pet info.
    if (player && (player->GetState() >> 16) == 8) {
        hud::ChatLine(hud::GameText(9503), 6);
        RequestItemPetInfo();
        return false;
    }
    // Feeding is refused while any hunger time is left. Both this test and the one above come
    // before the null test, so their messages appear even without food.
    if (mini && mini->hungerTime > 0) {
        hud::ChatLine(hud::GameText(5020), 6);
        RequestItemPetInfo();
        return false;
    }
    if (!food) return false;
    if (!CanPetEat(food)) {
        hud::ChatLine(hud::GameText(5027), 6);
        return false;
    }
    // Set before the request leaves, so the food is already known when the answer arrives. A food
    // value of 30 makes the maximum 30 * 60000 = 1800000 ms.
    if (mini) mini->foodItem = food;
    SetHungerMax(food->GetAttribute(kFoodFeedMinutesAttribute) * 60000);
    return RequestItemPetFeed(*food);
}

bool CUIPetMgr::CanPetEat(NuvorItem* food) {
    CUIPetMgr* pets = Find();
    if (!pets || !food || !pets->CurrentPetItem()) return false;
    const int number = GetItemPetIndex(pets->CurrentPetItem()->GetAttribute(IAT_ITEM_TYPE));
    // Numbers 20-25 pass this range test but lead to spare entries, which hold no window, so the
    // null test below refuses them.
    if (number < 1 || number > 25) return false;
    const int entry = EntryOfPetNumber(number);
    CUIPetKindWindow* window = pets->KindWindow(entry);
    if (!window) return false;
    if (entry == 13) return CUIPetLion::IsPetFood(food);
    return window->IsPetFood(food);
}

// Not a silent query: when it answers true it has already written the chat line, so callers need
// not explain the refusal.
bool CUIPetMgr::IsPetActionBlocked() {
    CPlayer* player = g_pPlayerEntity;
    if (!player || !player->GetSkillSlots().HasAffect(4131)) return false;
    hud::ChatLine(hud::GameText(1105), 6);
    return true;
}

void CUIPetMgr::DumpPetWindow() {
    char text[160];
    if (m_current)
        std::snprintf(text, sizeof text, "PetWin: m_curwinptr %p, m_pos.x %d, m_pos.y %d", static_cast<void*>(m_current),
                      m_current->GetX(), m_current->GetY());
    else
        std::snprintf(text, sizeof text, "PetWin: m_curwinptr (none)");
    hud::ChatLine(text, 6);
}

void CUIPetMgr::OnModelChanged(int change) {
    const itempet::PetBoard& board = itempet::GetPetBoard();
    // Looked up by the board's pet number, not through m_current, so the right window is updated
    // even before it is selected. Either pointer may be null.
    CUIPetKindWindow* kind = KindWindowOfPet(board.number);
    CUIMiniPetStatus* mini = MiniStatus();
    switch (change) {
        case itempet::kPetSummoned: {
            // Fresh stamps, the list flag and list of the three classes that have one, automatic
            // use of the healers; then the kind is selected and shown.
            const int number = board.number;
            NuvorItem* item = board.summonedItem;
            if (kind && item) {
                kind->ResetTimeStamps();
                // Pets 3 and 10 use entries 0 and 10, the teleport and dragon windows.
                if (number == 3 || number == 10) kind->ResetCooldownStamp();
                const PetKindClass cls = kind->Kind();
                if (cls == PetKindClass::Critical || cls == PetKindClass::Damage) {
                    // The flag is set before InitAbilityList in both branches, so the list is
                    // built with the new pet's value in place.
                    kind->listFlag = item->GetAttribute(27) == 1 ? 1 : 0;
                    kind->InitAbilityList();
                } else if (cls == PetKindClass::Stat) {
                    kind->listFlag = hud::ContentOn(201) && item->GetAttribute(0) == 150 ? 1 : 0;
                    kind->InitAbilityList();
                }
                // Pets 8 and 12 lead to the healing and unicorn windows.
                if (number == 8 || number == 12) kind->SetAutoUse();
            }
            // Selection must precede the toggle, because Activate and the forwarders work on
            // m_current.
            SelectPetWindow(int16_t(PetWindowKind(number)));
            if (m_manager) m_manager->ToggleWindow(kWindowId);
            break;
        }
        case itempet::kPetSummonedResting:
            if (mini) {
                mini->ResetStatus();
                mini->StartHungerAlarm();
            }
            if (kind) kind->StartHungerAlarm();
            break;
        case itempet::kPetRemoved:
            if (kind) kind->OnPetRemoved();
            if (hud::ContentOn(195) && mini) mini->OnPetRemoved();
            break;
        case itempet::kPetInfoAnswered:
            if (kind) {
                kind->level = board.info.level;
                kind->SetLifeTime(board.info.lifeTime);
                kind->feedExp = board.info.feedExp;
                // Windows whose spec has no cooldown keep theirs untouched, whatever the answer
                // carries.
                if (kind->Spec().hasCooldown) kind->SetActionCooldown(board.info.cooldown);
                kind->SetHungerTime(board.info.hungerTime);
                kind->rebirthCount = board.info.rebirthCount;
            }
            if (mini) {
                mini->level = board.info.level;
                mini->SetLifeTime(board.info.lifeTime);
                mini->SetHungerTime(board.info.hungerTime);
            }
            break;
        case itempet::kPetFed:
            if (kind) kind->OnFoodResult(board.foodWords[0], board.foodWords[1]);
            if (mini) mini->OnFoodResult(board.food.data());
            break;
        case itempet::kPetGrown:
            // The new level comes from the value kept for this window and change, not from the
            // board's info.
            if (mini) mini->level = screens::KeptValue(kWindowId, change);
            break;
        case itempet::kPetEmoted:
            if (kind) kind->StartHungerAlarm();
            if (hud::ContentOn(195) && mini) mini->StartHungerAlarm();
            break;
        case itempet::kPetRebirthCounted:
            if (kind) kind->rebirthCount = board.info.rebirthCount;
            break;
        default: break;
    }
}

int CUIPetMgr::AnswerModel(int question) const {
    if (question != itempet::kAskPetAutoUse) return 0;
    // Uses the local player's pet number instead of the board's. The result is 0 for another
    // question or no kind window, 1 with automatic use off and 2 with it on.
    const CUIPetKindWindow* healer = KindWindowOfPet(GetItemPetNumber(g_pPlayerEntity));
    return healer ? (healer->IsAutoUse() ? 2 : 1) : 0;
}
