/*
 * Runs the fishing window, in which a line marker sweeps a track and the player stops it over a
 * moving catch zone while a time bar runs down. PressCast sends the cast; the replies arrive in
 * OnModelChanged, where the gauge message places the markers and the bite starts play. Update then
 * moves the markers until Hook sends the line's position. SetupGauge has to come before StartPlay,
 * as movement needs both gaugeSetUp and playing. Bait, tool and the fishing flag live in the
 * player's CFishManager, which may be absent.
 */
#include "Interface3/MiniGame/UIFishing.h"
#include "Network/FishingMessages.h"

#include "EntityObject/PlayerEntity.h"
#include "Interface/UIControlBase.h"
#include "Interface/UIMgr.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "MiniGame/FishManager.h"
#include "Interface3/MiniGame/UIFishingHelp.h"
#include "Interface3/MiniGame/UIFishingRoulette.h"
#include "Interface3/PetParty/PetServiceItems.h"
#include "Interface3/Inventory/WaitingItemWindow.h"
#include "Network/WorldMessageKit.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"
#include "platform/Random.h"
#include "app/state/NuvorSystem.h"
#include "tables/ItemFishingTable.h"
#include "utility/ScreenIds.h"

#include <algorithm>
#include <cmath>

namespace {

void Text(int number) { petsvc::Post(number, 6); }

}  // namespace

CUIFishing::CUIFishing(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    LoadLayout("\\bitmaps\\interface4\\UI\\Fishing.ui");
    if (!LaidOut()) {
        // Without its controls the window cannot be opened, and the measurements below are skipped
        // because they read the controls directly.
        SetOpenable(false);
        return;
    }
    markerHeight = GetControl(kLineA)->GetHeight();
    trackHeight = GetControl(kTrack)->GetHeight();
    const CUIControlBase* bar = GetControl(kTimeBar);
    barX = bar->GetX();
    barY = bar->GetY();
    barWidth = bar->GetWidth();
    barHeight = bar->GetHeight();
    // Kept relative to the window so the bar can be put back after a drag: with the window at 100
    // and the bar at 130 the offset is 30, and a window moved to 250 puts the bar at 280.
    barOffsetX = barX - GetX();
    barOffsetY = barY - GetY();
    ShowMarkers(false);
}

CFishManager* CUIFishing::Fishing() { return g_pPlayerEntity ? g_pPlayerEntity->GetFishing() : nullptr; }

// Marks the cast as an open request in the item slot manager. OnLButtonUp looks for this opcode
// and refuses a new bait while it is pending.
void CUIFishing::SetCastPending() {
    NuvorItemSlotManager* slots = g_pPlayerEntity ? g_pPlayerEntity->GetItemSlotManager() : nullptr;
    if (!slots) return;
    slots->request.requestPending = 1;
    slots->request.opcode = CFishManager::kCast;
    slots->request.sentAt = FrameClockNow();
}

// Leaves gaugeSetUp and hooked alone; SetupGauge sets those for the next round.
void CUIFishing::ResetPlay() {
    playTime = 0.0f;
    lineTravel = 0;
    playing = 0;
    if (LaidOut()) ShowMarkers(false);
}

void CUIFishing::Activate() {
    CUIBase::Activate();
    ResetPlay();
    if (CFishManager* fishing = Fishing()) fishing->windowOpen = 1;
}

void CUIFishing::Deactivate() {
    ResetPlay();
    ReleaseBait();
    if (CFishManager* fishing = Fishing()) {
        // The tool is let go only if it is marked in use; otherwise the manager keeps its pointer.
        if (fishing->toolItem && fishing->toolItem->inUse) {
            fishing->toolItem->inUse = false;
            fishing->toolItem = nullptr;
        }
        fishing->windowOpen = 0;
    }
    CUIBase::Deactivate();
}

int CUIFishing::TrackTop() const { return GetControl(kTrack)->GetY(); }

// A marker is two pictures at consecutive control indexes, and both are moved so that they match
// when Show switches between them.
void CUIFishing::PlaceMarker(int first, int top) {
    for (int c : {first, first + 1}) {
        CUIControlBase* marker = GetControl(c);
        marker->SetRect(marker->GetX(), top, marker->GetWidth(), marker->GetHeight());
    }
}

