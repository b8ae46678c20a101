/*
 * Shows the picture of the room the player is in, with marks for party members and an arrow for
 * the player. Activate looks up the room's record, and Show calls UpdateGeometry to work out the
 * picture's place and world range from it. WorldToPicture depends on those numbers; Update uses it
 * to place the marks, and DrawArrow uses it for the player. Deactivate drops the record, so the
 * next Activate looks the room up again. Dragging, closing and changing maps are passed to the
 * world map manager.
 */
#include "Interface3/MiniMap/UIWorldMapDungeon.h"

#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIControlImage.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Interface3/MainInterface/InterfaceServices.h"
#include "Interface3/MiniMap/KavelMapManager.h"
#include "Interface3/MiniMap/UIWorldMapTile.h"
#include "Interface3/MiniMap/WorldMapManager.h"
#include "Skill/PartyMgr.h"
#include "tables/RegionMgr.h"

namespace {

constexpr int kDungeonOriginX = 95, kDungeonOriginY = 38;
constexpr uint32_t kDungeonArrowColour = 0xFAFFFFFFu;

// Gives null when the control is not an image or there is no texture manager. Update needs the
// texture only for its size, to centre a mark.
gfx::Texture* DungeonMarkTexture(CUIControlBase* control) {
    auto* image = dynamic_cast<CUIControlImage*>(control);
    CUITextureMgr* textures = CUITextureMgr::GetInstance();
    return image && textures ? CUITextureMgr::TextureOfHandle(textures->GetImageRef(image->GetImageId())) : nullptr;
}

}  // namespace

CUIWorldMapDungeon::CUIWorldMapDungeon(CWorldMapManager* manager, int x, int y, int width, int height)
    : CWorldMapParent(kWindowId, x, y, width, height), m_manager(manager) {
    LoadLayout(kLayout);
    // A layout with a different number of controls would make the control indexes point at the
    // wrong items, so the window is made unopenable and left unplaced.
    if (GetControlCount() == 0 || GetControlCount() != size_t(kControlCount)) {
        SetOpenable(false);
        return;
    }
    // The children must be in place first, because the map origin is read from the map box's
    // position.
    UpdateChildPositions();
    SetMapOrigin();
    labelShown = false;
}

void CUIWorldMapDungeon::SetMapOrigin() {
    if (CUIControlBase* box = BoxAt(kMapBox)) {
        // With the box at (100, 50) the origin is (195, 88). Without a box the old origin stays.
        mapOriginX = box->GetX() + kDungeonOriginX;
        mapOriginY = box->GetY() + kDungeonOriginY;
    }
}

void CUIWorldMapDungeon::SetRect(int x, int y, int width, int height) {
    CUIBase::SetRect(x, y, width, height);
    UpdateChildPositions();
}

void CUIWorldMapDungeon::Activate() {
    if (m_arrowTexture.IsNull() && m_manager) m_arrowTexture = m_manager->GetPlayerArrowTexture();
    // The room is looked up only while no record is held, so the same picture stays until
    // Deactivate clears it.
    if (m_record) return;
    CRegionMgr* regions = CRegionMgr::GetInstance();
    KavelMiniMap::KavelMapManager* pictures = KavelMiniMap::KavelMapManager::GetInstance();
    if (!g_pPlayerEntity || !regions || !pictures) return;
    m_record = pictures->FindRoomPicture(regions->GetRoomId(g_pPlayerEntity->GetX(), g_pPlayerEntity->GetZ()));
}

void CUIWorldMapDungeon::Deactivate() {
    m_arrowTexture = ResHandle();
    m_record = nullptr;
}

