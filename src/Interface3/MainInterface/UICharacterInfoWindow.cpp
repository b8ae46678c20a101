/*
 * Draws the character sheet and turns clicks on it into stat point and equipment requests. Each
 * Show refills the texts from the player's status record and worn items, so the sheet keeps no
 * copy of those values. The mouse handlers share two pieces of state: m_hoveredSlot, which picks
 * the item whose information is shown, and m_statRequestPending, which holds back presses,
 * dragging and further stat requests until OnModelChanged reports the answer. Controls are
 * addressed by their fixed position in the layout, and the equipment buttons run in the same order
 * as the equipment slots.
 */
#include "Interface3/MainInterface/UICharacterInfoWindow.h"

#include "EntityObject/CharacterBoard.h"
#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "EntityObject/PlayerEntity.h"
#include "EntityObject/MouseHandler.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Guild/GuildDataManager.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Interface3/MainInterface/InterfaceServices.h"
#include "Network/StatusHudProtocols.h"
#include "Skill/SkillData.h"
#include "Text/FontClass.h"
#include "app/GameClientManager.h"
#include "app/base/ConsoleVariables.h"
#include "item/ItemScript.h"
#include "item/ItemScriptManager.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"

#include <algorithm>
#include <cstdio>

namespace {

// The position of a name is its control index, so the order must match the layout. CO_HELMET is 8
// and CO_LEVELNAMETEXT is 23; a name inserted in the middle would shift each later one.
const char* const kControlNames[CUICharacterInfoWindow::kLayoutControls] = {
    "CO_TITLEBAR", "CO_CLOSE", "CO_STRENGTHUP", "CO_HEALTHUP", "CO_INTELLIGENCEUP", "CO_DEXTERITYUP",
    "CO_MENTALITYUP", "CO_QUICKNESSUP", "CO_HELMET", "CO_UPPER", "CO_LOWER", "CO_GLOVES", "CO_BOOTS", "CO_WEAPON",
    "CO_SHIELD", "CO_DECO1", "CO_DECO2", "CO_ACCESSORY1", "CO_ACCESSORY2", "CO_ACCESSORY3", "CO_ACCESSORY4",
    "CO_ARROW", "CO_PET", "CO_LEVELNAMETEXT", "CO_RACETEXT", "CO_RANKTEXT", "CO_GUILDNAMETEXT", "CO_CLASSTEXT",
    "CO_GUILDGRADETEXT", "CO_STATICSTRTEXT", "CO_CURSTRTEXT", "CO_STATICHEALTHTEXT", "CO_CURHEALTHTEXT",
    "CO_STATICINTTEXT", "CO_CURINTTEXT", "CO_STATICDEXTEXT", "CO_CURDEXTEXT", "CO_STATICMENTALTEXT",
    "CO_CURMENTALTEXT", "CO_STATICQUICKTEXT", "CO_CURQUICKTEXT", "CO_POINTTEXT", "CO_STATICTEXT11",
    "CO_LIFETEXT1", "CO_LIFETEXT2", "CO_STATICTEXT12", "CO_LIFERECOVERY1", "CO_LIFERECOVERY2", "CO_STATICTEXT13",
    "CO_MANATEXT1", "CO_MANATEXT2", "CO_STATICTEXT14", "CO_MANARECOVERY1", "CO_MANARECOVERY2", "CO_ATTR1_BTN",
    "CO_ATTR1", "CO_ATTR2_BTN", "CO_ATTR2", "CO_ATTR3_BTN", "CO_ATTR3", "CO_ATTR4_BTN", "CO_ATTR4",
    "CO_STATICTEXT15", "CO_MELEEATTACK1", "CO_MELEEATTACK2", "CO_STATICTEXT16", "CO_LONGATTACK1",
    "CO_LONGATTACK2", "CO_STATICTEXT17", "CO_MAGICATTACK1", "CO_MAGICATTACK2", "CO_STATICTEXT18",
    "CO_PHYSICDEFENCE1", "CO_PHYSICDEFENCE2", "CO_STATICTEXT19", "CO_MAGICDEFENCE1", "CO_MAGICDEFENCE2",
    "CO_STATICTEXT20", "CO_STATICTEXT201", "CO_WHOLERESISTANCE1", "CO_WHOLERESISTANCE2", "CO_STATICTEXT21",
    "CO_ACCURACY1", "CO_ACCURACY2", "CO_STATICTEXT22", "CO_EVADE1", "CO_EVADE2", "CO_STATICTEXT24",
    "CO_MOVESPEED1", "CO_MOVESPEED2", "CO_STATICTEXT23", "CO_ATTACKSPEED1", "CO_ATTACKSPEED2", "CO_WEIGHTTEXT",
    "CO_POINTBTN", "CO_WEIGHTBTN"};

// Equipment slots count from CO_HELMET as 0, so CO_WEAPON at control 13 is slot 5, CO_SHIELD is 6
// and CO_ARROW is 13.
constexpr int kWeaponSlot = 5, kShieldSlot = 6, kArrowSlot = 13;

// What the sheet reads of the status block, named once.
struct SheetValues {
    int strength, dexterity, intelligence, mentality, health, quickness;
    int maxLife, lifeRecovery, maxMana, manaRecovery;
    int melee, longRange, magic, physicalDefence, magicDefence, resistance, accuracy, evasion;
    int moveSpeedBonus, attackSpeed, maxWeight;
    uint8_t attributes[4];
};

// Without a status record all values stay zero, and the sheet shows zeros instead of failing. The
// two maximums come from the player's own getters, not from the record.
SheetValues ReadSheet(CPlayer& player) {
    SheetValues v{};
    const CharacterStatusRecord* s = player.GetStatus();
    if (!s) return v;
    // The record's order of base values is not the order of the stat rows on the sheet: dexterity
    // is second here, but its text is the fourth row.
    v.strength = s->baseValues[0];
    v.dexterity = s->baseValues[1];
    v.intelligence = s->baseValues[2];
    v.mentality = s->baseValues[3];
    v.health = s->baseValues[4];
    v.quickness = s->baseValues[5];
    v.melee = s->valuesA[0];
    v.longRange = s->valuesA[1];
    v.magic = s->valuesA[2];
    v.physicalDefence = s->valuesA[3];
    v.magicDefence = s->valuesA[4];
    v.resistance = s->valuesA[5];
    v.accuracy = s->valuesA[6];
    v.maxLife = player.GetMaxLife();
    v.lifeRecovery = s->valueB;
    v.maxMana = player.GetMaxMana();
    v.manaRecovery = s->valuesC[0];
    v.evasion = s->valuesC[1];
    v.moveSpeedBonus = s->valueD;
    v.attackSpeed = s->attackSpeed;
    v.maxWeight = s->valueE;
    for (int i = 0; i < 4; ++i) v.attributes[i] = s->bytesG[i];
    return v;
}

void SetText(CUIBase& window, int index, const std::string& text) {
    // The cast yields null for a missing control or one of another kind, and the text is then
    // dropped silently.
    if (auto* box = dynamic_cast<CUIControlTextBox*>(window.GetControl(index))) box->SetText(text);
}

void SetNumber(CUIBase& window, int index, long long value) { SetText(window, index, std::to_string(value)); }

// Container 0 of the slot manager is the equipment. The result is null for an empty slot as well
// as for a player without a slot manager.
NuvorItem* EquippedItem(const CPlayer& player, int slot) {
    NuvorItemSlotManager* slots = player.GetItemSlotManager();
    return slots ? slots->GetItem(0, slot) : nullptr;
}

// Adds up what the worn armour and the shield give, so that FillTexts can subtract it from the
// total. Slot 5 is left out because it holds the weapon.
int DefenceShare(const CPlayer& player, bool magic) {
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    if (!items) return 0;
    int sum = 0;
    for (int slot : {0, 1, 2, 3, 4, 6})
        if (NuvorItem* item = EquippedItem(player, slot))
            sum += magic ? items->GetShieldMagicDefenceBonus(player.GetTypeWord(), item)
                         : items->GetShieldDefenceBonus(player.GetTypeWord(), item);
    return sum;
}

}  // namespace

