// The party roulette of the special reward (423).
#include "Interface3/PvpDungeon/UIIndunSpecialDice.h"

#include "EntityObject/PlayerEntity.h"
#include "Interface/UIControlBase.h"
#include "Interface/UIMgr.h"
#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "Interface3/PvpDungeon/HonorKit.h"
#include "Interface3/PvpDungeon/UIIndunSpecialItem.h"
#include "Actor/SceneGraph.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "item/ItemScript.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemSlotManager.h"
#include "Skill/PartyMgr.h"
#include "item/NuvorItemManager.h"
#include "rules/IndunElement.h"

#include <algorithm>
#include <string>

// Runs a light over the rows of the party until it rests on the winner, then opens the reward
// window and closes itself. The winner's id comes in through OnModelChanged and has to be there
// before Activate, because the winner's row is looked up only then. Update moves the roulette
// through running, homing and done to idle, on elapsed time. Show draws the rows, portraits,
// lights and reward, and fades the old lights by one step per drawing.
CUIIndunSpecialDice::CUIIndunSpecialDice(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    LoadLayout("edungeon_clear_s_list.ui");
    m_bound = GetControlCount() == size_t(kControlCount);
    if (m_bound) UpdateChildPositions();
}

void CUIIndunSpecialDice::Activate() {
    CUIBase::Activate();
    m_timer = 0;
    m_drag.on = false;
    // Must run before FillRows: it sets the winner's row to -1, which stays if no member matches.
    ResetRows();
    FillRows();
    // Without the winner among the members there is nothing to roll for: straight to the reward.
    m_phase = m_winnerRow >= 0 ? kRunning : kDone;
    ResetToLayout();
    UpdateChildPositions();
}

void CUIIndunSpecialDice::ResetRows() {
    for (int i = 0; i < kRows; ++i) {
        m_light[i] = Light{};
        // The light state is reset even without a usable layout, so the roulette can still run
        // through to the reward.
        if (!m_bound) continue;
        for (int first : {kFrame, kName, kLevel, kPortrait, kLight}) GetControl(first + i)->SetVisible(false);
    }
    m_rowCount = 0;
    // A wait of 0 lets the first step follow on the first update that brings any time.
    m_interval = 0;
    m_currentRow = 0;
    m_winnerRow = -1;
}

void CUIIndunSpecialDice::FillRows() {
    CPartyMgr* party = g_pPlayerEntity ? g_pPlayerEntity->GetParty() : nullptr;
    // Without a party the winner's row stays -1, and Activate goes straight to the reward.
    if (!party) return;
    const int count = std::min(party->GetCount(), kRows);
    for (int i = 0; i < count; ++i) {
        const CPartyMember* member = party->FindMember(party->GetMemberIdAt(i).id);
        // A member that is not found leaves its row hidden, yet the row still counts in m_rowCount
        // and the light passes over it.
        if (!member) continue;
        if (m_bound) {
            for (int first : {kFrame, kName, kLevel, kPortrait}) GetControl(first + i)->SetVisible(true);
            SetIndunText(*this, kName + i, member->GetName());
            SetIndunText(*this, kLevel + i, std::to_string(member->level));
        }
        if (member->key.id == winnerId) m_winnerRow = i;
    }
    m_rowCount = float(count);
}

// Moves the light d rows and wraps at both ends: with four rows, +1 from row 3 gives 0 and -1 from
// row 0 gives 3.
void CUIIndunSpecialDice::StepLight(int d) {
    const int rows = int(m_rowCount);
    if (rows <= 0) return;
    // Only the active mark goes; the alpha stays, so Show can fade the old light out.
    if (m_currentRow >= 0 && m_currentRow < kRows) m_light[m_currentRow].active = false;
    m_currentRow += d;
    if (m_currentRow >= rows) m_currentRow = 0;
    else if (m_currentRow < 0) m_currentRow = rows - 1;
    m_light[m_currentRow] = Light{true, 255};
}

