/*
 * Draws the other party members as stacked copies of a one-row layout and turns clicks or key
 * presses on a row into a target or a menu. SetRect is the centre: it builds a row button and a
 * cloned menu button for each row, fixes the window's size from the row count and pulls the kill
 * counter along. Show walks the same rows through RowMember, so a button's index and a drawn row
 * mean the same member only while SetRect has run since the party last changed. OnModelChanged
 * does that, and AvoidPetStatus then shifts the result clear of the pet status.
 */
#include "Interface3/PetParty/UIMiniPartyMemberStatus.h"

#include "Actor/SceneGraph.h"
#include "EntityObject/PlayerEntity.h"
#include "EntityObject/TargetSelect.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIControlImage.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Interface3/MainInterface/PartyChiefMenu.h"
#include "Interface3/MainInterface/PartyMenu.h"
#include "Interface3/PetParty/UIPartyKillCount.h"
#include "item/ItemScript.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemSlotManager.h"
#include "Skill/PartyMgr.h"
#include "Text/FontClass.h"
#include "utility/ScreenIds.h"

#include <algorithm>

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu, kLeaderColour = 0xFFFFAA00u;
constexpr int kPetStatusWindow = 373, kTargetWindow = 20;

// An entity without a status block counts as level 0.
int LevelOf(const CBiotic& entity) { return entity.status ? entity.status->level : 0; }

// The target of a member in view, and the target window.
void TargetEntity(EntityObjectClass* entity) {
    // A null entity is accepted and does nothing, so callers can pass a scene lookup's result
    // straight in when the member may be out of view.
    CPlayer* self = g_pPlayerEntity;
    if (!entity || !self) return;
    if (TargetSelectClass* targets = self->GetTargetSelect()) targets->SelectTarget(entity);
    if (CUIMgr* ui = CUIMgr::GetInstance()) ui->OpenWindow(kTargetWindow, 0);
}

}  // namespace

CUIMiniPartyMemberStatus::CUIMiniPartyMemberStatus(CUIMgr* manager, int x, int y, int width, int height)
    : CUIBase(kWindowId, x, y, width, height), m_manager(manager) {
    LoadLayoutKeepingRect("Mini_Party_new.ui");
    // A layout with another number of controls would make the Control indices point at the wrong
    // ones. The window then cannot be opened, its row size stays 0, and Show tests the same count
    // before drawing.
    if (GetControlCount() != kControls) {
        SetOpenable(false);
        return;
    }
    // The layout describes a single row, so its size becomes the step from one row to the next.
    m_rowWidth = GetLayoutWidth();
    m_rowHeight = GetLayoutHeight();
    UpdateChildPositions();
}

CUIMiniPartyMemberStatus::~CUIMiniPartyMemberStatus() = default;

int CUIMiniPartyMemberStatus::BarFill(int fullWidth, int value, int maximum) {
    // Guards the division. With a width of 100, 50 of 200 fills 25 and 300 of 200 is cut from 150
    // to 100. The product is taken in 64 bits because a large life value times the width can
    // exceed an int.
    if (maximum == 0) return 0;
    return int(std::min<int64_t>(int64_t(fullWidth) * value / maximum, fullWidth));
}

CPartyMember* CUIMiniPartyMemberStatus::RowMember(int row) const {
    CPlayer* self = g_pPlayerEntity;
    CPartyMgr* list = self ? self->GetParty() : nullptr;
    if (!list || row < 0) return nullptr;
    int r = 0;
    for (const auto& member : list->GetMembers()) {
        // The local player is skipped without using up a row number. In a party of A, the local
        // player and B, row 0 is A and row 1 is B. A row past the end gives null, which is what
        // ends the loop in Show.
        if (member->key == self->key) continue;
        if (r++ == row) return member.get();
    }
    return nullptr;
}