CUICharacterInfoWindow::CUICharacterInfoWindow(CUIMgr* manager, int x, int y, int width, int height)
    : CUIBase(kWindowId, x, y, width, height), m_manager(manager) {
    LoadLayoutKeepingRect("CharacterStatus.ui");
    RegisterControlNames();
    // The check comes before any button pointer is stored. With a wrong layout both button lists
    // stay empty, so the loops over them do nothing.
    if (GetControlCount() != kLayoutControls) {
        SetOpenable(false);
        return;
    }
    for (int i = kFirstStatButton; i <= kLastStatButton; ++i) m_statButtons.push_back(GetControl(i));
    for (int i = kFirstEquipButton; i <= kLastEquipButton; ++i) {
        m_equipButtons.push_back(GetControl(i));
        // Button tooltips start switched off; DrawEquipment switches them on for empty slots only.
        if (auto* button = dynamic_cast<CUIControlButton*>(GetControl(i))) button->SetTooltipOn(false);
    }
}

void CUICharacterInfoWindow::RegisterControlNames() {
    m_controlNames.clear();
    for (size_t i = 0; i < kLayoutControls; ++i) m_controlNames[kControlNames[i]] = int(i);
}

int CUICharacterInfoWindow::GetControlIndexByName(std::string name) {
    auto at = m_controlNames.find(name);
    // An unknown name gives 0, which is also the index of CO_TITLEBAR, so a result of 0 does not
    // prove that the name exists.
    return at == m_controlNames.end() ? 0 : at->second;
}

