/*
 * Runs one skill tree panel: binds layout controls by position, fills the rows from a fixed table,
 * and turns clicks and item drops into calls on the owning skill window. The window id picks the
 * table row, whose layout decides between class and hero binding, and FillSkills then expands the
 * row's skill lists. Icons, learn buttons, level texts and names share one row index into
 * m_slotSkills, while stage buttons use their own index into m_stageSkills. Pending reinforce and
 * return state, the hovered skill and the drag offset live in the owner, so both visible trees
 * work on the same values.
 */
#include "Interface3/UISkill/UISkillCommon.h"

#include "EntityObject/PlayerEntity.h"
#include "Interface/CursorManagerClass.h"
#include "EntityObject/MouseHandler.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIControlImage.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/Inventory/SmallExplain.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Interface3/UISkill/UISkillBase.h"
#include "Skill/SkillData.h"
#include "Skill/SkillError.h"
#include "Skill/SkillSlotManager.h"
#include "app/state/DeveloperTrace.h"
#include "item/ItemAttributes.h"
#include "item/NuvorItem.h"
#include "tables/RegionMgr.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Gives the constructors of the tree classes one common function shape, so that each table row can
// carry the one it needs.
template <class Tree>
CUISkillCommon* Make(CUISkillBase* owner) {
    return new Tree(owner);
}

