/*
 * One class runs a whole family of map windows from a constant table, so two windows differ by
 * their rows and not by their code. The constructor loads the layout and registers the teleport
 * buttons; later the mouse and drawing methods look up their control indices in the row. The
 * manager holds the state shared between maps, such as whether the user pinned a map (userChose)
 * and whether an NPC label is showing. OnMouseMove picks the hover text and sets labelShown, and
 * Show draws from that, so the map origin must be current whenever the mouse moves.
 */
#include "Interface3/MiniMap/UIWorldMapTile.h"

#include "Interface/UIControlButton.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Interface3/MiniMap/WorldMapManager.h"
#include "Interface/UIHelper.h"

#include <cstring>

namespace {

using M = WorldMapTileMember;

// The tiles' data: window id, layout, tile, map number, control count, origin offset, first common
// control, the title, hover label, NPC search and clear-search controls, then the map buttons and
// the teleport buttons in the order they register.
const std::vector<M>& TileMembers() {
    // In the CUIWorldMap_1_1 row the first common control is 1, so the title bar is 1, close 2,
    // map box 3, own map 4 and whole world 5, with the hover label at 6. Windows keep a reference
    // to their row, which stays valid because this static vector is never changed. The indices
    // follow the layout, so a layout edit means updating the row's count and indices together.
    static const std::vector<M> members = {
        {"CUIWorldMap_0_2", 52, "WorldMap_19.ui", 0, 2, 28, 17, 95, 38, 0, 5, 15, 6, 16, {}, {}},
        {"CUIWorldMap_0_3", 53, "WorldMap_18.ui", 0, 3, 24, 15, 95, 38, 0, 11, 5, 12, 14, {}, {}},
        {"CUIWorldMap_0_4", 54, "WorldMap_17.ui", 0, 4, 25, 17, 95, 33, 0, 12, 5, 14, 16, {}, {}},
        {"CUIWorldMap_1_0", 55, "WorldMap_2.ui", 1, 0, 0, 24, 92, 50, 0, 12, 5, 21, 23, {{11, 11}}, {{13, 11}, {17, 401}}},
        {"CUIWorldMap_1_1", 56, "WorldMap_3.ui", 1, 1, 1, 28, 91, 51, 1, 16, 6, 25, 27, {{13, 10}}, {{21, 1}}},
        {"CUIWorldMap_1_2", 57, "WorldMap_4.ui", 1, 2, 2, 22, 93, 44, 0, 13, 5, 19, 21, {}, {{17, 402}}},
        {"CUIWorldMap_1_3", 58, "WorldMap_5.ui", 1, 3, 3, 12, 97, 48, 0, 9, 5, 10, 11, {}, {}},
        {"CUIWorldMap_1_4", 59, "WorldMap_6.ui", 1, 4, 4, 24, 92, 45, 0, 14, 5, 20, 23, {{9, 18}}, {{16, 37}, {18, 403}}},
        {"CUIWorldMap_2_0", 60, "WorldMap_7.ui", 2, 0, 5, 19, 97, 47, 0, 11, 5, 17, 18, {}, {{13, 28}}},
        {"CUIWorldMap_2_1", 61, "WorldMap_8.ui", 2, 1, 6, 24, 94, 50, 0, 13, 5, 21, 23, {{9, 12}}, {}},
        {"CUIWorldMap_2_2", 62, "WorldMap_9.ui", 2, 2, 7, 17, 95, 51, 0, 10, 5, 14, 15, {{16, 29}}, {{12, 405}}},
        {"CUIWorldMap_2_3", 63, "WorldMap_10.ui", 2, 3, 8, 12, 96, 53, 0, 7, 5, 10, 11, {}, {{8, 406}}},
        {"CUIWorldMap_2_4", 64, "WorldMap_11.ui", 2, 4, 9, 24, 94, 49, 0, 14, 5, 21, 23, {{13, 13}}, {{18, 16}}},
        {"CUIWorldMap_3_0", 65, "WorldMap_16.ui", 3, 0, 21, 21, 91, 51, 0, 12, 5, 16, 20, {{11, 22}}, {{13, 113}, {15, 407}}},
        {"CUIWorldMap_3_1", 66, "WorldMap_15.ui", 3, 1, 20, 15, 91, 51, 0, 8, 5, 9, 14, {}, {{7, 408}}},
        {"CUIWorldMap_3_2", 67, "WorldMap_14.ui", 3, 2, 19, 15, 91, 51, 0, 9, 5, 12, 14, {}, {}},
        {"CUIWorldMap_3_3", 68, "WorldMap_13.ui", 3, 3, 15, 17, 91, 51, 0, 12, 5, 15, 16, {}, {{14, 409}}, 6},
        {"CUIWorldMap_3_4", 69, "WorldMap_12.ui", 3, 4, 16, 19, 91, 51, 0, 12, 5, 17, 18, {{6, 17}}, {}},
    };
    return members;
}

constexpr uint32_t kLabelColour = 0xFFFFFFFFu;

}  // namespace

