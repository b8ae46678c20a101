// The dungeon entry questions (434 elemental, 527 mission dungeon), the mission dungeon's time left
// (526) and what the dungeon run windows share.
#include "Interface/UIControlBase.h"
#include "Interface/UIControlImage.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Frame/GameDocFrame.h"
#include "Interface3/MainInterface/InterfaceServices.h"
#include "Interface3/PvpDungeon/IndunWindowKit.h"
#include "Interface3/PvpDungeon/UIIndunEnter.h"
#include "Interface3/PvpDungeon/UIIndunEshikinaEnter.h"
#include "Interface3/PvpDungeon/UIIndunEshikinaMission.h"
#include "Interface3/PvpDungeon/UIIndunStageReward.h"
#include "rules/IndunElement.h"
#include "rules/IndunEshikina.h"
#include "tables/IndunTables.h"
#include "tables/TextMgr.h"
#include "app/state/DeveloperTrace.h"

#include "EngineLib/Src/render/NuvorSoundSystem.h"

#include <cstdio>
#include <cstring>
#include <string>

// Null outside a game frame, so callers test the result. A dynamic_cast of that null is null as
// well, which lets them cast and test in one step.
CIndunSystem* IndunOfGameFrame() { return g_pGameDocFrame ? g_pGameDocFrame->GetIndunLogic() : nullptr; }

// A control that is missing or is not a text box is skipped silently, since the cast gives null
// for both.
void SetIndunText(CUIBase& window, int control, const std::string& text) {
    if (auto* box = dynamic_cast<CUIControlTextBox*>(window.GetControl(control))) box->SetText(text);
}

void PlayIndunSound(const char* name) {
    if (NuvorSoundSystem* sound = NuvorSoundSystem::GetInstance()) sound->PlaySound(name, false, 0.0f);
}

// 3725 seconds give "01 : 02 : 05". Hours are not capped, so 360000 gives "100 : 00 : 00". A
// negative remainder sets minutes and seconds to 0: -5 shows as "00 : 00 : 00".
std::string IndunClockHms(int64_t seconds) {
    const int64_t hours = seconds / 3600;
    int64_t minutes = seconds % 3600 / 60, secs = seconds % 60;
    if (minutes < 0 || minutes > 59 || secs < 0 || secs > 59) minutes = secs = 0;
    char text[64];
    std::snprintf(text, sizeof text, "%02lld : %02lld : %02lld", (long long)hours, (long long)minutes, (long long)secs);
    return text;
}

// For times below one hour: 125 gives "02 : 05". From 3600 seconds on the minutes exceed 59 and
// the text becomes "00 : 00".
std::string IndunClockMs(int64_t seconds) {
    int64_t minutes = seconds / 60, secs = seconds % 60;
    if (minutes < 0 || minutes > 59 || secs < 0 || secs > 59) minutes = secs = 0;
    char text[32];
    std::snprintf(text, sizeof text, "%02lld : %02lld", (long long)minutes, (long long)secs);
    return text;
}

// Null when the control is missing or is not an image, so callers that draw the texture need to
// allow for null.
gfx::Texture* IndunControlTexture(const CUIBase& window, int control) {
    const auto* image = dynamic_cast<const CUIControlImage*>(window.GetControl(control));
    return image ? InterfaceImageTexture(image->GetImageId()) : nullptr;
}

// Reads the anchor without a null test, so it must be given an existing control.
std::pair<float, float> IndunAnchorPlace(const CUIControlBase* anchor) {
    return {float(anchor->GetX()), float(anchor->GetY())};
}

// Expects ten consecutive controls in the order of the digits 0 to 9, so that digit[d] can be
// indexed by value. One that is no image leaves a null entry.
void IndunDigitTextures::Load(const CUIBase& window, int firstControl) {
    for (int d = 0; d < 10; ++d) digit[d] = IndunControlTexture(window, firstControl + d);
}

bool IndunDrag::Inside(CUIBase& window) { return window.IsMouseInRect(); }
int IndunDrag::ControlCount(CUIBase& window) { return int(window.GetControlCount()); }
bool IndunDrag::ReleaseControl(CUIBase& window, int index) { return window.GetControl(index)->OnLButtonUp(); }

// Offers the press to each control and then starts a drag wherever inside the window it fell, on a
// button too. A press outside changes nothing and returns false.
bool IndunDrag::Press(CUIBase& window) {
    if (!Inside(window)) return false;
    for (int i = 0; i < ControlCount(window); ++i) window.GetControl(i)->OnLButtonDown();
    Grab(window);
    return true;
}