void CUIWorldMapDungeon::UpdateGeometry() {
    gfx::Texture* picture = m_record ? CUITextureMgr::TextureOfHandle(m_record->texture) : nullptr;
    CUIControlBase* box = BoxAt(kMapBox);
    if (!picture || !box) return;
    m_pictureWidth = float(picture->Width());
    m_pictureHeight = float(picture->Height());
    // The picture keeps its own size and is centred in the box. With a box at x 100 and 500 wide,
    // a picture 400 wide starts at 250 - 200 + 100 = 150.
    m_pictureX = int(float(box->GetWidth() / 2) - m_pictureWidth * 0.5f + float(box->GetX()));
    m_pictureY = int(float(box->GetHeight() / 2) - m_pictureHeight * 0.5f + float(box->GetY()));
    m_left = int(m_record->left);
    m_right = int(m_record->right);
    m_top = int(m_record->top);
    m_bottom = int(m_record->bottom);
    m_worldWidth = float(m_right - m_left);
    // World z grows upwards on the map, so the height is top minus bottom.
    m_worldHeight = float(m_top - m_bottom);
}

bool CUIWorldMapDungeon::WorldToPicture(float x, float z, float* sx, float* sy) const {
    // A record of no width or height places nothing (the picture itself is still drawn).
    if (m_worldWidth == 0.0f || m_worldHeight == 0.0f || m_pictureWidth == 0.0f || m_pictureHeight == 0.0f)
        return false;
    *sx = (x - float(m_left)) / (m_worldWidth / m_pictureWidth) + float(m_pictureX);
    *sy = m_pictureHeight - (z - float(m_bottom)) / (m_worldHeight / m_pictureHeight) + float(m_pictureY);
    return true;
}

void CUIWorldMapDungeon::Update(float) {
    CPartyMgr* party = g_pPlayerEntity ? g_pPlayerEntity->GetParty() : nullptr;
    // Outside a party the marks keep their last state; Show makes the same party test before it
    // draws them.
    if (IsDeviceLost() || !party || !party->IsInParty()) return;
    // Hiding all marks first keeps a member who has left from leaving a mark behind.
    for (int i = kFirstMark; i <= kLastMark; ++i)
        if (CUIControlBase* mark = GetControl(i)) mark->SetVisible(false);
    int slot = kFirstMark;
    CUIControlBase* box = BoxAt(kMapBox);
    for (int n = 0; n < party->GetCount(); ++n) {
        const NuvorID2 id = party->GetMemberIdAt(n);
        const CPartyMember* member = party->FindMember(id.id);
        // The player's own entry is skipped before a slot is used, since DrawArrow shows the
        // player.
        if (!member || id.id == g_pPlayerEntity->GetId()) continue;
        // Members beyond the last mark get a null control and are left out.
        CUIControlBase* mark = slot <= kLastMark ? GetControl(slot) : nullptr;
        ++slot;
        gfx::Texture* picture = mark && mark->GetType() == CUIControlBase::kImage ? DungeonMarkTexture(mark) : nullptr;
        if (!picture) continue;
        float sx = 0, sy = 0;
        if (!box || !WorldToPicture(member->position[0], member->position[2], &sx, &sy)) {
            mark->SetVisible(false);
            continue;
        }
        // Half the picture's size is taken off, so its middle lies on the member's position and
        // not its corner.
        mark->SetPosition(int(sx - float(picture->Width() / 2)), int(sy - float(picture->Height() / 2)));
        mark->SetVisible(true);
    }
}