// Reads the height of the first picture and places both from it, so the pair cannot drift apart.
void CUIFishing::MoveMarker(int first, int dy) { PlaceMarker(first, GetControl(first)->GetY() + dy); }

void CUIFishing::ShowMarkers(bool on) {
    if (!LaidOut()) return;
    for (int c = kCatchA; c <= kLineB; ++c) GetControl(c)->SetVisible(on);
}

// Computes the place from the window's present position and the full size saved by the
// constructor, which StepBar has since reduced.
void CUIFishing::RestoreBar() {
    if (LaidOut()) GetControl(kTimeBar)->SetRect(GetX() + barOffsetX, GetY() + barOffsetY, barWidth, barHeight);
}

void CUIFishing::SetupGauge(int a, int b, int seconds) {
    // A negative offset or a missing layout ends the setup with result 25, and gaugeSetUp stays 0
    // so that no play can move the markers.
    if (a < 0 || b < 0 || !LaidOut()) {
        ShowFishingResult(25);
        gaugeSetUp = 0;
        return;
    }
    lineOffset = a;
    catchOffset = b;
    gaugeSeconds = seconds;
    ShowMarkers(false);
    PlaceMarker(kLineA, TrackTop() + a);
    PlaceMarker(kCatchA, TrackTop() + b);
    const FishingBait* data = FishingBaitData(Bait());
    // The catch zone's height comes from the bait, cut so that it ends inside the track.
    const int height = data && data->range > 0 ? data->range : GetControl(kCatchA)->GetHeight();
    // With a track of 200, an offset of 170 and a range of 50 the zone is cut to 30. The inner max
    // keeps the upper limit from falling below 0, which std::clamp does not allow.
    const int zone = std::clamp(height, 0, std::max(0, trackHeight - b));
    for (int c : {kCatchA, kCatchB}) {
        CUIControlBase* marker = GetControl(c);
        marker->SetRect(marker->GetX(), marker->GetY(), marker->GetWidth(), zone);
    }
    // At least 1, because StepLine divides by it.
    linePeriod = data && data->speed > 0 ? data->speed : 1;
    RestoreBar();
    catchDirection = plat::Rand() & 1;
    catchTravel = 0;
    lineUp = 1;
    // Allows one hook per gauge: Hook sets the flag and refuses while it is set.
    hooked = 0;
    gaugeSetUp = 1;
}

void CUIFishing::StartPlay(int seconds) {
    playTime = 0.0f;
    lineTravel = 0;
    playing = 1;
    ShowMarkers(true);
    // Replaces the seconds from the gauge message; StepBar takes its rate from this value.
    gaugeSeconds = seconds;
    barTime = barMark = 0.0f;
    RestoreBar();
}

bool CUIFishing::Hook() {
    if (!playing || hooked || !LaidOut()) return false;
    const CUIControlBase* line = GetControl(kLineA);
    const CUIControlBase* zone = GetControl(kCatchA);
    // The line's offset in the track, less the summed steps of the catch zone. With the track at
    // 100, the line at 180 and a travel of 15 the value is 65.
    const int value = line->GetY() - catchTravel - TrackTop();
    hooked = 1;
    playing = 0;
    const int top = line->GetY(), bottom = line->GetY() + line->GetHeight() - 4;
    const auto inside = [&](int y) { return y >= zone->GetY() && y <= zone->GetY() + zone->GetHeight(); };
    // The sound depends on the line's upper or lower edge touching the zone, but the value is sent
    // either way.
    if (inside(top) || inside(bottom)) hud::PlayUiSound("FishingGame\\point_in.wav");
    CFishManager::SendHook(value);
    return true;
}

void CUIFishing::ReleaseBait() {
    if (CFishManager* fishing = Fishing()) fishing->ReleaseBait();
}

NuvorItem* CUIFishing::Bait() {
    const CFishManager* fishing = Fishing();
    return fishing ? fishing->bait : nullptr;
}

void CUIFishing::SetBait(NuvorItem* item) {
    CFishManager* fishing = Fishing();
    if (fishing && fishing->SetBait(item)) hud::PlayUiSound(kBaitSound);
}