// Window id, class, the race's first tree, layout (null: the hero layout), tabs, n, m, slot
// skills in row order, the slot skills no reinforce button takes.
const std::vector<SkillTreeInfo> kTrees = {
    {150, "CUIKnightSkill", 150, "Skill_H_1.ui", {151, 152}, 17, 12, "19073-19076, 139, 156, 129, 130, 136, 131, 162, 132, 133, 143, 134, 135, 163", "19073-19076, 139", Make<CUIKnightSkill>},
    {151, "CUIGuardianSkill", 150, "Skill_H_2.ui", {150, 152}, 17, 16, "181-184, 192, 151, 185, 147, 187, 188, 186, 190, 191, 189, 193, 194, 138", "184", Make<CUIGuardianSkill>},
    {152, "CUIDefenderSkill", 150, "Skill_H_3.ui", {150, 151}, 17, 16, "164-175, 215, 177-180", "167", Make<CUIDefenderSkill>},
    {153, "CUIGuardianHeroSkill", 150, nullptr, {0, 0}, 4, 3, "196-199", "196", Make<CUIGuardianHeroSkill>},
    {154, "CUIDefenderHeroSkill", 150, nullptr, {0, 0}, 4, 3, "211-214", "211", Make<CUIDefenderHeroSkill>},
    {155, "CUIHolyMagicianSkill", 155, "Skill_E_1.ui", {156, 157}, 19, 14, "257, 262, 259, 286, 261, 285, 289, 297, 258, 263, 269, 266, 270, 338, 260, 295, 264, 267, 294", "286, 261, 285, 338, 294", Make<CUIHolyMagicianSkill>},
    {156, "CUIPriestSkill", 155, "Skill_E_2.ui", {155, 157}, 17, 13, "299, 313-315, 339, 317-321, 290, 322-324, 292, 275, 325", "315, 317, 324, 292", Make<CUIPriestSkill>},
    {157, "CUITemplerSkill", 155, "Skill_E_3.ui", {155, 156}, 17, 14, "312, 300, 298, 301, 302, 277, 303-306, 281, 307-311, 293", "301, 307, 293", Make<CUITemplerSkill>},
    {158, "CUIPriestHeroSkill", 155, nullptr, {0, 0}, 4, 3, "334-337", "334", Make<CUIPriestHeroSkill>},
    {159, "CUITemplerHeroSkill", 155, nullptr, {0, 0}, 4, 3, "349-352", "349", Make<CUITemplerHeroSkill>},
    {160, "CUIArcherSkill", 160, "Skill_HE_1.ui", {161, 162}, 18, 14, "19073-19076, 514, 513, 546, 540, 521, 545, 544, 528, 541, 515-517, 543, 522", "19073-19076", Make<CUIArcherSkill>},
    {161, "CUIRangerSkill", 160, "Skill_HE_2.ui", {160, 162}, 17, 16, "562-568, 520, 569-574, 527, 575, 576", "563", Make<CUIRangerSkill>},
    {162, "CUIScoutSkill", 160, "Skill_HE_3.ui", {160, 161}, 17, 16, "547-549, 526, 550-552, 534, 553-558, 561, 559, 560", "548", Make<CUIScoutSkill>},
    {163, "CUIRangerHeroSkill", 160, nullptr, {0, 0}, 4, 3, "580-583", "580", Make<CUIRangerHeroSkill>},
    {164, "CUIScoutHeroSkill", 160, nullptr, {0, 0}, 4, 3, "595-598", "595", Make<CUIScoutHeroSkill>},
    {165, "CUIAssassinSkill", 165, "Skill_D_1.ui", {166, 167}, 19, 18, "1025, 1028, 1037, 1065, 1032, 1029, 1034, 1030, 1026, 1058, 1064, 1040, 1039, 1031, 1059, 1027, 1063, 1036, 1056", "1025", Make<CUIAssassinSkill>},
    {166, "CUIAvengerSkill", 165, "Skill_D_2.ui", {165, 167}, 17, 15, "1066-1069, 1082, 1070, 1078, 1079, 1081, 1080, 1071-1077", "1066, 1069", Make<CUIAvengerSkill>},
    {167, "CUIPredatorSkill", 165, "Skill_D_3.ui", {165, 166}, 19, 15, "1083-1088, 1096, 1089, 1100, 1094, 1095, 1093, 1092, 1090, 1098, 1099, 1097, 1101, 1102", "1083, 1086-1088", Make<CUIPredatorSkill>},
    {168, "CUIAvengerHeroSkill", 165, nullptr, {0, 0}, 4, 3, "1107-1110", "1107", Make<CUIAvengerHeroSkill>},
    {169, "CUIPredatorHeroSkill", 165, nullptr, {0, 0}, 4, 3, "1122-1125", "1122", Make<CUIPredatorHeroSkill>},
    {170, "CUIDragonFighterSkill", 170, "Skill_DK_1.ui", {171, 172}, 18, 12, "19073-19075, 16385-16391, 16395, 16393, 16397, 16392, 16396, 16394, 16398, 16399", "19073-19075, 16385, 16386, 16388", Make<CUIDragonFighterSkill>},
    {171, "CUIDragonKnightSkill", 170, "Skill_DK_2.ui", {170, 172}, 18, 17, "16400-16417", "16404", Make<CUIDragonKnightSkill>},
    {172, "CUIDragonSageSkill", 170, "Skill_DK_3.ui", {170, 171}, 19, 17, "16418-16436", "16421, 16423", Make<CUIDragonSageSkill>},
    {173, "CUIDragonKnightHeroSkill", 170, nullptr, {0, 0}, 4, 3, "16440-16443", "16440", Make<CUIDragonKnightHeroSkill>},
    {174, "CUIDragonSageHeroSkill", 170, nullptr, {0, 0}, 4, 3, "16455-16458", "16455", Make<CUIDragonSageHeroSkill>},
    {175, "CUIDarkElfMageSkill", 175, "Skill_DE_1.ui", {176, 177}, 19, 16, "4097-4115", "4100-4102", Make<CUIDarkElfMageSkill>},
    {176, "CUIDarkElfWarlockSkill", 175, "Skill_DE_2.ui", {175, 177}, 19, 16, "4116-4134", "4119, 4120, 4133", Make<CUIDarkElfWarlockSkill>},
    {177, "CUIDarkElfWizardSkill", 175, "Skill_DE_3.ui", {175, 176}, 19, 15, "4135-4153", "4138, 4139, 4149, 4152", Make<CUIDarkElfWizardSkill>},
    {178, "CUIDarkElfWarlockHeroSkill", 175, nullptr, {0, 0}, 4, 3, "4159-4162", "4159", Make<CUIDarkElfWarlockHeroSkill>},
    {179, "CUIDarkElfWizardHeroSkill", 175, nullptr, {0, 0}, 4, 3, "4174-4177", "4174", Make<CUIDarkElfWizardHeroSkill>},
    {182, "CUIGiantWarriorSkill", 182, "Skill_G_1.ui", {183, 184}, 18, 14, "19074-19076, 2049-2054, 2056, 2055, 2057-2063", "19074-19076, 2050", Make<CUIGiantWarriorSkill>},
    {183, "CUIGiantBerserkerSkill", 182, "Skill_G_2.ui", {182, 184}, 18, 17, "2064-2071, 2073, 2072, 2074-2081", "2068", Make<CUIGiantBerserkerSkill>},
    {184, "CUIGiantSavageSkill", 182, "Skill_G_3.ui", {182, 183}, 18, 16, "2082-2099", "2083, 2086", Make<CUIGiantSavageSkill>},
    {185, "CUIGiantBerserkerHeroSkill", 182, nullptr, {0, 0}, 4, 3, "2100-2103", "2100", Make<CUIGiantBerserkerHeroSkill>},
    {186, "CUIGiantSavageHeroSkill", 182, nullptr, {0, 0}, 4, 3, "2115-2118", "2115", Make<CUIGiantSavageHeroSkill>},
    {187, "CUITrinityMerSkill", 187, "Skill_T_1.ui", {188, 189}, 5, 4, "8193-8197", "8197", Make<CUITrinityMerSkill>},
    {188, "CUITrinityRumirSkill", 187, "Skill_T_2.ui", {187, 189}, 17, 15, "8198-8203, 8205-8207, 8209-8211, 8213, 8214, 8216-8218", "8201, 8202", Make<CUITrinityRumirSkill>},
    {189, "CUITrinityNoirSkill", 187, "Skill_T_3.ui", {187, 188}, 17, 16, "8219-8235", "8223", Make<CUITrinityNoirSkill>},
    {190, "CUITrinityRumirHeroSkill", 187, nullptr, {0, 0}, 4, 3, "8236-8239", "8236", Make<CUITrinityRumirHeroSkill>},
    {191, "CUITrinityNoirHeroSkill", 187, nullptr, {0, 0}, 4, 3, "8251-8254", "8251", Make<CUITrinityNoirHeroSkill>},
};

