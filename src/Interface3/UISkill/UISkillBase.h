#pragma once
// The race skill window (id 14): one class per race, each made for the local player's class code.
// It owns the race's five skill trees, shows one class tree with its hero tree at its right, moves
// them as one window, draws the tooltip of the hovered skill, and runs the two item workflows that
// change a learned skill through the server: a reinforce item (kind 52) raises the reinforce
// stage, a return item (kind 131) takes one level back. Both go through an OK/Cancel question, a
// 3-second bar and one request; the answers come back through the network core.
#include "Interface/UIBase.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"

#include <cstdint>

class CUIMgr;
class CUISkillCommon;
class CUIChildDlg;
class CUIGauge;
class NuvorItem;
struct SkillSlotEntry;

class CUISkillBase : public CUIBase, public screens::ModelListener {
public:
    static constexpr int kWindowId = screens::kSkillWindow;
    static constexpr float kGaugeSeconds = 3.0f;
    static constexpr int kReinforceItemKind = 52, kReturnItemKind = 131;
    static constexpr int kStepAttribute = 88;
    // The request block of 0x1606, 0x1613 and 0x1616.
    static constexpr int kRequestSize = 12;
    static constexpr int kNearExpirySeconds = 86400;

    CUISkillBase(CUIMgr* manager, int x, int y, int width, int height, uint32_t typeWord);
    ~CUISkillBase() override;
    CUIMgr* GetManager() const { return m_manager; }
    uint32_t GetTypeWord() const { return m_typeWord; }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnLButtonDblClk() override { return false; }
    bool OnMouseMove() override;
    bool OnRButtonDown() override;
    bool OnRButtonUp() override;
    void Update(float seconds) override;
    void Show() override;
    void Activate() override;
    void Deactivate() override;
    void SetRect(int x, int y, int width, int height) override;
    bool HitTest() override;
    void OnResolutionChanged() override;
    void ResetPosition() override;

    // Construction steps.
    void CreateGauge();
    // The race's five trees: ids firstTree .. firstTree + 4.
    void CreateTrees(int firstTree);
    void RepositionTrees();
    // A tree's caption held: the window and its hero tree follow the cursor.
    void MoveByDrag();

    // The item workflows the trees start.
    int CheckReinforce(int skill, int inventory, int slot);
    int BeginReinforce(int skill, int inventory, int slot);
    void OpenReinforceConfirm();
    int CancelReinforce();
    void BeginReturn(int skill, int inventory, int slot);
    void OpenReturnConfirm();
    void CancelReturn();
    void SendReinforce(int step);
    void SendReturn();
    void ResetPending();
    void CloseReinforceConfirm();
    void CloseReturnConfirm();

    // The answers (after the network core released the opcode's lock).
    void OnReinforceResult(int32_t result, bool success);
    void OnReinforce2Result(int32_t result, bool success, int32_t expiry);
    void OnReturnResult(int32_t result, bool success);
    // The answers on the skill board.
    void OnModelChanged(int change) override;
    // A learned tree skill expires within a day of the server time.
    bool HasSkillNearExpiry() const;
    void DrawSkillIcon(int skill, int x, int y, bool learned);

    // What the trees share through their owner.
    int dragOffsetX = 0, dragOffsetY = 0;
    int hoveredSkill = 0;
    SkillSlotEntry* hoveredSlot = nullptr;
    CUISkillCommon* GetTree(int index) const { return index >= 0 && index < 5 ? m_trees[index] : nullptr; }
    CUISkillCommon* shownTree = nullptr;
    CUISkillCommon* shownHeroTree = nullptr;
    int GetReinforceSkill1() const { return m_reinforceSkill1; }
    int GetReinforceSkill2() const { return m_reinforceSkill2; }
    int GetReturnSkill() const { return m_returnSkill; }
    NuvorItem* GetReinforceItem() const { return m_reinforceItem; }
    NuvorItem* GetReturnItem() const { return m_returnItem; }
    int GetReinforceStep() const { return m_step; }
    bool IsRequestInFlight() const { return m_inFlight; }
    CUIChildDlg* GetReinforceConfirm() const { return m_reinforceConfirm; }
    CUIChildDlg* GetReturnConfirm() const { return m_returnConfirm; }
    CUIGauge* GetGauge() const { return m_gauge; }

private:
    // The learned slot of a skill id (null when not learned or without a player).
    static SkillSlotEntry* LearnedSlot(int skill);
    void StartGauge();

    CUIMgr* m_manager;
    uint32_t m_typeWord;
    CUISkillCommon* m_trees[5] = {};  // tree 1-3, hero tree 1-2
    int m_reinforceSkill1 = 0, m_reinforceSkill2 = 0, m_returnSkill = 0;
    NuvorItem* m_reinforceItem = nullptr;
    NuvorItem* m_returnItem = nullptr;
    int m_inventory = -1, m_slot = -1;
    CUIChildDlg* m_reinforceConfirm = nullptr;
    CUIChildDlg* m_returnConfirm = nullptr;
    float m_gaugeSeconds = kGaugeSeconds;
    CUIGauge* m_gauge = nullptr;
    int m_step = 0;
    bool m_inFlight = false;
};

#define KAVEL_RACE_SKILL_WINDOW(name, firstTree)                                                              \
    class name : public CUISkillBase {                                                                  \
    public:                                                                                             \
        name(CUIMgr* manager, int x, int y, int width, int height, uint32_t typeWord)                   \
            : CUISkillBase(manager, x, y, width, height, typeWord) {                                    \
            CreateTrees(firstTree);                                                                     \
            SetRect(m_x, m_y, m_width, m_height);                                                       \
        }                                                                                               \
    };

KAVEL_RACE_SKILL_WINDOW(CUIHumanSkill, 150)
KAVEL_RACE_SKILL_WINDOW(CUIElfSkill, 155)
KAVEL_RACE_SKILL_WINDOW(CUIHalfelfSkill, 160)
KAVEL_RACE_SKILL_WINDOW(CUIDanSkill, 165)
KAVEL_RACE_SKILL_WINDOW(CUIGiantSkill, 182)
KAVEL_RACE_SKILL_WINDOW(CUIDarkElfSkill, 175)
KAVEL_RACE_SKILL_WINDOW(CUITrinitySkill, 187)
KAVEL_RACE_SKILL_WINDOW(CUIDekanSkill, 170)

#undef KAVEL_RACE_SKILL_WINDOW
