/*
 * These windows show part of a region tile enlarged, and a table row supplies the geometry,
 * control indices and visibility rules for each. SetMapOrigin copies the row's area and scales
 * next to the current screen origin, and MapCellToPoint turns tile cells into screen points from
 * those copies, so it must run first and again after a move. Visibility works in two ways:
 * ApplyContentSwitches hides controls when it is called, while Show checks the switched list on
 * every frame. Titles and map choice depend on the manager's userChose, which is false while the
 * map follows the player.
 */
#include "Interface3/MiniMap/UIWorldMapTown.h"

#include "Interface/UIControlButton.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Interface3/MiniMap/UIWorldMapTile.h"
#include "Interface3/MiniMap/WorldMapManager.h"
#include "Interface/UIHelper.h"

#include <cstring>

namespace {

using T = WorldMapTownMember;

// For the 30-control layouts of Town_E, Town_V and Town_K. A row such as {18, 46, 192} draws
// control 18 while switch 46 is on and 192 is off; -1 means that no second switch matters.
const std::vector<T::SwitchedControl>& TownSwitchesWide() {
    static const std::vector<T::SwitchedControl> table = {{15, 10, -1},  {18, 46, 192},  {22, 4, -1},
                                                          {23, 56, -1},  {26, 135, -1},  {27, 134, -1},
                                                          {19, 140, -1}, {24, 141, -1}, {25, 142, -1}};
    return table;
}
// The same switches for the 29-control layouts of Town_P and Town_Deka. The indices do not differ
// by a fixed amount (15 becomes 13, but 22 becomes 21), so one table cannot be derived from the
// other.
const std::vector<T::SwitchedControl>& TownSwitchesNarrow() {
    static const std::vector<T::SwitchedControl> table = {{13, 10, -1},  {16, 46, 192},  {21, 4, -1},
                                                          {22, 56, -1},  {25, 135, -1},  {26, 134, -1},
                                                          {17, 140, -1}, {23, 141, -1}, {24, 142, -1}};
    return table;
}

// The towns: id, layout, control count, map number, back map, search, clear and title controls,
// origin offset, area (cells), picture (pixels), scales, then the hiding, drawing and link rules.
const std::vector<T>& TownMembers() {
    // The horizontal scale is picture width over area width, for Town_V 386 / 86 = 4.488372. The
    // vertical scale is height over height in Town_V, P, Eton, M and M_1 (543 / 120 = 4.525),
    // while E, K, Deka and the Trinity town repeat the horizontal one. Nothing recomputes them, so
    // a changed area or picture size needs its scales changed too. Town_M and Town_M_1 link to
    // each other through maps 23 and 22, and both go back to map 21.
    static const std::vector<T> members = {
        {"CUIWorldMap_Town_E", 70, "WorldMap_Einhorn.ui", 30, 10, 1, 16, 28, 14, 36, 79, 65, 309, 148, 97, 610, 421,
         4.121622f, 4.121622f, T::kOriginOutsideShifted, true, {19, 24}, false, {}, TownSwitchesWide(), {}, false,
         false},
        {"CUIWorldMap_Town_V", 71, "WorldMap_Vena.ui", 30, 11, 0, 16, 28, 14, 181, 54, 269, 345, 86, 120, 386, 543,
         4.488372f, 4.525f, T::kKeepOutside, true, {19, 24}, false, {}, TownSwitchesWide(), {}, false, true},
        {"CUIWorldMap_Town_K", 72, "WorldMap_Kainon.ui", 30, 12, 6, 16, 28, 14, 68, 49, 269, 257, 109, 108, 529, 506,
         4.853211f, 4.853211f, T::kKeepOutside, true, {19, 24}, false, {}, TownSwitchesWide(), {}, false, false},
        {"CUIWorldMap_Town_P", 73, "WorldMap_Partaruka.ui", 29, 13, 9, 14, 27, 12, 76, 59, 372, 343, 98, 92, 485, 473,
         4.948979f, 5.141304f, T::kKeepOutsideLifted, true, {17, 23}, false, {}, TownSwitchesNarrow(), {}, false,
         false},
        {"CUIWorldMap_Town_Eton", 74, "WorldMap_Etton.ui", 30, 17, 16, 16, 28, 14, 93, 45, 20, 20, 149, 149, 512, 512,
         3.436242f, 3.436242f, T::kOriginOutsideShifted, true, {19, 24}, true, {},
         {{26, 135, -1}, {27, 134, -1}, {19, 140, -1}, {24, 141, -1}, {18, 46, 192}, {25, 142, -1}}, {}, false, false},
        {"CUIWorldMap_Town_Deka", 75, "WorldMap_Revdekar.ui", 29, 18, 4, 14, 27, 12, 92, 129, 0, 193, 143, 109, 571,
         535, 3.993007f, 3.993007f, T::kOriginOutside, true, {17, 23}, false, {}, TownSwitchesNarrow(), {}, false,
         false},
        {"CUIWorldMap_Town_M", 76, "WorldMap_Mont.ui", 31, 22, 21, 14, 29, 12, 62, 2, 378, 340, 70, 70, 508, 491,
         7.257143f, 7.014286f, T::kFarOutside, false, {}, false, {},
         {{27, 135, -1}, {28, 134, -1}, {17, 140, -1}, {22, 141, -1}, {16, 46, 192}, {26, 142, -1}}, {{25, 23}},
         false, false},
        {"CUIWorldMap_Town_M_1", 77, "WorldMap_Mont_a.ui", 10, 23, 21, 7, 9, 6, 62, 2, 415, 470, 20, 20, 508, 491,
         25.4f, 24.55f, T::kOriginOutside, false, {}, false, {}, {}, {{8, 22}}, true, false},
        {"CUIWorldMapTownTrinity", 559, "WorldMap_arbelon.ui", 33, 29, 7, 31, 32, 30, 63, 0, 80, 360, 75, 80, 553, 641,
         7.373333f, 7.373333f, T::kOriginOutside, true, {}, false, {10, 17, 21, 22}, {}, {}, false, false},
    };
    return members;
}

}  // namespace