void CUICharacterInfoWindow::SetRect(int x, int y, int width, int height) {
    (void)width;
    (void)height;
    // Only the position is taken over; the window keeps the size it already has.
    MoveIgnoringSize(x, y);
}

void CUICharacterInfoWindow::Activate() {
    CUIBase::Activate();
    if (m_manager) m_manager->CloseWindow(kLevelUpWindowId);
    // Forgets the slot hovered during an earlier opening, so no item information appears before
    // the mouse moves.
    m_hoveredSlot = -1;
}

// Gives the first parameter of the affect's current grade, or -1 when the affect has no grade or
// no level data. The parameter is widened as unsigned, so a stored value with its top bit set
// becomes a large positive number and cannot be mistaken for -1.
int64_t CUICharacterInfoWindow::AffectLevelValue(const CPlayer& player, int kind) {
    const int grade = player.skillSlots.GetAffectGrade(kind);
    const SkillLevelData* level = grade >= 0 ? FindSkillLevelData(uint16_t(kind), unsigned(grade)) : nullptr;
    return level ? int64_t(uint32_t(level->Param[0])) : -1;
}

// The three bonus functions split the weapon kinds between them: 11 and 12 count as long range, 9,
// 10 and 235 as magic, and other kinds except -1 as melee. A weapon's attack therefore enters just
// one of the three figures, and a new kind falls to melee unless it is listed here.
int CUICharacterInfoWindow::MeleeBonus(const EquipView& e) {
    switch (e.weaponKind) {
        case -1: case 9: case 10: case 11: case 12: case 235: return 0;
        default: return e.weaponAttack;
    }
}

int CUICharacterInfoWindow::LongRangeBonus(const EquipView& e) {
    if (e.weaponKind != 11 && e.weaponKind != 12) return 0;
    int bonus = e.weaponAttack;
    // Arrow kinds 34 and 167 fit both weapon kinds, the others only their own. A weapon of kind 11
    // with attack 50 and an arrow of kind 29 with attack 7 give 57; with an arrow of kind 30 the
    // result stays 50.
    const bool matches = (e.weaponKind == 11 && (e.arrowKind == 29 || e.arrowKind == 219)) ||
                         (e.weaponKind == 12 && (e.arrowKind == 30 || e.arrowKind == 220)) || e.arrowKind == 34 ||
                         e.arrowKind == 167;
    if (matches) bonus += e.arrowAttack;
    return bonus;
}

int CUICharacterInfoWindow::MagicBonus(const EquipView& e) {
    return e.weaponKind == 9 || e.weaponKind == 10 || e.weaponKind == 235 ? e.weaponAttack : 0;
}