const std::vector<WorldMapTileMember>& CUIWorldMapTile::Members() { return TileMembers(); }

// The named classes in the header dereference the result, so each of their names must match a
// className in the table exactly.
const WorldMapTileMember* CUIWorldMapTile::MemberOf(const char* className) {
    return FindMember(TileMembers(), className);
}

CUIWorldMapTile::CUIWorldMapTile(CWorldMapManager* manager, const WorldMapTileMember& member, int x, int y, int width,
                                 int height)
    : CWorldMapParent(member.windowId, x, y, width, height), m_manager(manager), m_member(member) {
    // When the layout is refused, no button is switched and no teleport link is registered.
    if (!LoadMapLayout(member.layout, member.controlCount)) return;
    ApplyContentSwitches();
    for (const M::Link& link : member.teleportButtons) AddTeleportLink(link.control, link.value);
}

void CUIWorldMapTile::ApplyContentSwitches() {
    if (!IsValid()) return;
    CUIBase* self = this;
    hud::ContentOn(kSearchContent) ? KavelUIHelper::ShowControl(self, m_member.searchButton)
                                   : KavelUIHelper::HideControl(self, m_member.searchButton);
}

// Without a map box the previous origin stays. For CUIWorldMap_1_0 a box at (100, 200) gives the
// origin (192, 250).
void CUIWorldMapTile::SetMapOrigin() {
    if (CUIControlBase* box = GetMapBox()) {
        mapOriginX = box->GetX() + m_member.originX;
        mapOriginY = box->GetY() + m_member.originY;
    }
}

CUIControlTextBox* CUIWorldMapTile::GetHoverTextBox() { return TextBoxAt(m_member.hoverLabel); }

CUIControlBase* CUIWorldMapTile::GetMapBox() { return BoxAt(MapBoxIndex()); }

// This moves the window and its controls but leaves the map origin alone, so a caller that moves
// the window must also run SetMapOrigin.
void CUIWorldMapTile::SetRect(int x, int y, int width, int height) {
    CUIBase::SetRect(x, y, width, height);
    UpdateChildPositions();
}

bool CUIWorldMapTile::OnLButtonDown() { return PressMapControl(DragHandle()); }

bool CUIWorldMapTile::OnMouseMove() {
    auto* handle = dynamic_cast<CUIControlButton*>(GetControl(DragHandle()));
    if (handle && handle->IsPressed() && m_manager) {
        int cx = 0, cy = 0;
        CUIControlBase::CursorPos(cx, cy);
        // The grab offset keeps the point where the title bar was taken under the cursor. The
        // manager moves the maps together, so switching maps after a drag does not jump back.
        m_manager->MoveAllMaps(cx - m_grabX, cy - m_grabY);
        SetMapOrigin();
    }
    // The label follows the cursor: it never takes the move itself.
    if (PassMoveToControls(GetHoverTextBox(), !m_manager || m_manager->partyLabelFree)) return true;
    // While an NPC label is showing, its text and labelShown must survive, so the region lookup
    // below is skipped.
    if (m_manager && m_manager->npcLabelShown) return true;
    // Cleared on every move that gets this far, so the label goes away once the cursor leaves the
    // picture.
    labelShown = false;
    int cx = 0, cy = 0;
    CUIControlBase::CursorPos(cx, cy);
    CUIControlBase* box = GetMapBox();
    // The cursor must be over the box and within the square of kMapCells pixels from the origin;
    // the upper bounds are exclusive, so the offsets passed on run from 0 to kMapCells - 1.
    if (box && box->HitTest(cx, cy) && cx >= mapOriginX && cx < mapOriginX + kMapCells && cy >= mapOriginY &&
        cy < mapOriginY + kMapCells) {
        std::string region, room;
        // One pixel is one cell, so the offset from the origin is already the cell. Without a
        // manager both names stay empty and the label shows no text.
        if (m_manager) m_manager->GetRegionNamesAt(cx - mapOriginX, cy - mapOriginY, &region, &room);
        if (CUIControlTextBox* text = GetHoverTextBox()) {
            labelShown = true;
            text->SetText(BuildHoverText(region, room));
            text->SetColours(kLabelColour, text->GetHoverColour(), text->GetPressedColour());
            // Centres the label on the cursor with its lower edge 7 pixels below it: for a cursor
            // at (300, 200) and an 80 x 20 label the corner is (260, 187).
            text->SetPosition(cx - text->GetWidth() / 2, cy - text->GetHeight() + 7);
        }
    }
    return IsPointInside(cx, cy);
}

