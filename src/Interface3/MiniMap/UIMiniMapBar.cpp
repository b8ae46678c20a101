#include "Interface3/MiniMap/UIMiniMapBar.h"

#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/UIControlImage.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Interface3/MainInterface/InterfaceServices.h"
#include "Text/FontClass.h"
#include "tables/RegionMgr.h"

void DrawButtonPictureAtAlpha(const CUIControlBase* button, int alpha) {
    if (!button || !button->IsVisible()) return;
    auto* picture = dynamic_cast<const CUIControlImage*>(button->GetChild(0));
    CUITextureMgr* textures = CUITextureMgr::GetInstance();
    NuvorMultiRender* batcher = NuvorMultiRender::GetInstance();
    gfx::Texture* texture = picture && textures ? textures->GetImageTexture(picture->GetImageId()) : nullptr;
    if (!texture || !batcher) return;
    batcher->DrawTextureRectColor(texture, gfx::Rect{0, 0, button->GetWidth(), button->GetHeight()}, float(button->GetX()),
                                  float(button->GetY()), 2, uint32_t(alpha) << 24 | 0xFFFFFFu, 0.0f, 1.0f);
}

void StepPulse(int& alpha, int& direction) {
    alpha += direction;
    if (alpha >= 255) alpha = 255, direction = -10;
    if (alpha <= 0) alpha = 0, direction = 10;
}

void CUIMiniMapBarBase::SetTalkCount(int count) {
    m_talkCount = count < 0 ? 0 : count;
    auto* text = dynamic_cast<CUIControlTextBox*>(GetControl(m_talkTextControl));
    if (!text || !HasAllControls()) return;
    std::string shown;
    if (m_talkCount != 0) FontClass::FormatNumber(shown, m_talkCount);
    text->SetText(shown);
}

bool CUIMiniMapBarBase::IsInTutorialRooms() {
    CRegionMgr* regions = CRegionMgr::GetInstance();
    return g_pPlayerEntity && regions && regions->GetRoom191To194Group(g_pPlayerEntity->position) != 0;
}

void CUIMiniMapBarBase::RegisterControlNames() {
    m_controlNames.clear();
    const std::vector<std::string>& names = ControlNameList();
    for (size_t i = 0; i < names.size(); ++i) m_controlNames[names[i]] = int(i);
}

int CUIMiniMapBarBase::GetControlIndexByName(std::string name) {
    const auto it = m_controlNames.find(name);
    return it == m_controlNames.end() ? -1 : it->second;
}

bool CUIMiniMapBarBase::OnLButtonDown() {
    for (CUIControlBase* control : m_controls)
        if (control->OnLButtonDown()) return true;
    return false;
}

bool CUIMiniMapBarBase::OnMouseMove() {
    for (CUIControlBase* control : m_controls) control->OnMouseMove();
    return IsMouseInRect();
}

bool CUIMiniMapBarBase::HitTest() {
    if (!HasAllControls()) return false;
    for (CUIControlBase* control : m_controls)
        if (control->IsVisible() && control->IsMouseOver()) return true;
    return false;
}

void CUIMiniMapBarBase::SetPosition(int x, int y) { MoveAndPlace(x, y); }

int CUIMiniMapBarBase::ReleasedControl(const std::vector<int>& order) const {
    if (!HasAllControls()) return -1;
    for (int index : order)
        if (GetControl(index)->OnLButtonUp()) return index;
    return -1;
}

bool CUIMiniMapBarBase::RefuseRestrictedPlayer() {
    if (!g_pPlayerEntity || !g_pPlayerEntity->IsActionRestricted()) return false;
    hud::ChatLine(hud::GameText(70396), 12);
    return true;
}

void CUIMiniMapBarBase::DrawQuestIcon(int index) {
    if (m_questSteady) {
        DrawControl(GetControl(index));
        return;
    }
    DrawPulsing(index, m_questAlpha, m_questDirection);
}

void CUIMiniMapBarBase::DrawDimmed(int index) { DrawButtonPictureAtAlpha(GetControl(index), 100); }

void CUIMiniMapBarBase::DrawPulsing(int index, int& alpha, int& direction) {
    StepPulse(alpha, direction);
    DrawButtonPictureAtAlpha(GetControl(index), alpha);
}