// Zero leaves the box blank, and anything above 99 is shown as 100, so 250 reads "100".
std::string CUICharacterInfoWindow::AttributeText(int value) {
    if (value == 0) return {};
    return std::to_string(value > 99 ? 100 : value);
}

// MoveSpeed passes the player's weight level here; level 3 brings the speed down to zero.
float CUICharacterInfoWindow::ModeSpeedFactor(int movementMode) {
    switch (movementMode) {
        case 1: return 0.7f;
        case 2: return 0.3f;
        case 3: return 0.0f;
        default: return 1.0f;
    }
}

// An empty slot leaves the defaults of EquipView in place. Attribute 0 is the kind, 14 the attack
// and 15 the speed.
CUICharacterInfoWindow::EquipView CUICharacterInfoWindow::ReadEquipment(const CPlayer& player) {
    EquipView e;
    if (NuvorItem* weapon = EquippedItem(player, kWeaponSlot)) {
        e.weaponKind = weapon->GetAttribute(0);
        e.weaponAttack = weapon->GetAttribute(14);
        e.weaponSpeed = weapon->GetAttribute(15);
    }
    if (NuvorItem* arrow = EquippedItem(player, kArrowSlot)) {
        e.arrowKind = arrow->GetAttribute(0);
        e.arrowAttack = arrow->GetAttribute(14);
    }
    return e;
}

// With content switch 146 on, the player's own speed is shown. Otherwise it is rebuilt in steps:
// forward speed, rate, weight factor, weapon bonus, mount and pet, with the fraction cut off only
// at the end.
int CUICharacterInfoWindow::MoveSpeed(CPlayer& player) {
    if (hud::ContentOn(146)) return int(player.GetMoveSpeed());
    float rate = player.skillSlots.GetMoveSpeedRate(&player);
    // A rate of zero is taken as no modifier; multiplied in as it is, it would make the whole
    // speed zero.
    if (rate == 0.0f) rate = 1.0f;
    if (hud::ContentOn(76) && g_cvForwardSpeed) {
        const uint32_t type = player.GetTypeWord();
        // This writes the shared console variable itself, so the value outlasts the call and
        // reaches other readers. A type word of 0x00030400 has 3 in its upper half and bit 0x400
        // set, which gives 660; without either it is 600.
        g_cvForwardSpeed->m_value = (type >> 16) == 3 && (type & 0x400) ? 660.0f : 600.0f;
    }
    const float forward = g_cvForwardSpeed ? g_cvForwardSpeed->m_value : 0.0f;
    float v = forward * rate * ModeSpeedFactor(player.weightLevel);
    // The weapon's own speed option and the speed stones in its sockets.
    float bonus = 0.0f;
    if (NuvorItem* weapon = EquippedItem(player, kWeaponSlot)) {
        const int option = weapon->GetOption(11);
        if (option > 0) bonus = float(option) * 0.01f;
        // The option and the sockets are added together before they multiply: 5 and 3 percent give
        // a factor of 1.08, not 1.05 times 1.03.
        bonus += NetEntityClass2::GetSocketMoveSpeedValue(weapon) * 0.01f;
    }
    v = RiddenMoveSpeed(player, v * (1.0f + bonus), __LINE__, "Interface3/CharacterWindow2");
    // The active item pet's speed ability of its grade (none under affect 4131).
    int kind = 0, grade = 0;
    const CItemScript* pet = nullptr;
    if (!player.skillSlots.HasAffect(4131) && player.GetActiveItemPet(kind, grade, pet) && pet && grade >= 1 &&
        grade <= 3) {
        // The speed values of the three grades lie side by side, so kind 10 at grade 2 reads
        // attribute 91. Kinds without such a run get -1 and leave the speed as it is.
        const int first = kind == 1 || kind == 20 ? 37 : kind == 10 ? 90 : -1;
        if (first >= 0) v *= 1.0f + float(pet->GetAttribute(first + grade - 1)) * 0.01f;
    }
    return int(v);
}