constexpr int kCommonSwitchAdvancedTrees = 20, kCommonSwitchHeroTrees = 21, kSwitchReturnItems = 159;
constexpr int kRoom124Text = 1900092, kNoPointsText = 9025;
constexpr int kRejectReinforce = -60;

CPlayer* SkillPlayer() { return g_pPlayerEntity; }

// The type is compared before the cast. A missing control or one of another type gives null, so a
// layout that differs leaves a member unbound instead of misread.
template <class T>
T* ControlAs(const CUIBase& window, int index, int16_t type) {
    CUIControlBase* control = window.GetControl(index);
    return control && control->GetType() == type ? static_cast<T*>(control) : nullptr;
}

}  // namespace

// Hands out the table itself, not a copy.
const std::vector<SkillTreeInfo>& SkillTreeTable() { return kTrees; }

// Null for an id without a row, such as 180 or the 0 that hero trees carry as tab ids.
const SkillTreeInfo* FindSkillTreeInfo(int windowId) {
    for (const SkillTreeInfo& info : kTrees)
        if (info.windowId == windowId) return &info;
    return nullptr;
}

// Turns "181-184, 192" into 181, 182, 183, 184, 192, in the order written and without removing
// duplicates. The order matters, because FillSkills maps it straight to rows.
std::vector<int> ExpandSkillList(const char* text) {
    std::vector<int> out;
    if (!text) return out;
    const char* at = text;
    while (*at) {
        while (*at == ' ' || *at == ',') ++at;
        if (!*at) break;
        char* end = nullptr;
        const long first = std::strtol(at, &end, 10);
        // One bad entry empties the whole result instead of leaving a partial list, which would
        // shift the skills after it to wrong rows.
        if (end == at || first <= 0 || first > 0xFFFF) return {};
        long last = first;
        at = end;
        if (*at == '-') {
            last = std::strtol(at + 1, &end, 10);
            // Refuses a missing end, a reversed range such as "184-181", and ids that would not
            // fit 16 bits. The upper limit also bounds the loop below.
            if (end == at + 1 || last < first || last > 0xFFFF) return {};
            at = end;
        }
        for (long id = first; id <= last; ++id) out.push_back(int(id));
    }
    return out;
}

// An id without a table row leaves m_info null and the panel without a layout. A row with no
// layout of its own uses the shared hero layout.
CUISkillCommon::CUISkillCommon(CUISkillBase* owner, int windowId)
    : CUIBase(windowId), m_owner(owner), m_info(FindSkillTreeInfo(windowId)) {
    if (!m_info) return;
    LoadLayout(m_info->layout ? m_info->layout : kHeroLayout);
    UpdateChildPositions();
    BindLayout();
}

// Null when the id is not in the table; the window keeps that null in its tree array. The caller
// owns the result.
CUISkillCommon* CUISkillCommon::Create(CUISkillBase* owner, int windowId) {
    const SkillTreeInfo* info = FindSkillTreeInfo(windowId);
    return info && info->create ? info->create(owner) : nullptr;
}

void CUISkillCommon::BindLayout() {
    // Emptied first, so binding a second time would not append the same controls again.
    m_icons.clear();
    m_learnButtons.clear();
    m_levelTexts.clear();
    m_nameTexts.clear();
    m_stageButtons.clear();
    if (!m_info) return;
    if (m_info->layout) BindClassLayout();
    else BindHeroLayout();
}