// The checks run in a fixed order and the first that fails posts its message. The request is
// marked pending only when SendCast reports success.
void CUIFishing::PressCast() {
    CFishManager* fishing = Fishing();
    const auto* roulette = FindWindowOfClass<CUIFishingRoulette>();
    if (fishing && fishing->fishing) return Text(1900208);
    if (roulette && roulette->IsRunning()) return Text(1900205);
    if (!Bait()) return Text(1900212);
    if (!fishing) return Text(1900205);
    if (!fishing->CanCast()) return Text(1900211);
    if (!fishing->toolItem) return Text(1900211);
    if (fishing->SendCast(*fishing->bait, markerHeight, trackHeight)) SetCastPending();
}

// One button with several meanings: it hooks during play, stops a running cast outside play, and
// otherwise takes the bait back out.
void CUIFishing::PressHookButton() {
    if (gaugeSetUp && playing) {
        if (!Hook()) Text(1900206);
        return;
    }
    CFishManager* fishing = Fishing();
    if (!fishing || fishing->fishing)
        CFishManager::SendOneByte(CFishManager::kStop);
    else if (fishing->bait)
        ReleaseBait();
    else
        Text(1900222);
}

bool CUIFishing::OnLButtonDown() { return PressAndStartDrag(m_dragX, m_dragY); }

bool CUIFishing::OnMouseMove() {
    const bool hit = DragByTitleButton(m_dragX, m_dragY);
    // The time bar keeps its place in the window while it runs down.
    if (LaidOut()) {
        CUIControlBase* bar = GetControl(kTimeBar);
        // The bar shrinks from the top, so the lost height is added to its position: a full height
        // of 100 and a present one of 70 shift the top by 30 and keep the lower edge in place.
        const int shrink = barHeight - bar->GetHeight();
        bar->SetRect(GetX() + barOffsetX, GetY() + barOffsetY + shrink, bar->GetWidth(), bar->GetHeight());
    }
    return hit;
}

bool CUIFishing::OnLButtonUp() {
    if (!LaidOut()) return IsMouseInRect();
    CFishManager* fishing = Fishing();
    NuvorItem* carried = petsvc::CarriedItem();
    // A carried item is handled before the track and the buttons, so dropping it on the slot
    // cannot trigger them.
    if (carried && GetControl(kBaitSlot)->IsMouseOver()) {
        petsvc::Click();
        const NuvorItemSlotManager* slots = g_pPlayerEntity ? g_pPlayerEntity->GetItemSlotManager() : nullptr;
        // While a cast awaits its reply the drop is swallowed and the item stays on the cursor.
        if (slots && slots->request.requestPending && slots->request.opcode == CFishManager::kCast) return true;
        if (fishing && fishing->fishing) return Text(1900208), true;
        // Only baits (kind 87 or a bait table row) are taken.
        if (carried->GetAttribute(0) != kBaitKind && !FishingBaitData(carried)) return true;
        petsvc::DropCarried();
        SetBait(carried);
        return true;
    }
    if (GetControl(kTrack)->IsMouseOver()) {
        // The click is consumed even when Hook refuses it outside play.
        Hook();
        return true;
    }
    const int index = ReleasedControlIndex();
    if (index >= 0) petsvc::Click();
    switch (index) {
        case kClose:
            if (fishing && fishing->fishing) Text(1900208);
            else if (m_manager) m_manager->CloseWindow(kWindowId);
            break;
        case kCast: PressCast(); break;
        case kHookButton: PressHookButton(); break;
        case kHelp:
            if (m_manager) m_manager->OpenWindow(CUIFishingHelp::kWindowId, 0);
            break;
        default: break;
    }
    return index >= 0 || IsMouseInRect();
}

void CUIFishing::StepLine() {
    // Half of linePeriod, in milliseconds, covers one track height. With a track of 200 and a
    // period of 2000 the line makes 200 pixels a second, so 0.5 seconds give 100. Subtracting the
    // previous total keeps fractions lost in rounding from adding up.
    const int travel = int(playTime * (float(trackHeight) / (float(linePeriod) * 0.5f)) * 1000.0f);
    const int step = travel - lineTravel;
    lineTravel = travel;
    const CUIControlBase* line = GetControl(kLineA);
    const int top = TrackTop();
    if (lineUp) {
        MoveMarker(kLineA, -step);
        // The upper turning point lies half a marker above the track, the lower one at the track's
        // end; the line is set exactly there before it turns.
        if (line->GetY() <= top - markerHeight / 2) {
            PlaceMarker(kLineA, top - markerHeight / 2);
            lineUp = 0;
        }
    } else {
        MoveMarker(kLineA, step);
        if (line->GetY() >= top + trackHeight) {
            PlaceMarker(kLineA, top + trackHeight);
            lineUp = 1;
        }
    }
}