// Returns the speed unchanged unless the player is riding something that has a riding script. The
// script's speed is a percentage: 600 with a value of 50 becomes 900.
float CUICharacterInfoWindow::RiddenMoveSpeed(const CPlayer& player, float speed, int line, const char* source) {
    NuvorItemSlotManager* slots = player.GetItemSlotManager();
    NuvorItem* riding = slots && slots->IsRiding() ? slots->GetRidingItem() : nullptr;
    const auto* script = riding ? dynamic_cast<const CRidingScript*>(riding->GetScript(line, source)) : nullptr;
    if (!script) return speed;
    speed += float(script->speed) * 0.01f * speed;
    const CSkillSlotManager& skills = player.skillSlots;
    // Affect 41125 does not open this branch by itself; it counts only when 1069 is active and
    // 36884 is not.
    if (!skills.HasAffect(36884) && !skills.HasAffect(1069)) return speed;
    // The riding affects: the larger of the mount's boost and the haste, never below the plain speed.
    float boosted = speed;
    const int kind = skills.HasAffect(36884) ? 36884 : skills.HasAffect(41125) ? 41125 : 0;
    if (const int64_t value = kind ? AffectLevelValue(player, kind) : -1; value >= 0)
        boosted = speed * (1.0f + float(value) * 0.01f);
    if (skills.HasAffect(1069))
        if (const int64_t value = AffectLevelValue(player, 1069); value >= 0)
            speed *= std::max(1.0f, 1.0f + float(value) * 0.01f);
    return std::max(boosted, speed);
}

void CUICharacterInfoWindow::FillTexts(CPlayer& player) {
    const SheetValues v = ReadSheet(player);
    char line[160];
    std::snprintf(line, sizeof line, "Lv.%d %s", player.GetLevel(), player.GetName().c_str());
    SetText(*this, 23, line);
    CTextMgr* texts = CTextMgr::GetInstance();
    SetText(*this, 24, texts ? texts->GetFlagGroupText(player.GetTypeWord()) : "");
    SetText(*this, 27, texts ? texts->GetJobText(player.GetTypeWord()) : "");
    SetText(*this, 26, player.GetGuildName());
    SetText(*this, 25, GuildDataManager::GetMemberGuildLevelText(player));
    const bool guild = g_pGuildDataMgr && g_pGuildDataMgr->HasGuild();
    SetText(*this, 28, guild ? GuildDataManager::GetGradeName(player.guildAuthority) : "");
    // Maximums, recoveries, resistance, accuracy and evasion have two boxes each, and both get the
    // same number because no equipment share is worked out for them.
    const int values[][2] = {{30, v.strength},     {32, v.health},        {34, v.intelligence}, {36, v.dexterity},
                             {38, v.mentality},    {40, v.quickness},     {43, v.maxLife},      {44, v.maxLife},
                             {46, v.lifeRecovery}, {47, v.lifeRecovery},  {49, v.maxMana},      {50, v.maxMana},
                             {52, v.manaRecovery}, {53, v.manaRecovery},  {79, v.resistance},   {80, v.resistance},
                             {82, v.accuracy},     {83, v.accuracy},      {85, v.evasion},      {86, v.evasion}};
    for (const auto& [index, value] : values) SetNumber(*this, index, value);
    SetNumber(*this, 41, player.GetStatus() ? player.GetStatus()->statPoints : 0);
    const EquipView e = ReadEquipment(player);
    const int moveSpeed = MoveSpeed(player);
    // Each row holds the first box's index, the total and the part to take off. The box after it
    // shows the total without that part: melee 120 with a weapon attack of 45 puts 120 in box 63
    // and 75 in box 64.
    const int pairs[][3] = {{63, v.melee, MeleeBonus(e)},
                            {66, v.longRange, LongRangeBonus(e)},
                            {69, v.magic, MagicBonus(e)},
                            {72, v.physicalDefence, DefenceShare(player, false)},
                            {75, v.magicDefence, DefenceShare(player, true)},
                            {88, moveSpeed, v.moveSpeedBonus},
                            {91, v.attackSpeed, e.weaponKind >= 0 ? e.weaponSpeed : 0}};
    for (const auto& [index, value, bonus] : pairs) {
        SetNumber(*this, index, value);
        SetNumber(*this, index + 1, (long long)value - bonus);
    }
    // The attribute texts alternate with their buttons, so they sit at 55, 57, 59 and 61.
    for (int i = 0; i < 4; ++i) SetText(*this, 55 + 2 * i, AttributeText(v.attributes[i]));
    NuvorItemSlotManager* slots = player.GetItemSlotManager();
    std::snprintf(line, sizeof line, "%d / %d", slots ? slots->GetCarriedWeight() : 0, v.maxWeight);
    SetText(*this, 93, line);
}