// Controls are found by index alone, so the layout's order must match this code. For n 17 and m
// 12: icons 6-22, learn buttons 23-39, level texts 40-56, stage buttons 57-68, apply 69, markers
// 70 and 71, names from 72.
void CUISkillCommon::BindClassLayout() {
    m_tabIds[0] = m_info->tabs[0];
    m_tabIds[1] = m_info->tabs[1];
    m_n = m_info->n;
    m_m = m_info->m;
    m_caption = ControlAs<CUIControlButton>(*this, 0, CUIControlBase::kButton);
    m_close = ControlAs<CUIControlButton>(*this, 1, CUIControlBase::kButton);
    for (int i = 0; i < 3; ++i) m_tabButtons[i] = ControlAs<CUIControlButton>(*this, 2 + i, CUIControlBase::kButton);
    // A class tree has just two others to switch to, so the third tab is hidden, and SelectTab
    // takes only 0 and 1.
    if (m_tabButtons[2]) m_tabButtons[2]->SetVisible(false);
    m_pointText = ControlAs<CUIControlTextBox>(*this, 5, CUIControlBase::kTextBox);
    // The index moves on even when a control is missing, which keeps the later groups in place.
    // The lists close up instead, so a layout must supply every control of a group for a list
    // index to mean the same row everywhere.
    int at = 6;
    for (int i = 0; i < m_n; ++i, ++at)
        if (auto* b = ControlAs<CUIControlButton>(*this, at, CUIControlBase::kButton)) m_icons.push_back(b);
    for (int i = 0; i < m_n; ++i, ++at)
        if (auto* b = ControlAs<CUIControlButton>(*this, at, CUIControlBase::kButton)) m_learnButtons.push_back(b);
    for (int i = 0; i < m_n; ++i, ++at)
        if (auto* t = ControlAs<CUIControlTextBox>(*this, at, CUIControlBase::kTextBox)) m_levelTexts.push_back(t);
    // A disabled stage button is left out and takes no index in the list.
    for (int j = 0; j < m_m; ++j, ++at)
        if (auto* b = ControlAs<CUIControlButton>(*this, at, CUIControlBase::kButton); b && b->IsEnabled())
            m_stageButtons.push_back(b);
    m_apply = ControlAs<CUIControlButton>(*this, at++, CUIControlBase::kButton);
    m_marker1 = ControlAs<CUIControlImage>(*this, at++, CUIControlBase::kImage);
    m_marker2 = ControlAs<CUIControlImage>(*this, at++, CUIControlBase::kImage);
    // A row shows its skill's name too, where the layout gives it a text after the markers (a row
    // of a picture and "0" alone named nothing).
    for (int i = 0; i < m_n; ++i, ++at)
        if (auto* t = ControlAs<CUIControlTextBox>(*this, at, CUIControlBase::kTextBox)) m_nameTexts.push_back(t);
    // Must come after m_n and m_m are set, since they size the skill arrays.
    FillSkills(m_n, m_m);
}

// Starts with three rows and two stage buttons: icons 0-2, learn buttons 3-5, level texts 6-8,
// stage buttons 9 and 10, markers 11 and 12. A fourth row may follow from 13.
void CUISkillCommon::BindHeroLayout() {
    m_n = 3;
    m_m = 2;
    int at = 0;
    for (int i = 0; i < 3; ++i, ++at)
        if (auto* b = ControlAs<CUIControlButton>(*this, at, CUIControlBase::kButton)) m_icons.push_back(b);
    for (int i = 0; i < 3; ++i, ++at)
        if (auto* b = ControlAs<CUIControlButton>(*this, at, CUIControlBase::kButton)) m_learnButtons.push_back(b);
    for (int i = 0; i < 3; ++i, ++at)
        if (auto* t = ControlAs<CUIControlTextBox>(*this, at, CUIControlBase::kTextBox)) m_levelTexts.push_back(t);
    for (int j = 0; j < 2; ++j, ++at)
        if (auto* b = ControlAs<CUIControlButton>(*this, at, CUIControlBase::kButton); b && b->IsEnabled())
            m_stageButtons.push_back(b);
    m_marker1 = ControlAs<CUIControlImage>(*this, at++, CUIControlBase::kImage);
    m_marker2 = ControlAs<CUIControlImage>(*this, at++, CUIControlBase::kImage);
    AddExtraRow(at);
    // The table's counts, 4 and 3, include the fourth row. If the layout lacks it, m_n is still 3
    // and SetSlotSkill refuses index 3.
    FillSkills(m_info->n, m_info->m);
}

// Adds the fourth row with its icon, learn button, level text and stage button, which follow each
// other in the layout.
void CUISkillCommon::AddExtraRow(int first) {
    auto* icon = ControlAs<CUIControlButton>(*this, first, CUIControlBase::kButton);
    auto* learn = ControlAs<CUIControlButton>(*this, first + 1, CUIControlBase::kButton);
    auto* level = ControlAs<CUIControlTextBox>(*this, first + 2, CUIControlBase::kTextBox);
    auto* stage = ControlAs<CUIControlButton>(*this, first + 3, CUIControlBase::kButton);
    if (icon) m_icons.push_back(icon);
    if (learn) m_learnButtons.push_back(learn);
    if (level) m_levelTexts.push_back(level);
    if (stage) m_stageButtons.push_back(stage);
    // The counts grow only when the row is complete. Single controls stay in their lists but get
    // no skill.
    if (icon && learn && level && stage) {
        ++m_n;
        ++m_m;
    }
}