std::string CUIWorldMapTile::BuildHoverText(const std::string& region, const std::string& room) {
    std::string text = region;
    if (!room.empty()) text += " - " + room;
    return text;
}

std::string CUIWorldMapTile::BuildTitle(const std::string& region, const std::string& room) {
    std::string title;
    if (!region.empty()) title += "[ " + region + " ]";
    if (!room.empty()) title += " - [ " + room + " ]";
    return title;
}

// While the map follows the player the title is rewritten each frame; once the user has pinned a
// map it keeps its last text.
void CUIWorldMapTile::Show() {
    if (IsDeviceLost()) return;
    // The title is brought up to date before it is drawn.
    if (m_manager && !m_manager->userChose)
        if (CUIControlTextBox* title = TextBoxAt(m_member.title))
            title->SetText(BuildTitle(m_manager->GetPlayerRegionName(), m_manager->GetPlayerRoomName()));
    // Images go first as the background. The map box is left out, and the hover label waits until
    // the end so that no control covers it.
    for (CUIControlBase* image : m_images) DrawControl(image);
    CUIControlTextBox* label = GetHoverTextBox();
    CUIControlBase* box = GetMapBox();
    for (CUIControlBase* control : m_controls)
        if (control != box && control != label) DrawControl(control);
    if (!m_manager) return;
    // On a pinned map the label is drawn just for NPC names, so region names under the cursor
    // appear only while the map follows the player.
    if ((m_manager->npcLabelShown || !m_manager->userChose) && label) {
        label->SetVisible(labelShown);
        DrawControl(label);
    }
}

// A release that hits no control returns false and is left to others; one on a control counts as
// handled, even where no branch acts on it. The common controls are tested first, so a table link
// must not reuse their indices.
bool CUIWorldMapTile::OnLButtonUp() {
    const int index = ReleasedControlIndex();
    if (index < 0) return false;
    if (!m_manager) return true;
    auto click = [] { hud::PlayUiSound("click.wav"); };
    if (index == CloseButton()) {
        click();
        if (CUIMgr* ui = m_manager->GetManager()) ui->CloseWindow(CWorldMapManager::kWindowId);
    } else if (index == OwnMapButton()) {
        click();
        // False ends the pinning and returns to following the player; the branches that pass true
        // pin the map with the given number.
        m_manager->ChooseMap(false, 0);
    } else if (index == WholeWorldButton()) {
        click();
        m_manager->ChooseMap(true, CWorldMapManager::kWholeWorldKey);
    } else if (index == m_member.searchButton) {
        // The switch is asked again at the click, so the button does nothing when the content is
        // off, whatever its visible state.
        if (hud::ContentOn(kSearchContent)) {
            click();
            m_manager->OpenNpcSearch();
        }
    } else if (index == m_member.clearButton) {
        m_manager->ClearNpcSearch();
    } else if (index == m_member.soundOnlyControl) {
        // The default of -1 never matches here, because negative indices have already returned.
        click();
    } else {
        for (const M::Link& link : m_member.mapButtons)
            if (link.control == index) {
                click();
                m_manager->ChooseMap(true, link.value);
                return true;
            }
        for (const M::Link& link : m_member.teleportButtons)
            if (link.control == index) {
                // The destination was registered in the constructor under this control index, so
                // the index alone is enough.
                UseTeleportLink(index);
                return true;
            }
    }
    return true;
}