void CUIIndunSpecialDice::Update(float seconds) {
    m_timer += seconds;
    switch (m_phase) {
        case kRunning:
            // Each step makes the next wait longer by kIntervalStep, up to kSlowest, so the light
            // slows down. It may stop only at the slowest pace and on the winner's row.
            if (m_timer > m_interval) {
                m_timer = 0;
                m_interval = std::min(m_interval + kIntervalStep, kSlowest);
                StepLight(+1);
            }
            // Float sums of 0.02 fall a hair short of 0.3: the cap is reached on the fifteenth step.
            if (m_interval >= kSlowest - 1e-4f && m_currentRow == m_winnerRow) {
                m_timer = 0;
                m_phase = kHoming;
            }
            break;
        // Homing is entered on the winner's row, so this wait is a short pause with the light
        // resting there before the reward opens.
        case kHoming:
            if (m_timer > kHomingStep) {
                m_timer = 0;
                if (m_currentRow == m_winnerRow) m_phase = kDone;
                else StepLight(m_winnerRow < m_currentRow ? -1 : +1);
            }
            break;
        case kDone: FinishRoulette(); break;
        default: break;
    }
}

void CUIIndunSpecialDice::FinishRoulette() {
    // Set first, so that a further Update before the deferred close does not open the reward
    // window again.
    m_phase = kIdle;
    if (!m_manager) return;
    m_manager->OpenWindow(CUIIndunSpecialItem::kWindowId, 0);
    m_manager->CloseWindowLater(kWindowId);
}

bool CUIIndunSpecialDice::OnLButtonUp() {
    bool closed = false;
    m_drag.Release(*this, [&](int i) {
        // The flag lets the close button act once per release, even if the callback is called
        // again.
        if (i != kClose || closed) return;
        closed = true;
        PlayIndunSound("click.wav");
        if (m_manager) m_manager->CloseWindow(kWindowId);
    });
    return closed;
}

// The reward window owns the item and drops it when it closes, so the pointer is fetched for each
// drawing and must not be kept.
NuvorItem* CUIIndunSpecialDice::GetDisplayItem() const {
    auto* reward = m_manager ? dynamic_cast<CUIIndunSpecialItem*>(m_manager->FindWindowById(CUIIndunSpecialItem::kWindowId))
                             : nullptr;
    return reward ? reward->GetItem() : nullptr;
}

void CUIIndunSpecialDice::DrawPortrait(int row, CPlayer& member) {
    CUIControlBase* place = GetControl(kPortrait + row);
    const int x = place->GetX(), y = place->GetY();
    // The parts share one corner and are drawn from back to front. The result tells whether the
    // part existed, which decides on the placeholder below.
    auto draw = [&](CUIControlBase* part) {
        if (!part) return false;
        part->SetPosition(x, y);
        DrawControl(part);
        return true;
    };
    const CPlayer* self = g_pPlayerEntity;
    const uint32_t type = member.GetTypeWord();
    const int male = (type & 0x80) ? 1 : 0;
    NuvorItemSlotManager* slots = member.GetItemSlotManager();
    NuvorItem* headGear = slots ? slots->GetItem(0, 7) : nullptr;
    NuvorItem* costume = slots ? slots->GetItem(0, 28) : nullptr;
    CItemScript* costumeScript = costume ? costume->GetScript() : nullptr;
    // Masks of style 22-24 cover the hair, and no placeholder is drawn under them.
    const bool covered = costumeScript && costumeScript->faceImage >= 22 && costumeScript->faceImage <= 24;

    const bool background = draw(m_faces.GetControl(1));
    const bool face = draw(m_faces.GetFaceControl(type, member.appearanceCode, false));
    if (hud::ContentOn(46)) draw(m_faces.GetStyleControl(type, member.stylePart, member.stylePartVariant, false));
    // The option belongs to the player who is looking, not to the member being drawn.
    if (self && self->HasCharacterOption(0x40))
        draw(m_faces.GetHeadGearControl(headGear, false, (self->GetTypeWord() & 0x80) ? 1 : 0));
    // Under a covering mask the hair call is skipped altogether and hair is false, which is why
    // the placeholder test checks covered again.
    const bool hair = !covered && draw(m_faces.GetHairControl(type, member.styleVariant, false));
    // One missing part out of background, face and hair is enough for the placeholder.
    if ((!background || !face || !hair) && !covered) draw(m_faces.GetControl(2));
    bool capDrawn = false;
    if (costumeScript && self && self->HasCharacterOption(0x10)) {
        auto* kept = dynamic_cast<const CCostumeScript*>(costumeScript);
        // A costume that keeps the hair has it drawn again over the head gear instead of the
        // costume head.
        if (kept && kept->hairMaintain) draw(m_faces.GetHairControl(type, member.styleVariant, false));
        else capDrawn = draw(m_faces.GetCapControl(type, costumeScript->faceImage, false, male));
    }
    // The costume's own face goes on top once; a costume head drawn just above is that same picture.
    if (!capDrawn && costumeScript && m_faces.AreCapsLoaded() && CFaceMgr::HasNormalCap(member))
        draw(m_faces.GetCapControl(type, costumeScript->faceImage, false, male));
}