// The table's ids of the first slotCount rows and stageCount buttons; ids beyond the tree's
// counts are refused.
void CUISkillCommon::FillSkills(int slotCount, int stageCount) {
    // Sized by the bound rows and filled with 0, which means no skill, so rows beyond the table's
    // list stay empty.
    m_slotSkills.assign(size_t(std::max(m_n, 0)), 0);
    m_stageSkills.assign(size_t(std::max(m_m, 0)), 0);
    const std::vector<int> slots = ExpandSkillList(m_info->slotSkills);
    const std::vector<int> excluded = ExpandSkillList(m_info->notReinforceable);
    // Counts apart from the row index, because an excluded skill uses up no stage button. In tree
    // 150 the first five slots are excluded, so 156 in slot 5 gets stage button 0.
    int j = 0;
    for (int i = 0; i < int(slots.size()) && i < slotCount; ++i) {
        SetSlotSkill(i, slots[size_t(i)]);
        if (std::find(excluded.begin(), excluded.end(), slots[size_t(i)]) == excluded.end() && j < stageCount)
            SetStageSkill(j++, slots[size_t(i)]);
    }
}

// False when the index lies outside the bound rows. FillSkills leans on this and does not test the
// result.
bool CUISkillCommon::SetSlotSkill(int index, int skill) {
    if (index < 0 || index >= m_n || index >= int(m_slotSkills.size())) return false;
    m_slotSkills[size_t(index)] = skill;
    return true;
}

bool CUISkillCommon::SetStageSkill(int index, int skill) {
    if (index < 0 || index >= m_m || index >= int(m_stageSkills.size())) return false;
    m_stageSkills[size_t(index)] = skill;
    return true;
}

// Skill 0 is ruled out first, since unused stage entries hold 0 and would match.
bool CUISkillCommon::IsStageSkill(int skill) const {
    return skill != 0 && std::find(m_stageSkills.begin(), m_stageSkills.end(), skill) != m_stageSkills.end();
}

// Moves this panel only. The owner works out the place, including that of a hero tree beside its
// class tree.
void CUISkillCommon::SetPosition(int x, int y) {
    m_x = x;
    m_y = y;
    UpdateChildPositions();
}

// Stored levels count from 0, so one is added, and the stage is added on top. A stored level 4
// shows 5 in white, 6 in yellow at stage 1 and 7 in red at stage 2. A skill not learned shows 0.
void CUISkillCommon::LevelText(bool learned, int level, int stage, int& shown, uint32_t& colour) {
    colour = 0xFFFFFFFFu;
    if (!learned) {
        shown = 0;
        return;
    }
    if (stage >= 2) {
        shown = level + stage + 1;
        colour = 0xFFFF0000u;
    } else if (stage == 1) {
        shown = level + 2;
        colour = 0xFFFFFF00u;
    } else {
        shown = level + 1;
    }
}

// One marker image serves many buttons, so it is moved to the button right before it is drawn
// there.
void CUISkillCommon::DrawMarker(CUIControlImage* marker, const CUIControlButton* at) {
    if (!marker || !at) return;
    marker->SetPosition(at->GetX(), at->GetY());
    marker->Show();
}