void CUIMiniPartyMemberStatus::SetRect(int x, int y, int width, int height) {
    m_x = x;
    m_y = y;
    m_width = width;
    m_height = height;
    // The buttons are rebuilt on each call, also for each step of a drag, so no pointer to one may
    // be kept across SetRect.
    m_rowButtons.clear();
    m_menuButtons.clear();
    // The count includes the local player, who has no row: four members make three rows, and a
    // party of one makes none.
    const int rows = party ? party->GetCount() - 1 : 0;
    auto* menuTemplate = dynamic_cast<CUIControlButton*>(GetControl(kMenuButton));
    for (int r = 0; r < rows; ++r) {
        auto row = std::make_unique<CUIControlButton>();
        row->SetSize(m_rowWidth, m_rowHeight);
        row->SetPosition(x, y + r * m_rowHeight);
        m_rowButtons.push_back(std::move(row));
        if (menuTemplate) {
            // The clone is taken from the template as it stands, so the template is made visible
            // and enabled first. Each row needs a menu button of its own to keep its own pressed
            // state and position.
            menuTemplate->SetVisible(true);
            menuTemplate->SetEnabled(true);
            std::unique_ptr<CUIControlButton> menu(CUIControlButton::Clone(*menuTemplate));
            menu->SetPosition(x + menuTemplate->GetOffsetX(), y + r * m_rowHeight + menuTemplate->GetOffsetY());
            m_menuButtons.push_back(std::move(menu));
        }
    }
    // With rows present their total size replaces the width and height passed in. Those arguments
    // count only when there is no row to show.
    if (rows >= 1) {
        m_width = m_rowWidth;
        m_height = m_rowHeight * rows;
    }
    // Runs after the height is settled, because the kill counter hangs from the bottom edge just
    // computed.
    if (CUIBase* kills = m_manager ? m_manager->FindWindowById(CUIPartyKillCount::kWindowId) : nullptr)
        kills->SetRect(x, y + m_height + 1, kills->GetWidth(), kills->GetHeight());
    UpdateChildPositions();
}

void CUIMiniPartyMemberStatus::DrawAt(CUIControlBase* control, int row) {
    if (!control) return;
    // One set of layout controls serves all rows, so a control is moved right before it is drawn
    // and afterwards still stands at the last row drawn. Its offsets are relative to a row's top
    // left corner.
    control->SetPosition(m_x + control->GetOffsetX(), m_y + row * m_rowHeight + control->GetOffsetY());
    DrawControl(control);
}

void CUIMiniPartyMemberStatus::DrawText(int index, int row, const char* text, uint32_t colour, int alignment) {
    CUIControlBase* box = GetControl(index);
    FontClass* font = FontClass::GetInstance();
    if (!box || !font) return;
    // Works out the rectangle from the offsets and leaves the control where it is. The text goes
    // through "%s", so a percent sign in a member's name is printed and not taken as a format.
    const int x = m_x + box->GetOffsetX(), y = m_y + row * m_rowHeight + box->GetOffsetY();
    auto* textBox = dynamic_cast<CUIControlTextBox*>(box);
    font->PutStringToRect(textBox ? textBox->GetFontIndex() : 2,
                          gfx::Rect{x, y, x + box->GetWidth(), y + box->GetHeight()}, alignment, colour, 2, "%s", text);
}

bool CUIMiniPartyMemberStatus::IsHairCovered(const NetEntityClass2& entity) {
    // Entities that are not players have no item slots here and count as uncovered.
    auto* player = dynamic_cast<const CPlayer*>(&entity);
    NuvorItemSlotManager* slots = player ? player->GetItemSlotManager() : nullptr;
    NuvorItem* costume = slots ? slots->GetItem(0, 28) : nullptr;
    CItemScript* script = costume ? costume->GetScript() : nullptr;
    return script && script->faceImage >= 22 && script->faceImage <= 24;
}