// Keeps the cursor's offset from the window corner so that the window does not jump to the cursor.
// Cursor 300 on a window at 250 stores 50, and moving to 320 places the window at 270.
void IndunDrag::Grab(CUIBase& window) {
    int x = 0, y = 0;
    CUIControlBase::CursorPos(x, y);
    dx = x - window.GetX();
    dy = y - window.GetY();
    on = true;
}

bool IndunDrag::Move(CUIBase& window, bool snap) {
    // The controls hear of the movement even when nothing is dragged.
    for (int i = 0; i < ControlCount(window); ++i) window.GetControl(i)->OnMouseMove();
    if (on) {
        int x = 0, y = 0;
        CUIControlBase::CursorPos(x, y);
        x -= dx;
        y -= dy;
        // Snapping corrects the position before it is applied, and the children are placed after
        // it because they follow the window's position.
        if (snap) SnapToScreenEdges(x, y, window.GetWidth(), window.GetHeight());
        window.SetPosition(x, y);
        window.UpdateChildPositions();
    }
    return Inside(window);
}

// ---- 434 ----

CUIIndunEnter::CUIIndunEnter(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    LoadLayout("edungeon_position.ui");
    if (GetControlCount() != kControlCount) return;
    UpdateChildPositions();
}

void CUIIndunEnter::Activate() {
    CUIBase::Activate();
    ResetPosition();
    UpdateChildPositions();
    // Asks for the stage data on opening. Update reads the stage number each frame, so the text
    // appears when the number is there, with no separate notice.
    if (auto* dungeon = dynamic_cast<CIndunElement*>(IndunOfGameFrame())) dungeon->RequestStageInfo();
}

void CUIIndunEnter::Update(float) {
    auto* dungeon = dynamic_cast<CIndunElement*>(IndunOfGameFrame());
    // Stage 0 counts as not yet known and leaves the text alone. Otherwise it reads like "3 / 10",
    // with a total of 0 if there is no stage table.
    if (!dungeon || dungeon->GetStageNumber() == 0) return;
    CIndunStageMgr* stages = CIndunStageMgr::GetInstance();
    const int count = stages ? stages->GetStageCount(dungeon->GetDungeonType()) : 0;
    SetIndunText(*this, kStageText, std::to_string(dungeon->GetStageNumber()) + " / " + std::to_string(count));
}

bool CUIIndunEnter::OnLButtonDown() { return m_drag.Press(*this); }
bool CUIIndunEnter::OnMouseMove() { return m_drag.Move(*this, true); }

bool CUIIndunEnter::OnLButtonUp() {
    m_drag.Release(*this, [&](int i) {
        CUIMgr* ui = CUIMgr::GetInstance();
        if (i == kClose || i == kCancel) {
            if (ui) ui->CloseWindowLater(kWindowId);
            // The entry is given up: the dungeon logic ends for the player.
            if (g_pGameDocFrame) g_pGameDocFrame->DeleteIndunLogic();
        } else if (i == kEnter) {
            if (ui) ui->CloseWindowLater(kWindowId);
            // Unlike cancelling, entering keeps the dungeon logic, which has to send the request.
            if (CIndunSystem* dungeon = IndunOfGameFrame()) dungeon->RequestEnter();
        }
    });
    return false;
}

// Ignores the position passed in and snaps the window at its present place; only the size is taken
// over.
void CUIIndunEnter::SetRect(int, int, int width, int height) { SnapRect(GetX(), GetY(), width, height); }

// ---- 527 and 526 ----