void CUISkillCommon::Show() {
    for (CUIControlBase* image : m_images) DrawControl(image);
    CPlayer* player = SkillPlayer();
    CharacterStatusRecord* status = player ? player->GetStatus() : nullptr;
    if (m_pointText) {
        char text[16];
        std::snprintf(text, sizeof text, "%d", status ? int(status->skillPoints) : 0);
        m_pointText->SetText(text);
    }
    // Stays null without a player. The lookup below then treats every skill as not learned, and
    // the panel still draws, with zeros.
    CSkillSlotManager* skills = player ? &player->GetSkillSlots() : nullptr;
    auto learned = [skills](int skill) -> SkillSlotEntry* {
        return skills && skill > 0 && skill <= 0xFFFF ? skills->GetSkill(uint16_t(skill)) : nullptr;
    };
    for (size_t i = 0; i < m_levelTexts.size(); ++i) {
        const SkillSlotEntry* slot = learned(GetSlotSkill(int(i)));
        int shown = 0;
        uint32_t colour = 0;
        LevelText(slot != nullptr, slot ? slot->level : 0, slot ? slot->bonusLevel : 0, shown, colour);
        char text[16];
        std::snprintf(text, sizeof text, "%d", shown);
        m_levelTexts[i]->SetText(text);
        m_levelTexts[i]->SetColours(colour, colour, colour);
    }
    for (size_t i = 0; i < m_nameTexts.size(); ++i) {
        const SkillData* data = FindSkillData(uint16_t(GetSlotSkill(int(i))));
        m_nameTexts[i]->SetText(data ? data->name : "");
    }
    // The owner draws the icons, because the tint of a skill being returned and the cooldown
    // overlay depend on state it holds.
    for (size_t i = 0; i < m_icons.size(); ++i)
        if (m_owner) m_owner->DrawSkillIcon(GetSlotSkill(int(i)), m_icons[i]->GetX(), m_icons[i]->GetY(), learned(GetSlotSkill(int(i))) != nullptr);
    // Stages 1 and 2 have a marker each; stage 0 gets none.
    for (size_t j = 0; j < m_stageButtons.size(); ++j) {
        const SkillSlotEntry* slot = learned(GetStageSkill(int(j)));
        if (!slot) continue;
        if (slot->bonusLevel == 1) DrawMarker(m_marker1, m_stageButtons[j]);
        else if (slot->bonusLevel == 2) DrawMarker(m_marker2, m_stageButtons[j]);
    }
    // The markers are left out here, or they would be drawn once more at whichever button they
    // were last moved to.
    for (CUIControlBase* control : m_controls)
        if (control != m_marker1 && control != m_marker2) DrawControl(control);
    // The rest marks a pending reinforcement and is skipped when there is none.
    const int step1 = m_owner ? m_owner->GetReinforceSkill1() : 0;
    const int step2 = m_owner ? m_owner->GetReinforceSkill2() : 0;
    if (step1 == 0 && step2 == 0) return;
    for (size_t j = 0; j < m_stageButtons.size(); ++j) {
        const int skill = GetStageSkill(int(j));
        // The marker of the stage being tried is shown before it is reached: a step 1 skill still
        // at stage 0 already carries the first marker. At most one button is marked, hence the
        // break.
        if (step1 != 0 && skill == step1) {
            DrawMarker(m_marker1, m_stageButtons[j]);
            break;
        }
        if (step2 != 0 && skill == step2) {
            DrawMarker(m_marker2, m_stageButtons[j]);
            break;
        }
    }
    // The skill being reinforced: its icon's hover image drawn over it three times.
    for (size_t i = 0; i < m_icons.size(); ++i) {
        const int skill = GetSlotSkill(int(i));
        // A row with no skill (an incomplete extra row) is never the one being reinforced.
        if (skill == 0 || (skill != step1 && skill != step2)) continue;
        if (CUIControlBase* hover = m_icons[i]->GetChild(1))
            for (int k = 0; k < 3; ++k) hover->Show();
        break;
    }
}

bool CUISkillCommon::OnMouseMove() {
    // The drag comes first, so that the hover tests below work on the icons' new positions.
    if (m_owner && m_caption && m_caption->IsPressed()) m_owner->MoveByDrag();
    if (CMouseHandler* mouse = CMouseHandler::GetInstance())
        if (SkillSlotEntry* carried = mouse->GetPickedSkill())
            if (CursorManagerClass* cursor = CursorManagerClass::GetInstance())
                if (CUITextureMgr* textures = CUITextureMgr::GetInstance()) {
                    ResHandle image = textures->GetSkillSmallIconRef(carried->kind);
                    // Falls back to the normal icon when the skill has no small one. If both are
                    // missing the cursor stays as it is.
                    if (image.IsNull()) image = textures->GetSkillIconRef(carried->kind);
                    if (!image.IsNull()) cursor->SetCursorTexture(image);
                }
    CPlayer* player = SkillPlayer();
    for (size_t i = 0; i < m_icons.size(); ++i) {
        m_icons[i]->OnMouseMove();
        if (!m_owner || !m_icons[i]->IsMouseOver()) continue;
        const int skill = GetSlotSkill(int(i));
        // Set for a skill that is not learned too, with a null slot. This method never clears the
        // fields, since otherwise the hero tree, asked second, would wipe what the class tree
        // found; the owner clears them beforehand.
        m_owner->hoveredSkill = skill;
        m_owner->hoveredSlot = player && skill > 0 ? player->GetSkillSlots().GetSkill(uint16_t(skill)) : nullptr;
    }
    for (CUIControlBase* control : m_controls) control->OnMouseMove();
    return HitTest();
}