void CUIMiniPartyMemberStatus::DrawPortrait(int row, NetEntityClass2& entity, const char* label) {
    CUIControlBase* anchor = GetControl(kPortrait);
    if (!anchor) return;
    const int x = m_x + anchor->GetOffsetX(), top = m_y + row * m_rowHeight;
    // Head gear, costume heads and masks have no height of their own: they sit where the part
    // before them was placed.
    int lastY = top;
    auto draw = [&](CUIControlBase* part, bool ownHeight = true) {
        if (!part) return false;
        if (ownHeight) lastY = top + part->GetOffsetY();
        part->SetPosition(x, lastY);
        DrawControl(part);
        return true;
    };
    auto* player = dynamic_cast<CPlayer*>(&entity);
    const CPlayer* self = g_pPlayerEntity;
    const uint32_t type = entity.key.type;
    const int male = (type & 0x80) ? 1 : 0;
    NuvorItemSlotManager* slots = player ? player->GetItemSlotManager() : nullptr;
    NuvorItem* headGear = slots ? slots->GetItem(0, 7) : nullptr;
    NuvorItem* costume = slots ? slots->GetItem(0, 28) : nullptr;
    CItemScript* costumeScript = costume ? costume->GetScript() : nullptr;

    // Parts are painted from back to front, so the order of these calls decides what covers what.
    // The three flags record whether background, face and hair could be drawn.
    const bool background = draw(m_portrait.GetControl(1));
    const bool face = player && draw(m_portrait.GetFaceControl(type, player->appearanceCode, true));
    if (player && hud::ContentOn(46))
        draw(m_portrait.GetStyleControl(type, player->stylePart, player->stylePartVariant, true));
    // The display options tested here and below belong to the local player: they decide how the
    // portraits of others look on this screen.
    if (self && self->HasCharacterOption(0x40)) draw(m_portrait.GetHeadGearControl(headGear, true, male), false);
    const bool covered = IsHairCovered(entity);
    const bool hair = player && !covered && draw(m_portrait.GetHairControl(type, player->styleVariant, true));
    // One missing part is enough to fall back to the default picture and the key label. A covering
    // costume is exempt, since it leaves the hair out on purpose and would otherwise look like a
    // failure.
    if ((!background || !face || !hair) && !covered) {
        DrawAt(m_portrait.GetControl(2), row);
        DrawText(kKeyLabel, row, label, kWhite, 3);
    }
    if (costumeScript && self && self->HasCharacterOption(0x10)) {
        // A costume that keeps the hair draws the hair over itself; others have a head picture.
        if (auto* kept = dynamic_cast<const CCostumeScript*>(costumeScript); kept && kept->hairMaintain)
            draw(player ? m_portrait.GetHairControl(type, player->styleVariant, true) : nullptr);
        else
            draw(m_portrait.GetCapControl(type, costumeScript->faceImage, true, male), false);
    }
    if (player && m_portrait.AreMasksLoaded() && CFaceMgr::WearsMaskCostume(*player))
        draw(m_portrait.GetHalloweenControl(costumeScript ? costumeScript->faceImage : 0, true, male), false);
}

void CUIMiniPartyMemberStatus::DrawRow(int row, CPartyMember& member, NetEntityClass2* entity) {
    char label[16];
    // F1 is left out, so row 0 is labelled F2 and row 4 is labelled F6. SelectMemberByIndex relies
    // on the same shift.
    std::snprintf(label, sizeof label, "F%d", row + 2);
    const bool leader = hud::ContentOn(164) && party && party->IsLeader(member.key.id);
    const uint32_t nameColour = leader ? kLeaderColour : kWhite;
    const int top = m_y + row * m_rowHeight;
    // With the entity in the scene, live values are used. Without it the row falls back on the
    // name, level and grade kept in the party record, and shows the default picture without filled
    // bars.
    if (entity) {
        DrawPortrait(row, *entity, label);
        for (CUIControlBase* image : m_images)
            if (auto* picture = dynamic_cast<CUIControlImage*>(image); picture && picture->GetImageId() != 0)
                DrawImageById(picture->GetImageId(), m_x + image->GetOffsetX(), top + image->GetOffsetY());
        auto* life = dynamic_cast<CUIControlImage*>(GetControl(kLifeBar));
        auto* mana = dynamic_cast<CUIControlImage*>(GetControl(kManaBar));
        // The life control's width is the full length for both bars. A maximum of 0 leaves a bar
        // undrawn.
        const int full = life ? life->GetWidth() : 0;
        if (life && entity->GetMaxLife() != 0)
            DrawRepeatedBar(InterfaceImageTexture(life->GetImageId()), full, m_x + life->GetOffsetX(),
                            top + life->GetOffsetY(), BarFill(full, entity->GetLife(), entity->GetMaxLife()),
                            life->GetHeight());
        if (mana && entity->GetMaxMana() != 0)
            DrawRepeatedBar(InterfaceImageTexture(mana->GetImageId()), full, m_x + mana->GetOffsetX(),
                            top + mana->GetOffsetY(), BarFill(full, entity->GetMana(), entity->GetMaxMana()),
                            mana->GetHeight());
        // Grade 0 shows the normal level and the level bonus. Another grade shows the conqueror
        // level instead and blanks the bonus.
        const int tier = entity->auraGrade;
        DrawText(kLevel, row, std::to_string(tier != 0 ? entity->GetConquerorLevel() : LevelOf(*entity)).c_str(),
                 kWhite, 3);
        DrawText(kName, row, entity->GetName().c_str(), nameColour, 1);
        auto* bonus = dynamic_cast<CUIControlTextBox*>(GetControl(kBonusLevel));
        DrawText(kBonusLevel, row, tier == 0 ? std::to_string(entity->GetLevelBonus()).c_str() : "",
                 bonus ? bonus->GetNormalColour() : kWhite, 3);
        // Grades 1 to 3 map onto controls 9 to 11, so grade 2 draws control 10. The range test
        // keeps other grades from reaching an unrelated control.
        if (tier >= 1 && tier <= 3) DrawAt(GetControl(kFirstBadge + tier - 1), row);
    } else {
        DrawAt(m_portrait.GetControl(2), row);
        for (CUIControlBase* image : m_images)
            if (auto* picture = dynamic_cast<CUIControlImage*>(image); picture && picture->GetImageId() != 0)
                DrawImageById(picture->GetImageId(), m_x + image->GetOffsetX(), top + image->GetOffsetY());
        DrawText(kKeyLabel, row, label, kWhite, 3);
        DrawText(kLevel, row, std::to_string(member.level).c_str(), kWhite, 3);
        DrawText(kName, row, member.name.c_str(), nameColour, 1);
        if (member.auraGrade >= 1 && member.auraGrade <= 3) DrawAt(GetControl(kFirstBadge + member.auraGrade - 1), row);
    }
}

