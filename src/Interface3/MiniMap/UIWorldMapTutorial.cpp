/*
 * Two tutorial map windows share this base and differ by a constant record of layout, offsets and
 * scales. Update turns the player's world position into a point on the current room's picture, and
 * Show draws a rotated arrow there; a coordinate of 0 means there is nothing to draw. SetMapOrigin
 * supplies the offsets and scales for both, so it runs at construction, on activation and during a
 * drag. Unlike the other world maps, these windows are closed by their own id.
 */
#include "Interface3/MiniMap/UIWorldMapTutorial.h"

#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorDevice.h"
#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Interface3/MainInterface/InterfaceServices.h"
#include "Interface3/MiniMap/KavelMapManager.h"
#include "Interface3/MiniMap/WorldMapManager.h"
#include "Interface3/MiniMap/WorldMapParent.h"
#include "tables/RegionMgr.h"
#include "Interface/UIHelper.h"

#include <algorithm>
#include <string>

// The two small fractions are pixels per world unit: at 0.0061465502 a player 10000 units from the
// picture's left edge stands 61 pixels in.
const WorldMapTutorialMember CUIWorldMap_Tutorial::kMember = {
    79, "WorldMap_T.ui", 20, 5, 122, 0, 38, 0.0061465502f, 0.0061465502f, 7};
const WorldMapTutorialMember CUIWorldMapTrinityTutorial::kMember = {
    560, "worldmap_tutorial02.ui", 16, 8, 87, 6, 26, 0.0062111802f, 0.0067787268f, 5};

namespace {
// The order matters, because Show takes slot 0 as the player's arrow.
const char* const kTutorialMarkFiles[CUIWorldMapTutorialBase::kMarkTextureCount] = {
    "minimap_charpos.qtx", "minimap_charpos_light.qtx", "minimap_point_npc.qtx", "minimap_point_quest.qtx"};
}

CUIWorldMapTutorialBase::CUIWorldMapTutorialBase(CUIMgr* manager, const WorldMapTutorialMember& member)
    : CUIBase(member.windowId), m_manager(manager), m_member(member) {
    LoadLayout(member.layout);
    // A layout with another control count would make the fixed indices point at the wrong
    // controls, so the window is barred from opening and the rest of the setup is skipped.
    if (GetControlCount() != size_t(member.controlCount)) {
        SetOpenable(false);
        return;
    }
    // The controls must be placed first, since SetMapOrigin reads the map box's position.
    UpdateChildPositions();
    SetMapOrigin();
    ApplyContentSwitches();
    LoadMarkTextures();
}

void CUIWorldMapTutorialBase::ApplyContentSwitches() {
    if (!IsOpenable()) return;
    CUIBase* self = this;
    hud::ContentOn(kSearchContent) ? KavelUIHelper::ShowControl(self, m_member.searchButton)
                                   : KavelUIHelper::HideControl(self, m_member.searchButton);
}

CUIControlTextBox* CUIWorldMapTutorialBase::GetHoverTextBox() {
    CUIControlBase* control = GetControl(m_member.hoverLabel);
    // The type is checked before the cast, so a layout with another kind of control at this index
    // yields null and not a bad pointer.
    return control && control->GetType() == CUIControlBase::kTextBox ? static_cast<CUIControlTextBox*>(control)
                                                                     : nullptr;
}

CUIControlBase* CUIWorldMapTutorialBase::GetMapBox() {
    CUIControlBase* control = GetControl(kMapBox);
    return control && control->GetType() == CUIControlBase::kBox ? control : nullptr;
}

// Without a map box the earlier offsets and scales stay in use.
void CUIWorldMapTutorialBase::SetMapOrigin() {
    CUIControlBase* box = GetMapBox();
    if (!box) return;
    mapOriginX = box->GetX() + m_member.originX;
    mapOriginY = box->GetY() + m_member.originY;
    arrowOffsetX = 0;
    arrowOffsetY = m_member.arrowOffsetY;
    scaleX = m_member.scaleX;
    scaleY = m_member.scaleY;
}

void CUIWorldMapTutorialBase::LoadMarkTextures() {
    const std::string folder = std::string(g_pNuvor3D ? g_pNuvor3D->GetRootPath() : "") + "\\bitmaps\\interface4\\Minimap\\";
    for (int i = 0; i < kMarkTextureCount; ++i) {
        std::string path = folder + kTutorialMarkFiles[i];
        m_markTextures[i] = CUITextureMgr::LoadTexture(path, CUITextureMgr::kTextureLoadKind);
    }
}

