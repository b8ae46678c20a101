/*
 * Decodes little-endian records into text boxes and a small table of marked players, and draws
 * them with a countdown while the local player is in assassin mode. OnModelChanged fetches the
 * kept record and hands it to one setter. The kill list has to come before a kill notice, because
 * the notice takes its grade from the table the list filled. The countdown is worked out afresh at
 * each draw from the start time in the own points. Opening and closing the window can also move
 * window 373, so that the two do not cover each other.
 */
#include "Interface3/MainInterface/UIAssassinKillPoint.h"

#include "Actor/SceneGraph.h"
#include "EntityObject/PlayerEntity.h"
#include "Frame/GameDocFrame.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Interface3/MainInterface/InterfaceServices.h"
#include "Interface3/MainInterface/MainInterface3.h"
#include "Interface3/MainInterface/QuestItemDisplayer.h"
#include "platform/Clock.h"
#include "tables/ReservedDef.h"
#include "utility/Timer.h"
#include "Network/WindowFeedMessages.h"
#include "tables/TextIds.h"

#include <cstdio>

namespace {
constexpr int kMiniPetWindow = 373, kPetSwitch = 195, kAnchorWindow = 139;
// Indexed by grade - 1, so a grade has to be checked for 1 to 3 first.
constexpr int kGradeTexts[] = {2917, 2918, 2919};

// Builds the value byte by byte, so the address needs no alignment: the 13-byte list entries put
// integers at offsets such as 1 and 14. Bytes 10 27 00 00 give 0x2710, which is 10000.
int32_t LeI32(const uint8_t* at) {
    return int32_t(uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24);
}

std::string Number(int32_t value) { return std::to_string(value); }
}  // namespace

CUIAssassinKillPoint::CUIAssassinKillPoint(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    LoadLayout("08_Kill_Massage.ui");
    // The other methods reach controls by fixed number, so a layout with a different count is kept
    // from opening.
    if (GetControlCount() != size_t(kControlCount)) {
        SetOpenable(false);
        return;
    }
    UpdateChildPositions();
}

void CUIAssassinKillPoint::SetBox(int control, const char* text, uint32_t colour) {
    auto* box = dynamic_cast<CUIControlTextBox*>(GetControl(control));
    if (!box) return;
    box->SetText(text);
    // Colour 0, the default, leaves the box's colours as they are.
    if (colour) box->SetColours(colour, colour, colour);
}

void CUIAssassinKillPoint::SetOwnPoints(const uint8_t* record) {
    m_modeStart = LeI32(record);
    remaining = 0;
    // Box 10 is blanked as well; the next draw writes the time into it again.
    for (int c = 6; c <= 10; ++c) SetBox(c, "");
    // The record's order is not the boxes' order: offsets 12 and 16 go to boxes 6 and 7, offsets 4
    // and 8 to boxes 8 and 9.
    SetBox(6, Number(LeI32(record + 12)).c_str());
    SetBox(7, Number(LeI32(record + 16)).c_str());
    SetBox(8, Number(LeI32(record + 4)).c_str());
    SetBox(9, Number(LeI32(record + 8)).c_str());
}

void CUIAssassinKillPoint::SetKillList(const uint8_t* record) {
    // The old marks go first, so a shorter list leaves no stale id for GetKillGrade to find.
    for (Entry& entry : m_entries) entry = Entry{};
    SetBox(6, "0");
    SetBox(7, "0");
    for (int c = 0; c <= 5; ++c) SetBox(c, "");
    for (int i = 0; i < kEntries; ++i) {
        const uint8_t* at = record + kEntrySize * i;
        const int grade = at[0];
        const int32_t id = LeI32(at + 1), a = LeI32(at + 5), b = LeI32(at + 9);
        // One field out of range drops the whole row, and its entry stays empty with id 0.
        if (id <= 0 || grade < 1 || grade > 3 || a <= 0 || b <= 0) continue;
        m_entries[i] = Entry{uint8_t(grade), id};
        // The grade picks the boxes, not the row: grade 3 fills boxes 4 and 5 wherever it stands
        // in the record. Of two rows with one grade both stay in the table, but the later one's
        // numbers show.
        SetBox(2 * (grade - 1), Number(a).c_str());
        SetBox(2 * (grade - 1) + 1, Number(b).c_str());
    }
}