void CUIFishing::StepCatch() {
    const CUIControlBase* zone = GetControl(kCatchA);
    const int top = TrackTop(), bottom = top + trackHeight;
    // One pixel per call, upward for direction 0. On leaving the track the zone is put back at the
    // edge and turned round.
    const int dy = catchDirection == 0 ? -1 : 1;
    MoveMarker(kCatchA, dy);
    catchTravel += dy;
    if (zone->GetY() < top) {
        PlaceMarker(kCatchA, top);
        catchDirection = 1;
    } else if (zone->GetY() + zone->GetHeight() > bottom) {
        PlaceMarker(kCatchA, bottom - zone->GetHeight());
        catchDirection = 0;
    }
}

void CUIFishing::StepBar(float seconds) {
    barTime += seconds;
    // The bar drops in steps of a little over a second, and the test for gaugeSeconds also
    // prevents a division by zero. With a height of 120 and 60 seconds the rate is 2, so a step at
    // 1.02 seconds takes 2 pixels.
    if (barTime - barMark <= 1.0f || gaugeSeconds <= 0) return;
    const float rate = float(barHeight) / float(gaugeSeconds);
    const int lose = int(rate * float(int(barTime)) - rate * float(int(barMark)));
    CUIControlBase* bar = GetControl(kTimeBar);
    const int height = std::max(0, bar->GetHeight() - lose);
    bar->SetRect(bar->GetX(), bar->GetY() + (bar->GetHeight() - height), bar->GetWidth(), height);
    barMark = barTime;
}

void CUIFishing::Update(float seconds) {
    if (!LaidOut()) return;
    CFishManager* fishing = Fishing();
    if (gaugeSetUp && playing) {
        playTime += seconds;
        StepLine();
        // StepBar moves barMark up at each drop, so the zone rests for hookInterval after a drop
        // and then moves on each update until the next one.
        if (fishing && barTime - barMark > fishing->hookInterval) StepCatch();
    }
    if (fishing && fishing->fishing) StepBar(seconds);
}

void CUIFishing::Show() {
    if (!LaidOut()) return ShowImagesAndControls();
    // The two pictures of each marker blink by whole seconds of play.
    const bool even = int(playTime) % 2 == 0;
    // The pictures not due this second are hidden just for the draw. Their visibility is restored
    // afterwards, so markers hidden by ShowMarkers stay hidden.
    CUIControlBase* hidden[2] = {GetControl(even ? kCatchB : kCatchA), GetControl(even ? kLineB : kLineA)};
    bool wasVisible[2];
    for (int i = 0; i < 2; ++i) {
        wasVisible[i] = hidden[i]->IsVisible();
        hidden[i]->SetVisible(false);
    }
    ShowImagesAndControls();
    for (int i = 0; i < 2; ++i) hidden[i]->SetVisible(wasVisible[i]);
    const CUIControlBase* slot = GetControl(kBaitSlot);
    NuvorItem* bait = Bait();
    CUIWaitingItemWindow::DrawItemIcon(bait, slot->GetX(), slot->GetY());
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    // The item description appears only while this window has the focus.
    if (bait && items && slot->IsMouseOver() && m_manager && m_manager->GetFocusWindow() == this)
        items->ShowItemInfo(bait, false, false, false, false, 0, 0);
}

void CUIFishing::OnModelChanged(int change) {
    switch (change) {
        case fishing::kGauge: {
            const FishingGauge& gauge = LastFishingGauge();
            SetupGauge(gauge.a, gauge.b, gauge.seconds);
            break;
        }
        // The seconds of play come with the bite as a value kept for this window.
        case screens::kFishingBite: StartPlay(screens::KeptValue(kWindowId, change)); break;
        case screens::kFishingCaught: playing = hooked = 0; break;
        case screens::kFishingStopped: playing = 0; break;
        case screens::kFishingBaitTaken: hud::PlayUiSound(kBaitSound); break;
        default: break;
    }
}
