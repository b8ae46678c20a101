#pragma once
// A skill tree: the skills of one class of a race, one row each (icon, level, learn button) and
// a reinforce button for each skill that takes reinforce items. The race skill window (14) owns
// five trees, routes input to them and draws them; every tree class only names its row of the
// tree table (layout, tabs, counts and skill ids) and binds its layout's controls.
#include "Interface/UIBase.h"

#include <cstdint>
#include <vector>

class CUISkillBase;
class CUIControlButton;
class CUIControlImage;
class CUIControlTextBox;

// One row of the tree table. Skill lists are written as in the game's own tables: ids and
// inclusive ascending ranges ("19073-19076, 139").
class CUISkillCommon;

struct SkillTreeInfo {
    int windowId;
    const char* className;
    int raceGroupFirstId;  // the id of the race's first tree: a tab's place in its group of five
    const char* layout;     // null: the shared hero layout
    int tabs[2];            // the two class trees the tabs select (0 in hero trees)
    int n, m;               // rows and reinforce buttons
    const char* slotSkills;
    const char* notReinforceable;
    CUISkillCommon* (*create)(CUISkillBase* owner);
};

// The 40 trees in window-id order; null for an id that is no tree.
const SkillTreeInfo* FindSkillTreeInfo(int windowId);
const std::vector<SkillTreeInfo>& SkillTreeTable();
// A skill list of the table expanded; an empty list for text that is not a list.
std::vector<int> ExpandSkillList(const char* text);

class CUISkillCommon : public CUIBase {
public:
    static constexpr const char* kHeroLayout = "Skill_Hero.ui";
    static constexpr int kPortalSkill = 4115;
    static constexpr int kPortalWindow = 180;

    CUISkillCommon(CUISkillBase* owner, int windowId);
    ~CUISkillCommon() override = default;

    // The tree of the table row: its layout loaded and bound (a tree without a row stays empty).
    static CUISkillCommon* Create(CUISkillBase* owner, int windowId);

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    bool OnRButtonDown() override;
    bool OnRButtonUp() override;
    bool OnRButtonDblClk() override { return IsMouseInRect(); }
    void Show() override;
    void SetPosition(int x, int y) override;
    bool HitTest() override { return IsMouseInRect(); }

    // Binds the layout's controls in the class-tree or hero-tree order of the table row.
    virtual void BindLayout();
    // Four consecutive controls as one more row: icon, learn button, level text, reinforce button.
    void AddExtraRow(int firstControl);
    bool SetSlotSkill(int index, int skill);
    bool SetStageSkill(int index, int skill);
    void SelectTab(int index);
    void LearnSkill(int skill);
    int CheckReinforceTarget(int skill, int inventory, int slot);
    bool DropReinforceItem(int skill, int inventory, int slot);

    const SkillTreeInfo* GetInfo() const { return m_info; }
    int GetSlotCount() const { return m_n; }
    int GetStageCount() const { return m_m; }
    int GetSlotSkill(int i) const { return i >= 0 && i < int(m_slotSkills.size()) ? m_slotSkills[size_t(i)] : 0; }
    int GetStageSkill(int j) const { return j >= 0 && j < int(m_stageSkills.size()) ? m_stageSkills[size_t(j)] : 0; }
    int GetTabWindowId(int i) const { return i == 0 || i == 1 ? m_tabIds[i] : 0; }
    const std::vector<CUIControlButton*>& IconButtons() const { return m_icons; }
    const std::vector<CUIControlButton*>& LearnButtons() const { return m_learnButtons; }
    const std::vector<CUIControlTextBox*>& LevelTexts() const { return m_levelTexts; }
    const std::vector<CUIControlButton*>& StageButtons() const { return m_stageButtons; }
    CUIControlButton* GetCaptionButton() const { return m_caption; }
    CUIControlButton* GetCloseButton() const { return m_close; }
    CUIControlButton* GetTabButton(int i) const { return i >= 0 && i < 3 ? m_tabButtons[i] : nullptr; }
    CUIControlButton* GetApplyButton() const { return m_apply; }
    CUIControlTextBox* GetPointText() const { return m_pointText; }
    bool IsHeroTree() const { return m_info && !m_info->layout; }

    // The level text of a skill: "%d" of level + stage + 1 (red from stage 2, yellow at 1,
    // white without), "0" white when not learned.
    static void LevelText(bool learned, int level, int stage, int& shown, uint32_t& colour);

private:
    void BindClassLayout();
    void BindHeroLayout();
    void FillSkills(int slotCount, int stageCount);
    // The skill ids the tree's reinforce buttons take.
    bool IsStageSkill(int skill) const;
    void DrawMarker(CUIControlImage* marker, const CUIControlButton* at);