int CUIAssassinKillPoint::GetKillGrade(int32_t characterId) const {
    if (characterId <= 0) return 0;
    for (const Entry& entry : m_entries)
        if (entry.id == characterId) return entry.grade;
    return 0;
}

void CUIAssassinKillPoint::OnKillNotice(const uint8_t* record) {
    GameDocFrameClass* frame = g_pGameDocFrame;
    MainInterfaceClass* main = frame ? frame->GetMainInterface() : nullptr;
    if (!main || !g_pSceneGraph) return;
    // Offset 4 holds the player to be named, offset 0 the marked one. A player who is not found in
    // the scene gives no message.
    const auto* named = dynamic_cast<const CPlayer*>(g_pSceneGraph->FindPlayerById(uint32_t(LeI32(record + 4))));
    if (!named) return;
    const int grade = GetKillGrade(LeI32(record));
    if (grade < 1 || grade > 3) return;
    CQuestItemDisplayer* displayer = main->GetKillPointDisplayer();
    if (!displayer) return;
    displayer->red = 255;
    displayer->green = 0;
    displayer->blue = 0;
    displayer->alignment = 2;
    displayer->xOffset = 20;
    CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance();
    // Without the anchor window the message keeps the height the displayer already had.
    if (const CUIBase* anchor = ui ? ui->FindWindowById(kAnchorWindow) : nullptr) displayer->y = anchor->GetY() + 10;
    char line[512];
    std::snprintf(line, sizeof line, "%s%s %s%s", named->GetName().c_str(), hud::GameText(1613),
                  hud::GameText(kGradeTexts[grade - 1]), hud::GameText(2926));
    displayer->ShowMessage(line, 6.0f, 14);
}

bool CUIAssassinKillPoint::IsCooldownOver() const {
    // Uses what the last draw or SetOwnPoints left in remaining; no time is computed here.
    return g_pPlayerEntity && g_pPlayerEntity->IsAssassinMode() && remaining <= 0;
}

void CUIAssassinKillPoint::UpdateRemaining() {
    const CReservedDef* reserved = CReservedDef::GetInstance();
    const int days = reserved ? reserved->GetInt(CReservedDef::GetKeyIndex("KEY_CHANGED_ATTITUDE"),
                                                 CReservedDef::GetSubKeyIndex("SKEY_ASSASSIN_MODE_COOLTIME"))
                              : -1;
    // Widened before multiplying, since from 24856 days on the seconds no longer fit a signed
    // 32-bit integer.
    const int64_t duration = int64_t(days) * 86400;
    const CTimer* timer = CTimer::GetInstance();
    const int64_t now = timer ? timer->clockValue + int64_t((plat::TickCount() - timer->startTick) / 1000u) : 0;
    // With a start of 1000000, 3 days (259200 s) and a clock of 1100000, 159200 s remain, shown as
    // 1 day, 20 hours, 13 minutes and 20 seconds.
    remaining = int64_t(m_modeStart) + duration - now;
    if (remaining <= 0) {
        SetBox(kTimeControl, hud::GameText(2923), 0xFFFFFF00);
        return;
    }
    char line[256];
    std::snprintf(line, sizeof line, "%d %s : %d %s : %d %s : %d %s", int(remaining / 86400), hud::GameText(texts::kDays),
                  int(remaining % 86400 / 3600), hud::GameText(texts::kHours), int(remaining % 3600 / 60),
                  hud::GameText(texts::kMinutes), int(remaining % 60), hud::GameText(texts::kSeconds));
    SetBox(kTimeControl, line, 0xFFFF0000);
}

