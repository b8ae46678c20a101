/*
 * Keeps the war score on screen: statue and kill counts, a countdown and blinking statue buttons.
 * Data arrives through OnModelChanged, which sets the counts, the start of the countdown or the
 * blink timer of a slot. Update then runs the timers down and asks for the window to be closed
 * once the player is outside a war area, while Show draws the controls and steps the blink alpha.
 * The statue slots have to be filled before an attack notice can find its statue. The alpha, its
 * direction and the warning flag are static, so they outlive a single window.
 */
#include "Interface3/Guild/UIAreaOccupyGuildWarScore.h"

#include "Network/AreaOccupationMessages.h"
#include "Network/MiniMapProtocols.h"
#include "EntityManager/NpcInfoManager.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/UIControlBase.h"
#include "Interface/UIControlImage.h"
#include "Interface/UIMgr.h"
#include "Interface3/Guild/UIAreaOccupyGuildWarInfo.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Text/FontClass.h"
#include "Interface3/MainInterface/EventWindowKit.h"

#include <algorithm>

int CUIAreaOccupyGuildWarScore::s_blinkAlpha = 0;
bool CUIAreaOccupyGuildWarScore::s_blinkRising = true;
bool CUIAreaOccupyGuildWarScore::s_warningArmed = true;

namespace {
void ShowNumber(CUIBase& window, int control, int value) {
    std::string text;
    FontClass::FormatNumber(text, value);
    eventui::SetControlText(window, control, text);
}
}  // namespace

CUIAreaOccupyGuildWarScore::CUIAreaOccupyGuildWarScore(CUIMgr* manager, int x, int y, int width, int height)
    : CUIBase(kWindowId, x, y, width, height), m_manager(manager) {
    LoadLayoutKeepingRect("Score_new.ui");
    // A layout with a number of controls other than 8 makes the window unopenable, since the
    // control numbers in the enum might no longer fit it.
    if (GetControlCount() != kControlCount) SetOpenable(false);
    SetRect(x, y, width, height);
    ResetScore();
    HideStatueButtons();
}

void CUIAreaOccupyGuildWarScore::ResetShared() {
    s_blinkAlpha = 0;
    s_blinkRising = true;
    s_warningArmed = true;
}

bool CUIAreaOccupyGuildWarScore::OnLButtonDown() { return hud::PressAndStartDrag(*this, kTitle, m_dragX, m_dragY); }

bool CUIAreaOccupyGuildWarScore::OnMouseMove() {
    int x = 0, y = 0;
    if (hud::HeldDragPosition(*this, kTitle, m_dragX, m_dragY, x, y)) SetRect(x, y, GetWidth(), GetHeight());
    for (CUIControlBase* control : m_controls) control->OnMouseMove();
    return IsMouseInRect();
}

void CUIAreaOccupyGuildWarScore::SetRect(int x, int y, int width, int height) {
    CUIBase::SetRect(x, y, width, height);
    UpdateChildPositions();
}

void CUIAreaOccupyGuildWarScore::Activate() {
    CUIBase::Activate();
    areawar::RequestCurrentPoints();
}

int CUIAreaOccupyGuildWarScore::FindStatueSlot(uint32_t typeWord, uint32_t id) const {
    // Statues of one kind share a type word: the id tells them apart.
    for (int i = 0; i < kSlotCount; ++i) {
        const Slot& slot = m_slots[size_t(i)];
        if (slot.used && slot.typeWord == typeWord && slot.id == id) return i;
    }
    return kSlotCount;
}

// Unused slots hold id 0 and are skipped, so an id of 0 cannot match an empty slot. A miss gives
// 3, which StartBlink ignores.
int CUIAreaOccupyGuildWarScore::SlotOfStatue(uint32_t statueId) const {
    for (int i = 0; i < kSlotCount; ++i)
        if (m_slots[size_t(i)].used && m_slots[size_t(i)].id == statueId) return i;
    return kSlotCount;
}

void CUIAreaOccupyGuildWarScore::FillStatueSlots(const std::vector<StatueInfo>& statues) {
    m_slots = {};
    const int n = int(std::min(statues.size(), size_t(kSlotCount)));
    // Fills from the back: with two statues the first goes to slot 1, the second to slot 0, and
    // slot 2 stays unused; with five, the first goes to slot 2 and the last two are dropped.
    for (int i = 0; i < n; ++i) m_slots[size_t(n - 1 - i)] = {statues[size_t(i)].typeWord, statues[size_t(i)].id, true};
}

void CUIAreaOccupyGuildWarScore::FillStatueSlots() {
    CStatueInfoManager* statues = CStatueInfoManager::GetInstance();
    if (!g_pPlayerEntity || !statues) return;
    FillStatueSlots(statues->GetStatueList(areawar::PlayerArea()));
}

// A further attack sets the timer back to 20 seconds instead of adding to it.
void CUIAreaOccupyGuildWarScore::StartBlink(int slot) {
    if (slot >= 0 && slot < kSlotCount) m_blink[size_t(slot)] = kBlinkSeconds;
}

void CUIAreaOccupyGuildWarScore::OnStatueAttacked(uint32_t statueId) { StartBlink(SlotOfStatue(statueId)); }

void CUIAreaOccupyGuildWarScore::ShowStatueButton(int slot, bool visible) {
    if (slot < 0 || slot >= kSlotCount) return;
    eventui::SetControlVisible(*this, kFirstStatueButton + slot, visible);
}

bool CUIAreaOccupyGuildWarScore::IsStatueButtonShown(int slot) const {
    const CUIControlBase* button = slot >= 0 && slot < kSlotCount ? GetControl(kFirstStatueButton + slot) : nullptr;
    return button && button->IsVisible();
}