void CUIMiniPartyMemberStatus::Show() {
    if (GetControlCount() != kControls) return;
    for (int row = 0;; ++row) {
        CPartyMember* member = RowMember(row);
        if (!member) break;
        // The entity is looked up anew for each drawing, since a member can enter or leave the
        // scene between two of them. A null or unsuitable entity makes DrawRow use the party
        // record.
        auto* entity = g_pSceneGraph ? dynamic_cast<NetEntityClass2*>(g_pSceneGraph->FindEntity(member->key)) : nullptr;
        DrawRow(row, *member, entity);
    }
    for (const auto& menu : m_menuButtons) menu->Show();
    if (CUIBase* kills = m_manager ? m_manager->FindWindowById(CUIPartyKillCount::kWindowId) : nullptr) kills->Show();
}

bool CUIMiniPartyMemberStatus::HitTest() {
    if (IsMouseInRect()) return true;
    // A menu button may reach beyond the window's rectangle, so each one is asked as well.
    for (const auto& b : m_menuButtons)
        if (b->IsMouseOver()) return true;
    return false;
}

bool CUIMiniPartyMemberStatus::OnLButtonDown() {
    // Menu buttons come before the row buttons, because a row button spans the whole row and would
    // take the press first.
    for (const auto& menu : m_menuButtons)
        if (menu->OnLButtonDown()) return true;
    if (CUIControlBase* title = GetControl(kTitle); title && title->OnLButtonDown()) {
        int x = 0, y = 0;
        CUIControlBase::CursorPos(x, y);
        // Stores where inside the window the title was grabbed, so a drag keeps that point under
        // the cursor. The press is not used up here and still reaches the rows.
        m_dragX = x - m_x;
        m_dragY = y - m_y;
    }
    for (const auto& row : m_rowButtons)
        if (row->OnLButtonDown()) return true;
    return false;
}

bool CUIMiniPartyMemberStatus::OnRButtonDown() {
    if (CUIControlBase* title = GetControl(kTitle); title && title->OnRButtonDown()) {
        int x = 0, y = 0;
        CUIControlBase::CursorPos(x, y);
        m_dragX = x - m_x;
        m_dragY = y - m_y;
    }
    for (const auto& row : m_rowButtons)
        if (row->OnRButtonDown()) return true;
    return false;
}

bool CUIMiniPartyMemberStatus::OnMouseMove() {
    int x = 0, y = 0;
    // Moving goes through SetRect, so row buttons, menu buttons and the kill counter follow
    // together. The loops below then run over the newly built buttons.
    if (hud::HeldDragPosition(*this, kTitle, m_dragX, m_dragY, x, y)) SetRect(x, y, m_width, m_height);
    for (const auto& row : m_rowButtons) row->OnMouseMove();
    for (const auto& menu : m_menuButtons) menu->OnMouseMove();
    return HitTest();
}