const std::vector<WorldMapTownMember>& CUIWorldMapTown::Members() { return TownMembers(); }

// The header's named classes dereference the result, so every one of them needs a row with exactly
// its name.
const WorldMapTownMember* CUIWorldMapTown::MemberOf(const char* className) {
    return FindMember(TownMembers(), className);
}

CUIWorldMapTown::CUIWorldMapTown(CWorldMapManager* manager, const WorldMapTownMember& member, int x, int y, int width,
                                 int height)
    : CWorldMapParent(member.windowId, x, y, width, height), m_manager(manager), m_member(member) {
    if (LoadMapLayout(member.layout, member.controlCount)) ApplyContentSwitches();
}

void CUIWorldMapTown::ApplyContentSwitches() {
    if (!IsValid()) return;
    CUIBase* self = this;
    auto show = [&](int control, bool shown) {
        shown ? KavelUIHelper::ShowControl(self, control) : KavelUIHelper::HideControl(self, control);
    };
    if (m_member.searchNeedsContent) show(m_member.searchButton, hud::ContentOn(kSearchContent));
    // The comparison flips the rule for rows with hiddenWhen63On: normally the buttons show while
    // switch 63 is on, but for Town_Eton they show while it is off.
    const bool townButtons = hud::ContentOn(kTownButtonContent) != m_member.hiddenWhen63On;
    for (int control : m_member.hiddenBySwitch63) show(control, townButtons);
    for (int control : m_member.alwaysHidden) show(control, false);
}

// Without a map box everything keeps its old value, and until the first successful run both scales
// are 0.
void CUIWorldMapTown::SetMapOrigin() {
    CUIControlBase* box = GetMapBox();
    if (!box) return;
    mapOriginX = box->GetX() + m_member.originX;
    mapOriginY = box->GetY() + m_member.originY;
    areaLeft = m_member.areaLeft;
    areaTop = m_member.areaTop;
    areaWidth = m_member.areaWidth;
    areaHeight = m_member.areaHeight;
    areaImageWidth = m_member.imageWidth;
    areaImageHeight = m_member.imageHeight;
    m_scaleX = m_member.scaleX;
    m_scaleY = m_member.scaleY;
}

// For Town_V with the origin at (281, 154), cell (300, 400) gives c = 31 and r = 55, so x = 31 *
// 4.488372 + 281 = 420 and y = 55 * 4.525 + 154 = 402, fractions cut off.
void CUIWorldMapTown::MapCellToPoint(int cellColumn, int mapRow, int* x, int* y) {
    if (!x || !y) return;
    const int c = cellColumn - areaLeft, r = mapRow - areaTop;
    // The first column and row are excluded and the last included: Town_V takes columns 270 to 355
    // and rows 346 to 465.
    const bool inside = c > 0 && float(c) <= areaWidth && r > 0 && float(r) <= areaHeight;
    if (!inside) {
        switch (m_member.variant) {
        case T::kOriginOutside:
        case T::kOriginOutsideShifted:
            *x = mapOriginX;
            *y = mapOriginY;
            break;
        case T::kFarOutside: *x = *y = kFarAway; break;
        // The outputs are not written for these two variants, so the caller must have set them
        // beforehand.
        case T::kKeepOutsideLifted:
        case T::kKeepOutside: break;
        }
        return;
    }
    *x = int(float(c) * m_scaleX + float(mapOriginX));
    *y = int(float(r) * m_scaleY + float(mapOriginY));
    // The corrections are in screen pixels and come after the scaling. For Town_E, whose area
    // starts at 65, the shift reaches tile columns 66 to 119.
    if (m_member.variant == T::kOriginOutsideShifted && c <= 54) *x += 13;
    if (m_member.variant == T::kKeepOutsideLifted && *y > 350) *y -= 10;
}