bool CUISkillCommon::OnLButtonDown() {
    if (m_caption && m_caption->OnLButtonDown()) {
        int x = 0, y = 0;
        CUIControlBase::CursorPos(x, y);
        if (m_owner) {
            // MoveByDrag subtracts this offset from the cursor. Only class layouts bind a caption,
            // and a class tree sits at the window's own corner, so the tree's position stands for
            // the window's.
            m_owner->dragOffsetX = x - m_x;
            m_owner->dragOffsetY = y - m_y;
        }
        return true;
    }
    if (m_close && m_close->OnLButtonDown()) return true;
    for (CUIControlButton* tab : m_tabButtons)
        if (tab && tab->IsVisible() && tab->OnLButtonDown()) return true;
    if (m_apply && m_apply->OnLButtonDown()) return true;
    CPlayer* player = SkillPlayer();
    for (size_t i = 0; i < m_icons.size(); ++i) {
        if (!m_icons[i]->OnLButtonDown()) continue;
        const int skill = GetSlotSkill(int(i));
        SkillSlotEntry* slot = player && skill > 0 ? player->GetSkillSlots().GetSkill(uint16_t(skill)) : nullptr;
        // Only a learned skill can be picked up. A press on any other icon is still used up.
        if (slot) {
            hud::PlayUiSound("pickup.wav");
            if (CMouseHandler* mouse = CMouseHandler::GetInstance()) mouse->SetPickedSkill(slot);
        }
        return true;
    }
    for (CUIControlButton* b : m_learnButtons)
        if (b->OnLButtonDown()) return true;
    for (CUIControlButton* b : m_stageButtons)
        if (b->OnLButtonDown()) return true;
    return false;
}

bool CUISkillCommon::OnLButtonUp() {
    CUIMgr* ui = CUIMgr::GetInstance();
    if (m_caption && m_caption->OnLButtonUp()) return true;
    // Close, tabs and apply are handled before the region test below, so they keep working in room
    // 124.
    if (m_close && m_close->OnLButtonUp()) {
        if (ui) ui->CloseWindow(CUISkillBase::kWindowId);
        return true;
    }
    for (int i = 0; i < 2; ++i)
        if (m_tabButtons[i] && m_tabButtons[i]->IsVisible() && m_tabButtons[i]->OnLButtonUp()) {
            // With the advanced trees switched off the click is used up but the tree stays.
            if (hud::ContentOn(kCommonSwitchAdvancedTrees)) SelectTab(i);
            return true;
        }
    if (m_apply && m_apply->OnLButtonUp()) {
        hud::PlayUiSound("click.wav");
        if (m_owner) m_owner->OpenReinforceConfirm();
        return true;
    }
    CPlayer* player = SkillPlayer();
    if (player)
        if (CRegionMgr* regions = CRegionMgr::GetInstance(); regions && regions->IsInRoom124(player->position)) {
            // Here icons, learn buttons and stage buttons do not react to a release, and neither
            // does an item dropped on them.
            hud::ChatLine(hud::GameText(kRoom124Text), 12);
            return false;
        }
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    NuvorItem* carried = mouse ? mouse->GetPickedItem() : nullptr;
    // Both are -1 when nothing is carried. They name the item's place for the Begin calls, which
    // look it up again through the slot manager.
    const int carriedInventory = carried ? carried->GetInven() : -1;
    const int carriedSlot = carried ? carried->GetSlot() : -1;
    for (size_t i = 0; i < m_icons.size(); ++i) {
        const int skill = GetSlotSkill(int(i));
        if (m_icons[i]->OnLButtonUp()) {
            // This one skill opens or closes a window instead of being used.
            if (skill == kPortalSkill) {
                if (ui) ui->ToggleWindow(kPortalWindow);
            } else if (player && skill > 0) {
                player->GetSkillSlots().CanUseSkill(uint16_t(skill));
            }
            return true;
        }
        // Reached only when the icon did not take the release as a click, so what follows deals
        // with a carried item dropped on it.
        if (!carried || !m_icons[i]->OnLButtonRelease()) continue;
        if (hud::ContentOn(kSwitchReturnItems) && carried->GetAttribute(IAT_ITEM_TYPE) == CUISkillBase::kReturnItemKind) {
            hud::PlayUiSound("click.wav");
            if (m_owner) m_owner->BeginReturn(skill, carriedInventory, carriedSlot);
            // The cursor is emptied whether or not BeginReturn accepted the item. The mouse
            // handler cannot be null here, since the carried item came from it.
            mouse->Clear();
            return true;
        }
        if (DropReinforceItem(skill, carriedInventory, carriedSlot)) return true;
    }
    // Learn button i belongs to the skill of row i.
    for (size_t i = 0; i < m_learnButtons.size(); ++i)
        if (m_learnButtons[i]->OnLButtonUp()) {
            LearnSkill(GetSlotSkill(int(i)));
            hud::PlayUiSound("click.wav");
            return true;
        }
    for (size_t j = 0; j < m_stageButtons.size(); ++j) {
        const int skill = GetStageSkill(int(j));
        if (m_stageButtons[j]->OnLButtonUp()) {
            // Clicking the stage button of the pending skill takes the reinforcement back, unless
            // its request is already in flight. Skill 0 is left out, because an empty button would
            // match an owner with nothing pending.
            if (m_owner && skill != 0 && skill == m_owner->GetReinforceSkill1()) m_owner->CancelReinforce();
            if (m_owner && skill != 0 && skill == m_owner->GetReinforceSkill2()) m_owner->CancelReinforce();
            return true;
        }
        if (carried && m_stageButtons[j]->OnLButtonRelease()) {
            // The outcome is not needed: a drop on a stage button is used up either way.
            DropReinforceItem(skill, carriedInventory, carriedSlot);
            return true;
        }
    }
    return false;
}