void CUICharacterInfoWindow::DrawEquipment(CPlayer& player) {
    NuvorItemSlotManager* slots = player.GetItemSlotManager();
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    NuvorMultiRender* batcher = NuvorMultiRender::GetInstance();
    // Stops at the shorter of the two lists, so neither the slots nor the buttons are read past
    // their end.
    const int count = slots ? std::min(slots->GetSlotCount(0), int(m_equipButtons.size())) : 0;
    for (int slot = 0; slot < count; ++slot) {
        auto* button = dynamic_cast<CUIControlButton*>(m_equipButtons[size_t(slot)]);
        if (!button) continue;
        NuvorItem* item = slots->GetItem(0, slot);
        // An empty slot explains itself with the button's tooltip; a filled one gets the item
        // information from Show instead.
        button->SetTooltipOn(item == nullptr);
        if (!item) continue;
        if (gfx::Texture* icon = items ? items->GetItemIconTexture(item) : nullptr)
            if (batcher) batcher->DrawTexture(icon, float(button->GetX()), float(button->GetY()), 2);
        // The count is printed along the bottom of the icon, and only for a stack of two or more.
        const int stack = item->GetAttribute(9);
        if (stack > 1)
            if (FontClass* font = FontClass::GetInstance())
                font->PutStringToRect(2, gfx::Rect{button->GetX() + 2, button->GetY() + 22, button->GetX() + 32,
                                                   button->GetY() + 32},
                                      3, 0xFFFFFFFFu, 2, "%d", stack);
    }
}

void CUICharacterInfoWindow::Show() {
    CPlayer* player = g_pPlayerEntity;
    if (!player) return;
    FillTexts(*player);
    for (CUIControlBase* image : m_images) DrawControl(image);
    DrawEquipment(*player);
    for (CUIControlBase* control : m_controls) DrawControl(control);
    // The slot is read again at each draw, so an item taken off while the mouse rests on it simply
    // stops being described.
    if (m_hoveredSlot >= 0)
        if (NuvorItem* item = EquippedItem(*player, m_hoveredSlot))
            if (NuvorItemManager* items = NuvorItemManager::GetInstance())
                items->ShowItemInfo(item, false, false, false, false, 0, 0);
}

bool CUICharacterInfoWindow::OnLButtonDown() {
    // Swallows presses while a stat request is unanswered, so neither a drag nor an item pickup
    // can begin.
    if (m_statRequestPending) return true;
    for (size_t i = 0; i < m_controls.size(); ++i) {
        if (!m_controls[i]->OnLButtonDown()) continue;
        const int index = int(i);
        if (index == 0) {
            int x = 0, y = 0;
            CUIControlBase::CursorPos(x, y);
            // Remembers where in the window the bar was gripped: a cursor at 150 over a window at
            // 100 stores 50, and OnMouseMove uses it to keep that distance.
            m_dragX = x - m_x;
            m_dragY = y - m_y;
        } else if (index >= kFirstEquipButton && index <= kLastEquipButton && g_pPlayerEntity) {
            NuvorItem* item = EquippedItem(*g_pPlayerEntity, index - kFirstEquipButton);
            CMouseHandler* mouse = CMouseHandler::GetInstance();
            if (item && mouse) {
                const CItemScript* script = item->GetScript(__LINE__, "Interface3/CharacterWindow2");
                if (script && !script->pickupSound.empty()) hud::PlayUiSound(script->pickupSound.c_str());
                // This only puts the item on the cursor; no equipment request is made before the
                // release.
                mouse->SetPickedItem(item);
            }
        }
        return true;
    }
    return false;
}