void CUIWorldMapTown::SetRect(int x, int y, int width, int height) {
    CUIBase::SetRect(x, y, width, height);
    UpdateChildPositions();
}

bool CUIWorldMapTown::OnLButtonDown() { return PressMapControl(kTitleBar); }

// A pinned map keeps its last title, because the player's place may have nothing to do with the
// map on show.
void CUIWorldMapTown::WriteTitle() {
    if (!m_manager || m_manager->userChose) return;
    if (CUIControlTextBox* title = TextBoxAt(m_member.title))
        title->SetText(CUIWorldMapTile::BuildTitle(m_manager->GetPlayerRegionName(), m_manager->GetPlayerRoomName()));
}

bool CUIWorldMapTown::OnMouseMove() {
    if (m_member.followsOnMove) WriteTitle();
    int cx = 0, cy = 0;
    CUIControlBase::CursorPos(cx, cy);
    auto* handle = dynamic_cast<CUIControlButton*>(GetControl(kTitleBar));
    if (handle && handle->IsPressed()) {
        // Town_M_1 moves by itself; the other towns go through the manager so that the maps stay
        // at one place. Without a manager the window can still be dragged.
        if (m_member.movesAlone || !m_manager)
            SetRect(cx - m_grabX, cy - m_grabY, GetWidth(), GetHeight());
        else
            m_manager->MoveAllMaps(cx - m_grabX, cy - m_grabY);
        // The map box has moved with the window, so cell positions would lag behind the drag
        // without this.
        SetMapOrigin();
    }
    return PassMoveToControls(GetHoverTextBox(), !m_manager || m_manager->partyLabelFree) || IsPointInside(cx, cy);
}

// The first row for the control decides, and a control without a row is never switched off. Show
// asks this per frame, so a changed switch takes effect without another ApplyContentSwitches.
bool CUIWorldMapTown::IsSwitchedOff(int control) const {
    for (const T::SwitchedControl& s : m_member.switched)
        if (s.control == control)
            return !hud::ContentOn(s.contentOn) || (s.contentOff >= 0 && hud::ContentOn(s.contentOff));
    return false;
}

void CUIWorldMapTown::DrawHoverLabel() {
    CUIControlTextBox* label = GetHoverTextBox();
    if (!label || !m_manager) return;
    // NPC names show on any town map. Otherwise the label needs followsOnMove, set just for
    // Town_V, and a map that follows the player.
    if (m_manager->npcLabelShown || (m_member.followsOnMove && !m_manager->userChose)) {
        label->SetVisible(labelShown);
        DrawControl(label);
    }
}

void CUIWorldMapTown::Show() {
    if (IsDeviceLost()) return;
    for (CUIControlBase* image : m_images) DrawControl(image);
    for (size_t i = 0; i < m_controls.size(); ++i) {
        const int index = int(i);
        // The map box is not drawn, and the hover label comes last so that it lies on top.
        if (index == kMapBox || index == kHoverLabel || IsSwitchedOff(index)) continue;
        DrawControl(m_controls[i]);
    }
    // Drawn already: a new title shows from the next frame on.
    WriteTitle();
    DrawHoverLabel();
}

bool CUIWorldMapTown::OnLButtonUp() {
    const int index = ReleasedControlIndex();
    if (index < 0) return false;
    if (!m_manager) return true;
    auto click = [] { hud::PlayUiSound("click.wav"); };
    if (index == kCloseButton) {
        click();
        if (CUIMgr* ui = m_manager->GetManager()) ui->CloseWindow(CWorldMapManager::kWindowId);
    } else if (index == kFollowButton) {
        click();
        m_manager->ChooseMap(false, 0);
    } else if (index == kBackButton) {
        click();
        m_manager->ChooseMap(true, m_member.backMap);
    } else if (index == m_member.searchButton) {
        // Town_M and Town_M_1 never hide their search button by this switch, so for them this test
        // alone keeps it from acting while the content is off.
        if (hud::ContentOn(kSearchContent)) {
            click();
            m_manager->OpenNpcSearch();
        }
    } else if (index == m_member.clearButton) {
        m_manager->ClearNpcSearch();
    } else {
        for (const T::Link& link : m_member.mapLinks)
            if (link.control == index) {
                click();
                m_manager->ChooseMap(true, link.map);
            }
    }
    // Any control under the release counts as handled, including those that have no action here.
    return true;
}