    CUISkillBase* m_owner;
    const SkillTreeInfo* m_info = nullptr;
    CUIControlButton* m_caption = nullptr;
    CUIControlButton* m_close = nullptr;
    CUIControlTextBox* m_pointText = nullptr;
    CUIControlButton* m_apply = nullptr;
    CUIControlImage* m_marker1 = nullptr;
    CUIControlImage* m_marker2 = nullptr;
    CUIControlButton* m_tabButtons[3] = {};
    int m_tabIds[2] = {};
    int m_n = 0, m_m = 0;
    std::vector<int> m_slotSkills, m_stageSkills;
    std::vector<CUIControlButton*> m_icons, m_learnButtons, m_stageButtons;
    std::vector<CUIControlTextBox*> m_levelTexts;
    // The rows' skill names, when the layout has them after its markers.
    std::vector<CUIControlTextBox*> m_nameTexts;
};

// The 40 tree classes: each is its table row's tree.
#define KAVEL_SKILL_TREE(name, id)                                                  \
    class name : public CUISkillCommon {                                            \
    public:                                                                         \
        static constexpr int kWindowId = id;                                        \
        explicit name(CUISkillBase* owner) : CUISkillCommon(owner, kWindowId) {}    \
    };

KAVEL_SKILL_TREE(CUIKnightSkill, 150)
KAVEL_SKILL_TREE(CUIGuardianSkill, 151)
KAVEL_SKILL_TREE(CUIDefenderSkill, 152)
KAVEL_SKILL_TREE(CUIGuardianHeroSkill, 153)
KAVEL_SKILL_TREE(CUIDefenderHeroSkill, 154)
KAVEL_SKILL_TREE(CUIHolyMagicianSkill, 155)
KAVEL_SKILL_TREE(CUIPriestSkill, 156)
KAVEL_SKILL_TREE(CUITemplerSkill, 157)
KAVEL_SKILL_TREE(CUIPriestHeroSkill, 158)
KAVEL_SKILL_TREE(CUITemplerHeroSkill, 159)
KAVEL_SKILL_TREE(CUIArcherSkill, 160)
KAVEL_SKILL_TREE(CUIRangerSkill, 161)
KAVEL_SKILL_TREE(CUIScoutSkill, 162)
KAVEL_SKILL_TREE(CUIRangerHeroSkill, 163)
KAVEL_SKILL_TREE(CUIScoutHeroSkill, 164)
KAVEL_SKILL_TREE(CUIAssassinSkill, 165)
KAVEL_SKILL_TREE(CUIAvengerSkill, 166)
KAVEL_SKILL_TREE(CUIPredatorSkill, 167)
KAVEL_SKILL_TREE(CUIAvengerHeroSkill, 168)
KAVEL_SKILL_TREE(CUIPredatorHeroSkill, 169)
KAVEL_SKILL_TREE(CUIDragonFighterSkill, 170)
KAVEL_SKILL_TREE(CUIDragonKnightSkill, 171)
KAVEL_SKILL_TREE(CUIDragonSageSkill, 172)
KAVEL_SKILL_TREE(CUIDragonKnightHeroSkill, 173)
KAVEL_SKILL_TREE(CUIDragonSageHeroSkill, 174)
KAVEL_SKILL_TREE(CUIDarkElfMageSkill, 175)
KAVEL_SKILL_TREE(CUIDarkElfWarlockSkill, 176)
KAVEL_SKILL_TREE(CUIDarkElfWizardSkill, 177)
KAVEL_SKILL_TREE(CUIDarkElfWarlockHeroSkill, 178)
KAVEL_SKILL_TREE(CUIDarkElfWizardHeroSkill, 179)
KAVEL_SKILL_TREE(CUIGiantWarriorSkill, 182)
KAVEL_SKILL_TREE(CUIGiantBerserkerSkill, 183)
KAVEL_SKILL_TREE(CUIGiantSavageSkill, 184)
KAVEL_SKILL_TREE(CUIGiantBerserkerHeroSkill, 185)
KAVEL_SKILL_TREE(CUIGiantSavageHeroSkill, 186)
KAVEL_SKILL_TREE(CUITrinityMerSkill, 187)
KAVEL_SKILL_TREE(CUITrinityRumirSkill, 188)
KAVEL_SKILL_TREE(CUITrinityNoirSkill, 189)
KAVEL_SKILL_TREE(CUITrinityRumirHeroSkill, 190)
KAVEL_SKILL_TREE(CUITrinityNoirHeroSkill, 191)

#undef KAVEL_SKILL_TREE