// Only the icons react to the right button.
bool CUISkillCommon::OnRButtonDown() {
    for (CUIControlButton* icon : m_icons)
        if (icon->OnRButtonDown()) return true;
    return false;
}

bool CUISkillCommon::OnRButtonUp() {
    CUIMgr* ui = CUIMgr::GetInstance();
    CPlayer* player = SkillPlayer();
    for (size_t i = 0; i < m_icons.size(); ++i) {
        if (!m_icons[i]->OnRButtonUp()) continue;
        const int skill = GetSlotSkill(int(i));
        // The cast gives null if the window is missing or of another class, and then nothing
        // opens, though the click is still used up.
        auto* explain = ui ? dynamic_cast<CSkillExplain*>(ui->FindWindowById(CSkillExplain::kWindowId)) : nullptr;
        if (explain) {
            const SkillSlotEntry* slot = player && skill > 0 ? player->GetSkillSlots().GetSkill(uint16_t(skill)) : nullptr;
            // The skill is set before the window opens. One that is not learned is explained at
            // level 0.
            explain->SetSkill(skill, slot ? slot->level : 0);
            hud::PlayUiSound("openwindow.wav");
            ui->OpenWindow(CSkillExplain::kWindowId, 0);
        }
        return true;
    }
    return false;
}

void CUISkillCommon::SelectTab(int index) {
    if (!m_owner || (index != 0 && index != 1)) return;
    const int id = m_tabIds[index];
    const SkillTreeInfo* info = FindSkillTreeInfo(id);
    if (!info) return;
    // The place within the race group indexes the owner's trees. Id 152 in group 150 gives 2, so
    // tree 2 is shown with hero tree 4. Place 0 has no hero tree, and places above 2 are hero
    // trees themselves and are refused.
    const int place = id - info->raceGroupFirstId;
    if (place < 0 || place > 2) return;
    // Deactivate works on the trees shown at that moment, so it must run before the pointers
    // change, and Activate after. It also closes any open reinforce or return question.
    m_owner->Deactivate();
    m_owner->shownTree = m_owner->GetTree(place);
    m_owner->shownHeroTree = place == 0 || !hud::ContentOn(kCommonSwitchHeroTrees) ? nullptr : m_owner->GetTree(place + 2);
    m_owner->Activate();
}

// Asks for one more level when at least one skill point is left. The points are not reduced here,
// and without any the player gets a chat line instead.
void CUISkillCommon::LearnSkill(int skill) {
    CPlayer* player = SkillPlayer();
    CharacterStatusRecord* status = player ? player->GetStatus() : nullptr;
    if (!status || skill <= 0 || skill > 0xFFFF) return;
    if (status->skillPoints > 0) {
        // A refused request is only traced for developers; the player sees nothing from this
        // method.
        if (!player->GetSkillSlots().RequestLevelUpSkill(uint16_t(skill))) {
            char line[80];
            std::snprintf(line, sizeof line, "skill %d: no learn request (next level not learnable now)\n", skill);
            DeveloperTrace(line);
        }
        return;
    }
    hud::ChatLine(hud::GameText(kNoPointsText), 10);
}

// The owner's check runs first and its code is passed on. Then the tree's own list decides: a
// skill without a stage button, such as 184 in tree 151, gives -60.
int CUISkillCommon::CheckReinforceTarget(int skill, int inventory, int slot) {
    const int code = m_owner ? m_owner->CheckReinforce(skill, inventory, slot) : -1;
    if (code != 0) return code;
    return IsStageSkill(skill) ? 0 : kRejectReinforce;
}

// True means the check passed but BeginReinforce refused. False covers both a failed check and a
// drop that went on to the question, so false does not mean that nothing happened.
bool CUISkillCommon::DropReinforceItem(int skill, int inventory, int slot) {
    if (CheckReinforceTarget(skill, inventory, slot) != 0) {
        ShowSkillError(kRejectReinforce);
        return false;
    }
    const int result = m_owner ? m_owner->BeginReinforce(skill, inventory, slot) : -1;
    // The cursor lets go of the item once the check has passed, even if BeginReinforce then
    // refuses it.
    if (CMouseHandler* mouse = CMouseHandler::GetInstance()) mouse->Clear();
    if (result != 0) return true;
    if (m_owner) m_owner->OpenReinforceConfirm();
    return false;
}