void CUIMiniPartyMemberStatus::OpenMenuFor(int row) {
    CPartyMember* member = RowMember(row);
    CPlayer* self = g_pPlayerEntity;
    if (!member || !self || !m_manager) return;
    // Set before a menu opens, so AnswerModel already names this member while the menu is in use.
    chosenMemberId = member->key.id;
    // The local player's own rank chooses the menu: a leader gets the chief menu, anyone else the
    // ordinary one, which also takes the member's name.
    if (party && party->IsLeader(self->GetCharacterId())) {
        if (auto* menu = dynamic_cast<CPartyChiefMenu*>(m_manager->FindWindowById(CPartyChiefMenu::kWindowId)))
            menu->Open(member->key.type, member->key.id);
    } else if (auto* menu = dynamic_cast<CPartyMenu*>(m_manager->FindWindowById(CPartyMenu::kWindowId))) {
        menu->Open(member->key.type, member->key.id, member->name);
    }
}

bool CUIMiniPartyMemberStatus::OnLButtonUp() {
    // The title gets the release whatever else is hit, so a drag cannot stay held after the button
    // is up.
    if (CUIControlBase* title = GetControl(kTitle)) title->OnLButtonUp();
    for (size_t r = 0; r < m_rowButtons.size(); ++r)
        if (m_rowButtons[r]->OnLButtonUp()) {
            // The button's index is the row number. RowMember returns null if the party shrank
            // since the buttons were built, and the click is then used up without effect.
            if (CPartyMember* member = RowMember(int(r)))
                TargetEntity(g_pSceneGraph ? g_pSceneGraph->FindEntity(member->key) : nullptr);
            return true;
        }
    for (size_t r = 0; r < m_menuButtons.size(); ++r)
        if (m_menuButtons[r]->OnLButtonUp()) {
            OpenMenuFor(int(r));
            return true;
        }
    return false;
}

bool CUIMiniPartyMemberStatus::OnRButtonUp() {
    for (size_t r = 0; r < m_rowButtons.size(); ++r)
        if (m_rowButtons[r]->OnRButtonUp()) {
            OpenMenuFor(int(r));
            return true;
        }
    return false;
}

void CUIMiniPartyMemberStatus::SelectMemberByIndex(int index) {
    CPlayer* self = g_pPlayerEntity;
    CPartyMgr* list = self ? self->GetParty() : nullptr;
    // In a party of four, 1 to 3 are valid and lead to rows 0 to 2.
    if (!list || index < 1 || index >= list->GetCount()) return;
    // F(n + 1) is the label of row n - 1: the rows leave the local player out wherever it stands.
    CPartyMember* member = RowMember(index - 1);
    // The choice is recorded even for a member out of view, where the targeting that follows does
    // nothing.
    if (member) chosenMemberId = member->key.id;
    if (member) TargetEntity(g_pSceneGraph ? g_pSceneGraph->FindEntity(member->key) : nullptr);
}

void CUIMiniPartyMemberStatus::Activate() {
    CUIBase::Activate();
    if (hud::ContentOn(195)) AvoidPetStatus();
}

void CUIMiniPartyMemberStatus::OnModelChanged(int change) {
    if (change != screens::kPartyRowsShown || !m_manager) return;
    CUIBase* status = m_manager->FindWindowById(screens::kCharacterMiniStatusWindow);
    if (!status) return;
    // Gives the window a place and its rows before it is opened. The final rectangle, one pixel
    // lower, is set afterwards.
    SetRect(0, status->GetY() + status->GetHeight() + 40, 0, 0);
    m_manager->OpenWindow(kWindowId, 0);
    const int y = status->GetY() + status->GetHeight() + 41;
    const int members = screens::KeptValue(kWindowId, screens::kPartyRowsShown);
    if (members >= 1) {
        // A count of 3 asks for a height of 64, two rows of 32, as the local player has none.
        // SetRect replaces both sizes with the layout's when the party has rows.
        SetRect(0, y, 223, 32 * members - 32);
        if (hud::ContentOn(195)) AvoidPetStatus();
    } else {
        SetRect(0, y, 0, 0);
    }
}

void CUIMiniPartyMemberStatus::AvoidPetStatus() {
    CUIBase* pet = m_manager ? m_manager->FindWindowById(kPetStatusWindow) : nullptr;
    if (!pet || !m_manager->IsWindowOpen(kPetStatusWindow)) return;
    // Placing the top edge exactly on the pet window's bottom edge makes this test false the next
    // time, so repeated calls do not push the window further. CUIMiniPetStatus::Deactivate
    // recognises this exact position to undo the move.
    if (pet->GetX() + pet->GetWidth() > m_x && pet->GetY() + pet->GetHeight() > m_y)
        SetRect(pet->GetX(), pet->GetY() + pet->GetHeight(), m_width, m_height);
}