void CUIWorldMapDungeon::Show() {
    if (IsDeviceLost()) return;
    for (CUIControlBase* image : m_images) DrawControl(image);
    for (size_t i = 0; i < m_controls.size(); ++i) {
        const int index = int(i);
        // The map box only gives the picture's place and is not drawn here. The marks are drawn
        // separately, after the picture.
        if (index == kMapBox || (index >= kFirstMark && index <= kLastMark)) continue;
        DrawControl(m_controls[i]);
    }
    // The title follows the player's own region and room only until the user has chosen a map.
    if (m_manager && !m_manager->userChose)
        if (CUIControlTextBox* title = TextBoxAt(kTitle))
            title->SetText(CUIWorldMapTile::BuildTitle(m_manager->GetPlayerRegionName(), m_manager->GetPlayerRoomName()));
    // A missing arrow texture also keeps the picture and the marks from being drawn.
    if (!m_record || m_arrowTexture.IsNull()) return;
    // This must come before the picture and the arrow are drawn, since both use the position it
    // computes.
    UpdateGeometry();
    NuvorMultiRender* batcher = NuvorMultiRender::GetInstance();
    if (gfx::Texture* picture = CUITextureMgr::TextureOfHandle(m_record->texture); picture && batcher)
        batcher->DrawTexture(picture, float(m_pictureX), float(m_pictureY), 2);
    CPartyMgr* party = g_pPlayerEntity ? g_pPlayerEntity->GetParty() : nullptr;
    if (party && party->IsInParty())
        for (int i = kFirstMark; i <= kLastMark; ++i)
            if (CUIControlBase* mark = GetControl(i); mark && mark->IsVisible()) DrawControl(mark);
    DrawArrow();
}

void CUIWorldMapDungeon::DrawArrow() {
    CUIMgr* ui = m_manager ? m_manager->GetManager() : nullptr;
    if (!ui || !ui->FindWindowById(CUIMiniMap::kWindowId) || !g_pPlayerEntity) return;
    float sx = 0, sy = 0;
    if (!WorldToPicture(g_pPlayerEntity->GetX(), g_pPlayerEntity->GetZ(), &sx, &sy)) return;
    gfx::Texture* arrow = CUITextureMgr::TextureOfHandle(m_arrowTexture);
    NuvorMultiRender* batcher = NuvorMultiRender::GetInstance();
    if (!arrow || !batcher) return;
    const int w = int(arrow->Width()), h = int(arrow->Height());
    // Half of w - 1 is taken off to centre the arrow: 33 pixels wide at sx 200 starts at 184. The
    // heading passed on is the camera's, not the player's.
    batcher->DrawTextureRectColor(arrow, gfx::Rect{0, 0, w, h}, float(int(sx - float(w - 1) * 0.5f)),
                                  float(int(sy - float(h - 1) * 0.5f)), 2, kDungeonArrowColour,
                                  KavelMiniMap::KavelMapManager::CameraHeading(), 1.0f);
}

bool CUIWorldMapDungeon::OnMouseMove() {
    int cx = 0, cy = 0;
    CUIControlBase::CursorPos(cx, cy);
    auto* handle = dynamic_cast<CUIControlButton*>(GetControl(kTitleBar));
    if (handle && handle->IsPressed() && m_manager) {
        // Taking off the grab offset keeps the held point under the cursor: cursor x 300 with grab
        // 20 gives 280. The box moves with the maps, so the origin is read again afterwards.
        m_manager->MoveAllMaps(cx - m_grabX, cy - m_grabY);
        SetMapOrigin();
    }
    if (PassMoveToControls(nullptr, !m_manager || m_manager->partyLabelFree)) return true;
    // A shown NPC label counts as taking the mouse, even with the cursor outside this window.
    if (m_manager && m_manager->npcLabelShown) return true;
    return IsPointInside(cx, cy);
}

bool CUIWorldMapDungeon::OnLButtonUp() {
    const int index = ReleasedControlIndex();
    if (index < 0) return false;
    // Without a manager the click is still taken, but no button can act.
    if (!m_manager) return true;
    if (index == kCloseButton) {
        hud::PlayUiSound("click.wav");
        // This closes the manager's window, not just the dungeon view.
        if (CUIMgr* ui = m_manager->GetManager()) ui->CloseWindow(CWorldMapManager::kWindowId);
    } else if (index == kOwnMapButton) {
        hud::PlayUiSound("click.wav");
        // Passing false goes back to the player's own map, while the button below passes true with
        // the whole-world key.
        m_manager->ChooseMap(false, 0);
    } else if (index == kWholeWorldButton) {
        hud::PlayUiSound("click.wav");
        m_manager->ChooseMap(true, CWorldMapManager::kWholeWorldKey);
    }
    return true;
}