// Only members found in the scene get a portrait and current texts; the others keep the name and
// level that FillRows wrote.
void CUIIndunSpecialDice::DrawMembersInView() {
    CPartyMgr* party = g_pPlayerEntity ? g_pPlayerEntity->GetParty() : nullptr;
    if (!party || !g_pSceneGraph) return;
    const int count = std::min(party->GetCount(), kRows);
    for (int i = 0; i < count; ++i) {
        auto* member = dynamic_cast<CPlayer*>(g_pSceneGraph->FindEntity(party->GetMemberIdAt(i)));
        if (!member) continue;
        DrawPortrait(i, *member);
        SetIndunText(*this, kName + i, member->GetName());
        // A member without a status shows level 0.
        SetIndunText(*this, kLevel + i, std::to_string(member->status ? member->status->level : 0));
    }
}

void CUIIndunSpecialDice::Show() {
    if (!m_bound) {
        ShowImagesAndControls();
        return;
    }
    // The order sets the layers: images, then portraits, then the controls with their texts, then
    // the lights and the reward.
    for (CUIControlBase* image : m_images) DrawControl(image);
    DrawMembersInView();
    for (CUIControlBase* control : m_controls) DrawControl(control);
    NuvorMultiRender* render = NuvorMultiRender::GetInstance();
    for (int i = 0; i < kRows; ++i) {
        Light& light = m_light[i];
        // A light left at 255 loses 50 per drawing: 205, 155, 105, 55, 5, then 0, so it is gone
        // after six drawings and skipped from then on.
        if (light.alpha <= 0) continue;
        const CUIControlBase* c = GetControl(kLight + i);
        if (gfx::Texture* texture = IndunControlTexture(*this, kLight + i); texture && render)
            render->DrawTextureRectColor(texture, gfx::Rect{0, 0, c->GetWidth(), c->GetHeight()}, float(c->GetX()),
                                         float(c->GetY()), 2, uint32_t(light.alpha) << 24 | 0x00FFFFFFu, 0.0f, 1.0f);
        // A light that has moved on fades out.
        if (!light.active) light.alpha = std::max(0, light.alpha - 50);
    }
    NuvorItem* item = GetDisplayItem();
    if (!item) return;
    honor::DrawItemInCell(item, GetControl(kItem));
    int x = 0, y = 0;
    CUIControlBase::CursorPos(x, y);
    if (GetControl(kItem)->HitTest(x, y))
        if (NuvorItemManager* items = NuvorItemManager::GetInstance())
            items->ShowItemInfo(item, false, false, false, false, -1, 0);
}

// Only the id is stored. FillRows compares it with the members at the next Activate, so a winner
// that arrives later does not change a running roulette.
void CUIIndunSpecialDice::OnModelChanged(int change) {
    if (change == indunelement::kSpecialDiceWinner) winnerId = uint32_t(screens::KeptValue(kWindowId, change));
}