void CUIAssassinKillPoint::Show() {
    if (!g_pPlayerEntity || !g_pPlayerEntity->IsAssassinMode()) return;
    for (CUIControlBase* image : m_images) DrawControl(image);
    // Has to run before the controls are drawn, so that box 10 shows this frame's time.
    UpdateRemaining();
    for (CUIControlBase* control : m_controls) DrawControl(control);
}

bool CUIAssassinKillPoint::OnLButtonDown() {
    for (size_t i = 0; i < m_controls.size(); ++i) {
        if (!m_controls[i]->OnLButtonDown()) continue;
        if (int(i) == kDragControl) {
            int x = 0, y = 0;
            CUIControlBase::CursorPos(x, y);
            // Keeps the cursor's distance from the window's corner, which OnMouseMove subtracts
            // again so that the window does not jump to the cursor.
            m_dragX = x - m_x;
            m_dragY = y - m_y;
        }
        return true;
    }
    return false;
}

bool CUIAssassinKillPoint::OnMouseMove() {
    if (auto* drag = dynamic_cast<CUIControlButton*>(GetControl(kDragControl)); drag && drag->IsPressed()) {
        int x = 0, y = 0;
        CUIControlBase::CursorPos(x, y);
        // A window at (0, 102) grabbed at (30, 110) keeps the offset (30, 8); with the cursor at
        // (230, 310) its corner goes to (200, 302) before snapping.
        x -= m_dragX;
        y -= m_dragY;
        SnapToScreenEdges(x, y, m_width, m_height);
        SetPosition(x, y);
        UpdateChildPositions();
    }
    for (CUIControlBase* control : m_controls) control->OnMouseMove();
    return HitTest();
}

bool CUIAssassinKillPoint::OnLButtonUp() {
    // Unlike the press, the release reaches every control, whichever of them takes it.
    for (CUIControlBase* control : m_controls) control->OnLButtonUp();
    return false;
}

void CUIAssassinKillPoint::Activate() {
    SetPosition(0, 102);
    UpdateChildPositions();
    m_active = true;
    CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance();
    if (!hud::ContentOn(kPetSwitch) || !ui || !ui->IsWindowOpen(kMiniPetWindow)) return;
    CUIBase* pet = ui->FindWindowById(kMiniPetWindow);
    if (!pet) return;
    const int px = pet->GetX(), py = pet->GetY(), pw = pet->GetWidth(), ph = pet->GetHeight();
    // One corner inside this window is enough to send window 373 directly below it, at the same x.
    if (IsPointInside(px, py) || IsPointInside(px + pw, py) || IsPointInside(px, py + ph) ||
        IsPointInside(px + pw, py + ph))
        pet->SetPosition(px, m_y + m_height);
}

void CUIAssassinKillPoint::Deactivate() {
    m_active = false;
    CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance();
    if (!hud::ContentOn(kPetSwitch) || !ui || !ui->IsWindowOpen(kMiniPetWindow)) return;
    CUIBase* pet = ui->FindWindowById(kMiniPetWindow);
    if (!pet) return;
    // Only the horizontal span is compared: a window that Activate put below this one shares its
    // columns but not its rows, so a test of both would miss it.
    auto inside = [this](int x) { return x >= m_x && x < m_x + m_width; };
    if (inside(pet->GetX()) || inside(pet->GetX() + pet->GetWidth())) {
        pet->SetPosition(0, 117);
        pet->UpdateChildPositions();
    }
}

void CUIAssassinKillPoint::OnModelChanged(int change) {
    const std::span<const uint8_t> record = screens::KeptAnswer(kWindowId, change);
    // The setters read fixed offsets, so an empty record must not reach them.
    if (record.empty()) return;
    if (change == feed::kOwnPoints) SetOwnPoints(record.data());
    else if (change == feed::kKillList) SetKillList(record.data());
    else if (change == feed::kKillNotice) OnKillNotice(record.data());
}