namespace KavelUIHelper {

// Close and cancel share one handler. Both only close the window and, unlike in the elemental
// question, leave the dungeon logic in place.
CUIIndunEshikinaEnter::CUIIndunEshikinaEnter() : UIHelperTableWindow(kWindowId, "ashkina_position.ui") {
    m_dragButton = kHandle;
    m_draggable = true;
    m_buttonHandlers.Register(kEnter, kLButtonUp, &CUIIndunEshikinaEnter::OnEnter);
    m_buttonHandlers.Register(kClose, kLButtonUp, &CUIIndunEshikinaEnter::OnClose);
    m_buttonHandlers.Register(kCancel, kLButtonUp, &CUIIndunEshikinaEnter::OnClose);
    ResetPosition();
}

void CUIIndunEshikinaEnter::OnEnter(const UIEventRecord&) {
    if (CUIMgr* ui = CUIMgr::GetInstance()) ui->CloseWindowLater(kWindowId);
    if (CIndunSystem* dungeon = IndunOfGameFrame()) dungeon->RequestEnter();
}

void CUIIndunEshikinaEnter::OnClose(const UIEventRecord&) {
    if (CUIMgr* ui = CUIMgr::GetInstance()) ui->CloseWindow(kWindowId);
}

// Polls the dungeon logic each frame until both times are non-zero, then keeps those values and
// only writes the texts. The times first appear on the update after they were read; until then the
// layout's own text stays.
void CUIIndunEshikinaEnter::Update(float seconds) {
    UIHelperTableWindow::Update(seconds);
    if (m_initialised) {
        if (m_firstTime) SetIndunText(*this, kFirstTime, IndunClockHms(m_firstTime));
        if (m_secondTime) SetIndunText(*this, kSecondTime, IndunClockHms(m_secondTime));
        return;
    }
    auto* dungeon = dynamic_cast<CIndunEshikina*>(IndunOfGameFrame());
    if (!dungeon) return;
    // The mission information answer: its first and third values are the two times, the second
    // the level.
    m_firstTime = dungeon->GetMissionValueA();
    m_secondTime = dungeon->GetMissionValueC();
    m_level = int16_t(dungeon->GetStageNumber());
    if (m_firstTime && m_secondTime) m_initialised = true;
    CIndunInfoMgr* infos = CIndunInfoMgr::GetInstance();
    const IndunInfoRecord* info = infos ? infos->GetIndunInfo(dungeon->GetDungeonType()) : nullptr;
    if (!info) return;
    CTextMgr* texts = CTextMgr::GetInstance();
    const char* suffix = texts ? texts->GetText(kTitleText) : nullptr;
    const std::string name(info->Name, strnlen(info->Name, sizeof info->Name));
    // The suffix follows the level without a space, so any space must be part of the text itself.
    // A missing suffix adds nothing.
    SetIndunText(*this, kTitle, name + " " + std::to_string(m_level) + (suffix ? suffix : ""));
}

CUIIndunEshikinaMission::CUIIndunEshikinaMission() : UIHelperTableWindow(kWindowId, "ashkina_mission.ui") {
    m_dragButton = kHandle;
    m_draggable = true;
    ResetPosition();
}

void CUIIndunEshikinaMission::Update(float seconds) {
    UIHelperTableWindow::Update(seconds);
    CIndunSystem* dungeon = IndunOfGameFrame();
    const uint32_t left = dungeon ? dungeon->GetRemainingSeconds() : 0;
    // At 0 the text is not written, so the last time shown stays.
    if (left) SetIndunText(*this, kTimeText, IndunClockHms(left));
}

}  // namespace KavelUIHelper

// ---- 421 ----

CUIIndunStageReward::CUIIndunStageReward(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    LoadLayout("edungeon_sclear1.ui");
    if (GetControlCount() != kControlCount) return;
    UpdateChildPositions();
}

// Does not call ResetPosition, so the window opens where it last stood.
void CUIIndunStageReward::Activate() {
    CUIBase::Activate();
    UpdateChildPositions();
}

void CUIIndunStageReward::SetScore(int score) { SetIndunText(*this, kScoreText, std::to_string(score)); }

void CUIIndunStageReward::SetRate(float rate) {
    // Up to four decimals, as a player reads a share: 10%, 12.5%, 0.0125% (not 10.0000%).
    char text[64];
    // 64 bytes are enough for any float: the largest has 39 digits before the point, plus the
    // point and four decimals.
    std::snprintf(text, sizeof text, "%0.4f", double(rate));
    std::string shown = text;
    // Zeros are cut only after a decimal point, so a text without one, such as "inf", is left
    // whole. "12.5000" becomes "12.5"; "10.0000" becomes "10." and then loses the point.
    if (shown.find('.') != std::string::npos) {
        shown.erase(shown.find_last_not_of('0') + 1);
        if (shown.back() == '.') shown.pop_back();
    }
    // A tiny negative rate such as -0.00001 prints as "-0.0000" and is trimmed to "-0", so the
    // sign is dropped here.
    if (shown == "-0") shown = "0";
    SetIndunText(*this, kRateText, shown + "%");
    DeveloperTrace(("dungeon stage reward rate: " + shown + "%").c_str());
}

bool CUIIndunStageReward::OnLButtonUp() {
    m_drag.Release(*this, [&](int i) {
        if (i == kClose)
            if (CUIMgr* ui = CUIMgr::GetInstance()) ui->CloseWindow(kWindowId);
    });
    return false;
}

// Copies score and rate from the shared board when the stage reward is reported; other changes are
// ignored.
void CUIIndunStageReward::OnModelChanged(int change) {
    if (change != indunelement::kStageRewardSet) return;
    const indunelement::Board& board = indunelement::GetBoard();
    SetScore(board.score);
    SetRate(board.rate);
}
