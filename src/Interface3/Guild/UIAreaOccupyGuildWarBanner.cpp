/*
 * Shows one war banner for a few seconds and then closes itself. A war state or a model change
 * picks the picture, ShowPicture stamps the time and sizes the window, Update watches the age, and
 * Show shifts the banner clear of open war windows before drawing. OpenWarBanner opens the window
 * without choosing a picture, so the caller has to set one.
 */
#include "Interface3/Guild/UIAreaOccupyGuildWarBanner.h"

#include "Network/AreaOccupationMessages.h"
#include "Interface/UIControlBase.h"
#include "Interface/UIMgr.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "app/state/NuvorSystem.h"

#include <vector>

CUIAreaOccupyGuildWarBanner::CUIAreaOccupyGuildWarBanner(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    LoadLayout("GuildWar_Banner.ui");
    if (int(m_images.size()) != kPictureCount) SetOpenable(false);
}

void CUIAreaOccupyGuildWarBanner::SetNoticeKind(int state) {
    switch (state) {
        case 2: ShowPicture(1); break;
        case 3: ShowPicture(0); break;
        case 4: ShowPicture(7); break;
        default: ShowPicture(-1); break;
    }
}

void CUIAreaOccupyGuildWarBanner::ShowPicture(int picture) {
    // Anything outside 0 to 8 becomes -1, which Show doesn't draw and Update treats as already
    // expired.
    m_picture = picture >= 0 && picture < kPictureCount ? picture : -1;
    m_shownAt = FrameClockNow();
    const CUIControlBase* image = GetImageControl(m_picture);
    if (!image) return;
    const int w = image->GetWidth();
    const int halves = m_picture == 0 ? 1 : 2;
    // With halves 400 wide on a 1024 wide screen, a paired banner starts at (1024 - 800) / 2 = 112
    // and the single picture 0 at (1024 - 400) / 2 = 312.
    const int x = (GetScreenWidth() - halves * w) / 2, y = GetScreenHeight() / 5;
    // The second half stands right of the first.
    if (CUIControlBase* second = halves == 2 ? GetImageControl(m_picture + 1) : nullptr) second->SetOffset(w, 0);
    if (CUIControlBase* first = GetImageControl(m_picture)) first->SetOffset(0, 0);
    CUIBase::SetRect(x, y, halves * w, image->GetHeight());
    UpdateChildPositions();
}

void CUIAreaOccupyGuildWarBanner::Update(float) {
    // No picture, or an age of 5.0 seconds or more, falls through to the close.
    if (m_picture >= 0 && FrameClockNow() - m_shownAt < kShownSeconds) return;
    if (CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance()) ui->CloseWindowLater(kWindowId);
}

void CUIAreaOccupyGuildWarBanner::StandClearOfTheWarWindows() {
    CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance();
    if (!ui) return;
    std::vector<gfx::Rect> windows;
    for (int id : {screens::kAreaWarScoreWindow, screens::kAreaWarInfoWindow})
        if (const CUIBase* window = ui->IsWindowOpen(id) ? ui->FindWindowById(id) : nullptr) windows.push_back(hud::ScreenBox(*window));
    // Measured from the resting height and not from the current one, so the banner moves back up
    // once the window that pushed it down has closed.
    const int top = GetScreenHeight() / 5;
    const int y = hud::TopBelowCrossedBoxes({m_x, top, m_x + m_width, top + m_height}, windows);
    if (y == m_y) return;
    CUIBase::SetRect(m_x, y, m_width, m_height);
    UpdateChildPositions();
}

void CUIAreaOccupyGuildWarBanner::Show() {
    if (m_picture < 0) return;
    StandClearOfTheWarWindows();
    DrawControl(GetImageControl(m_picture));
    if (m_picture != 0) DrawControl(GetImageControl(m_picture + 1));
}

CUIAreaOccupyGuildWarBanner* OpenWarBanner(CUIMgr* manager) {
    if (!manager) manager = CUIMgr::GetInstance();
    auto* banner = manager ? dynamic_cast<CUIAreaOccupyGuildWarBanner*>(manager->FindWindowById(CUIAreaOccupyGuildWarBanner::kWindowId)) : nullptr;
    if (!banner) return nullptr;
    manager->OpenWindow(CUIAreaOccupyGuildWarBanner::kWindowId, 0);
    return banner;
}

void CUIAreaOccupyGuildWarBanner::OnModelChanged(int change) {
    if (change == areawar::kBannerNotice3) ShowNotice3();
    if (change == areawar::kBannerNotice5) ShowNotice5();
}