void CUIWorldMapTutorialBase::UpdatePlayerPoint() {
    CRegionMgr* regions = CRegionMgr::GetInstance();
    KavelMiniMap::KavelMapManager* pictures = KavelMiniMap::KavelMapManager::GetInstance();
    // If the player or a manager is missing, the last point is kept. Past this line it is cleared
    // first, so a room without a picture removes the arrow.
    if (!g_pPlayerEntity || !regions || !pictures) return;
    playerX = playerY = 0;
    const float x = g_pPlayerEntity->GetX(), z = g_pPlayerEntity->GetZ();
    const KavelMiniMap::RoomPictureRecord* record = pictures->FindRoomPicture(regions->GetRoomId(x, z));
    if (!record) return;
    // Positions left of or below the picture are clamped to 0, which hides the arrow. Cutting off
    // the fraction does the same near the edge: 100 units at 0.00615 is 0.6 and becomes 0.
    playerX = int(scaleX * std::max(0.0f, x - record->left));
    playerY = int(scaleY * std::max(0.0f, z - record->bottom));
}

void CUIWorldMapTutorialBase::Update(float) {
    if (g_pNuvorDevice && g_pNuvorDevice->IsDeviceLost()) return;
    UpdatePlayerPoint();
}

void CUIWorldMapTutorialBase::Show() {
    if (g_pNuvorDevice && g_pNuvorDevice->IsDeviceLost()) return;
    for (CUIControlBase* image : m_images) DrawControl(image);
    CUIControlBase* box = GetMapBox();
    CUIControlBase* label = GetHoverTextBox();
    for (CUIControlBase* control : m_controls)
        if (control != box && control != label) DrawControl(control);
    if (!box || playerX <= 0 || playerY <= 0) return;
    gfx::Texture* arrow = CUITextureMgr::TextureOfHandle(m_markTextures[0]);
    NuvorMultiRender* batcher = NuvorMultiRender::GetInstance();
    if (!arrow || !batcher) return;
    const int w = int(arrow->Width()), h = int(arrow->Height());
    const int x = arrowOffsetX + mapOriginX + playerX - w / 2;
    // World z grows upwards and screen y downwards, so the point is measured back from the lower
    // edge. With origin 100, box height 400, an arrow 32 high, offset 38 and playerY 61, y is 100
    // + 400 - 16 - 38 - 61 = 385.
    const int y = mapOriginY + box->GetHeight() - h / 2 - arrowOffsetY - playerY;
    batcher->DrawTextureRectEx(arrow, gfx::Rect{0, 0, w, h}, float(x), float(y), 2,
                               KavelMiniMap::KavelMapManager::CameraHeading(), 1.0f);
}

// The window may have been moved by SetRect, which does not refresh the origin, so it is read
// again on opening.
void CUIWorldMapTutorialBase::Activate() {
    CUIBase::Activate();
    SetMapOrigin();
}

void CUIWorldMapTutorialBase::SetRect(int x, int y, int width, int height) {
    CUIBase::SetRect(x, y, width, height);
    UpdateChildPositions();
}

bool CUIWorldMapTutorialBase::OnLButtonDown() { return hud::PressAndStartDrag(*this, kTitleBar, m_grabX, m_grabY); }

bool CUIWorldMapTutorialBase::OnMouseMove() {
    int cx = 0, cy = 0;
    CUIControlBase::CursorPos(cx, cy);
    auto* handle = dynamic_cast<CUIControlButton*>(GetControl(kTitleBar));
    if (handle && handle->IsPressed()) {
        const int x = cx - m_grabX, y = cy - m_grabY;
        SetRect(x, y, GetWidth(), GetHeight());
        // The world maps are taken along to the same corner, so they open where this window was
        // left; without a world map manager this window moves alone.
        if (CWorldMapManager* map = FindWorldMapManager()) map->MoveAllMaps(x, y);
        SetMapOrigin();
    }
    // The first control that takes the move ends the loop, and later ones do not see it.
    for (CUIControlBase* control : m_controls)
        if (control->OnMouseMove()) return true;
    return IsPointInside(cx, cy);
}

// A release on any control counts as handled, but just two of them do something; the search button
// has no action here.
bool CUIWorldMapTutorialBase::OnLButtonUp() {
    const int index = ReleasedControlIndex();
    if (index < 0) return false;
    if (index == kCloseButton) {
        hud::PlayUiSound("click.wav");
        if (m_manager) m_manager->CloseWindow(GetId());
    } else if (index == kSoundButton) {
        hud::PlayUiSound("click.wav");
    }
    return true;
}