bool CUICharacterInfoWindow::OnLButtonUp() {
    m_hoveredSlot = -1;
    for (size_t i = 0; i < m_controls.size(); ++i) {
        if (!m_controls[i]->OnLButtonUp()) continue;
        const int index = int(i);
        if (index == 1) {
            hud::PlayUiSound("click.wav");
            if (m_manager) m_manager->CloseWindow(kWindowId);
        } else if (index >= kFirstStatButton && index <= kLastStatButton) {
            const CharacterStatusRecord* status = g_pPlayerEntity ? g_pPlayerEntity->GetStatus() : nullptr;
            if (!m_statRequestPending && status && status->statPoints > 0) {
                // The flag is set only when the send returns 0, so after a failed send the buttons
                // can be pressed again.
                if (SendStatPointUse(index - kFirstStatButton) == 0) m_statRequestPending = true;
                hud::PlayUiSound("click.wav");
            }
        }
        return true;
    }
    // A release over an equipment slot drops what the cursor carries.
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    NuvorItem* carried = mouse ? mouse->GetPickedItem() : nullptr;
    if (!carried) return false;
    for (size_t i = 0; i < m_equipButtons.size(); ++i) {
        if (!m_equipButtons[i] || !m_equipButtons[i]->IsMouseOver()) continue;
        const int slot = int(i);
        if (carried->inven == 0) {
            // Back from the equipment: only a drop on another slot says so.
            if (carried->slot != slot) hud::ChatLine(hud::GameText(3902), 12);
        } else if (NuvorItemSlotManager* slots = g_pPlayerEntity ? g_pPlayerEntity->GetItemSlotManager() : nullptr) {
            // A filled slot needs an exchange with the carried item's place, an empty one a plain
            // equip.
            if (slots->GetItem(0, slot))
                slots->TryExchangeEquip(slot, carried->inven, carried->slot);
            else
                slots->TryEquip(slot, carried->inven, carried->slot);
        }
        // The cursor is emptied whatever became of the drop, also when it was refused or landed on
        // the item's own slot.
        mouse->SetPickedItem(nullptr);
        return true;
    }
    return false;
}

bool CUICharacterInfoWindow::OnLButtonDblClk() {
    CPlayer* player = g_pPlayerEntity;
    if (!IsMouseInRect() || !player) return false;
    for (size_t i = 0; i < m_equipButtons.size(); ++i) {
        if (!m_equipButtons[i] || !m_equipButtons[i]->IsMouseOver()) continue;
        const int slot = int(i);
        NuvorItem* item = EquippedItem(*player, slot);
        if (!item) return false;
        // An item of kind 1 in the shield slot does not react to a double-click.
        if (slot == kShieldSlot && item->GetAttribute(0) == 1) return false;
        // The slot manager's double-click rule picks the bag slot, the request mode and the refusals.
        if (NuvorItemSlotManager* slots = player->GetItemSlotManager()) slots->ToggleEquip(item);
        return true;
    }
    return false;
}

bool CUICharacterInfoWindow::OnMouseMove() {
    m_hoveredSlot = -1;
    if (int x = 0, y = 0; !m_statRequestPending && hud::HeldDragPosition(*this, 0, m_dragX, m_dragY, x, y))
        MoveIgnoringSize(x, y);
    // The loop does not stop at the first answer, so every control sees the move and can update
    // itself.
    for (size_t i = 0; i < m_controls.size(); ++i) {
        const bool answered = m_controls[i]->OnMouseMove();
        const int index = int(i);
        if (answered && index >= kFirstEquipButton && index <= kLastEquipButton) m_hoveredSlot = index - kFirstEquipButton;
    }
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    // Hides the item information while something is carried, even over a filled slot.
    if (mouse && mouse->GetPickedItem()) m_hoveredSlot = -1;
    return HitTest();
}

void CUICharacterInfoWindow::OnModelChanged(int change) {
    // The answer clears the pending flag; until then presses stay swallowed and no second point
    // can be spent.
    if (change == character::kStatAnswered) ClearStatRequestPending();
}