void CUIAreaOccupyGuildWarScore::HideStatueButtons() {
    for (int slot = 0; slot < kSlotCount; ++slot) ShowStatueButton(slot, false);
}

void CUIAreaOccupyGuildWarScore::CountVisibleStatueButtons() {
    int shown = 0;
    for (int slot = 0; slot < kSlotCount; ++slot) shown += IsStatueButtonShown(slot) ? 1 : 0;
    SetOwnCount(shown);
}

void CUIAreaOccupyGuildWarScore::SetOwnCount(int count) {
    m_ownCount = count;
    ShowNumber(*this, kOwnCount, count);
}

void CUIAreaOccupyGuildWarScore::SetKillCount(int count) {
    m_killCount = count;
    ShowNumber(*this, kKills, count);
}

// The seconds and the moment they were taken over belong together: UpdateTimer works out the time
// left from the pair, so m_remainSeconds itself is not counted down.
void CUIAreaOccupyGuildWarScore::SetRemainTime(const areawar::GuildPoints& record) {
    m_remainSeconds = record.remainSeconds;
    m_mark = areawar::Now();
}

void CUIAreaOccupyGuildWarScore::ResetScore() {
    for (int control : {kOwnCount, kKills, kRemainTime}) ShowNumber(*this, control, 0);
    m_killCount = m_ownCount = m_remainSeconds = 0;
    ClearBlinks();
}

void CUIAreaOccupyGuildWarScore::UpdateTimer() {
    const int secs = areawar::SecondsLeft(m_remainSeconds, m_mark, areawar::Now());
    eventui::SetControlText(*this, kRemainTime, areawar::FormatRemainTime(secs));
    // The whole time left decides, so that an hour and four minutes does not warn.
    if (secs >= kWarnBelowSeconds) {
        // One sound for each fall below the limit: 300 arms the warning, 299 plays it and disarms,
        // and later calls stay silent until the time is back at 300 or more.
        s_warningArmed = true;
    } else if (s_warningArmed) {
        s_warningArmed = false;
        hud::PlayUiSound("tw_5min.wav");
    }
}

void CUIAreaOccupyGuildWarScore::Update(float dt) {
    if (!g_pPlayerEntity) return;
    if (!areawar::PlayerInWarArea()) {
        if (CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance()) ui->CloseWindowLater(kWindowId);
        // Leaving before UpdateTimer also keeps the warning from sounding outside the war area.
        return;
    }
    UpdateTimer();
    for (float& blink : m_blink)
        if (blink > 0.0f) blink -= dt;
}

void CUIAreaOccupyGuildWarScore::BlinkButton(int index) {
    const CUIControlBase* button = GetControl(index);
    if (!button || !button->IsVisible() || !dynamic_cast<const CUIControlImage*>(button->GetChild(0))) return;
    // Rising, the alpha goes from 0 in steps of 20 to 240, then 260 is cut to 255 and the
    // direction turns; falling, 15 would become -5 and is cut to 0. A hidden button, or one whose
    // first child is no image, has returned above: nothing is drawn and the alpha stays. Two
    // blinking buttons move the shared alpha twice per draw.
    s_blinkAlpha += s_blinkRising ? kBlinkStep : -kBlinkStep;
    if (s_blinkAlpha >= 255) {
        s_blinkAlpha = 255;
        s_blinkRising = false;
    } else if (s_blinkAlpha <= 0) {
        s_blinkAlpha = 0;
        s_blinkRising = true;
    }
    DrawButtonPictureAtAlpha(button, s_blinkAlpha);
}

void CUIAreaOccupyGuildWarScore::Show() {
    for (CUIControlBase* image : m_images) DrawControl(image);
    for (size_t i = 0; i < m_controls.size(); ++i) {
        // Control 5 gives slot 0 and control 7 slot 2; the controls before 5 give negative slots
        // and are drawn plainly.
        const int slot = int(i) - kFirstStatueButton;
        if (slot >= 0 && slot < kSlotCount && m_blink[size_t(slot)] > 0.0f)
            BlinkButton(int(i));
        else
            DrawControl(m_controls[i]);
    }
}

CUIAreaOccupyGuildWarScore* FindWarScoreWindow() { return areawar::FindAreaWindow<CUIAreaOccupyGuildWarScore>(); }

void CUIAreaOccupyGuildWarScore::OnModelChanged(int change) {
    switch (change) {
        case areawar::kKillCounted: SetKillCount(GetKillCount() + 1); break;
        case areawar::kKillCount: SetKillCount(screens::KeptValue(kWindowId, change)); break;
        case areawar::kGuildPoints: SetRemainTime(GetAreaWarBoard().guildPoints); break;
        case minimapmsg::kStatueOwners: {
            // The window starts over (asking for fresh points) with the area's statues and the count
            // the own guild holds.
            const StatueOwnersNotice& notice = GetMiniMapBoard().owners;
            Activate();
            FillStatueSlots();
            ClearBlinks();
            // Without a player the own id is 0, and the test in the loop then counts nothing, even
            // for entries whose owner is 0. The loop is capped at kMaxEntries, so a larger count
            // cannot read past the array.
            const uint32_t own = g_pPlayerEntity ? g_pPlayerEntity->GetGuildId() : 0u;
            int held = 0;
            for (int i = 0; i < std::min<int>(notice.count, StatueOwnersNotice::kMaxEntries); ++i)
                if (own != 0 && uint32_t(notice.entries[i].ownerGuild) == own) ++held;
            SetOwnCount(held);
            break;
        }
        case minimapmsg::kStatueAttack: OnStatueAttacked(uint32_t(GetMiniMapBoard().attack.statueId)); break;
        default: break;
    }
}
