#pragma once
// Window 336: the hunting assistant. It owns the per-character settings record and its file, the
// registration icons and the decision cycle that plays the character while it runs.
#include "Interface/UIBase.h"
#include "Network/NuvorID.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CSkillSlotManager;
class CUIMgr;
class NuvorItem;
class CIconBase;
class CUIControlBase;
class CPlayer;
class EntityObjectClass;
struct SkillSlotEntry;

// The settings of the assistant, in file order.
struct AutoBattleSettings {
    static constexpr int kAttackSkills = 20, kHealSkills = 4, kComboSkills = 2, kBuffSkills = 25, kBuffItems = 5;
    static constexpr int kFileSize = 336;

    uint16_t Version = 1;
    uint32_t CharacterId = 0;
    int16_t HuntType = 0;
    int16_t HuntRadius = 0;
    int16_t HuntRadiusValue = 30;
    int16_t RebuffDuringAttack = 0;
    uint8_t MannerMode = 0;
    uint8_t BossAvoid = 0;
    std::array<uint32_t, kAttackSkills> AttackSkill{};
    std::array<uint32_t, kHealSkills> HealSkill{};
    std::array<int16_t, kHealSkills> HealPercent{50, 50, 50, 50};
    uint8_t UseExtraSkill = 0;
    uint32_t ExtraSkill = 0;
    uint8_t UseComboSkills = 0;
    std::array<uint32_t, kComboSkills> ComboSkill{};
    std::array<uint32_t, kBuffSkills> BuffSkill{};
    std::array<uint8_t, kBuffSkills> BuffParty{};
    uint8_t UseExtraBuff = 0;
    uint32_t ExtraBuff = 0;
    int16_t HpPotionPercent = 50;
    uint32_t HpPotionItem = 0;
    int16_t MpPotionPercent = 50;
    uint32_t MpPotionItem = 0;
    uint8_t AutoLoot = 0;
    uint8_t UseBuffItems = 0;
    std::array<uint32_t, kBuffItems> BuffItem{};
    uint8_t FeedPet = 0;
    uint32_t PetFoodItem = 0;

    void Reset() { *this = AutoBattleSettings(); }
    bool operator==(const AutoBattleSettings&) const = default;
    // The 336 bytes of the file; Decode fills the fields a record's bytes hold (a short one leaves the rest)
    // and tells whether the whole record was there.
    std::vector<uint8_t> Encode() const;
    bool Decode(const std::vector<uint8_t>& bytes);
};

class CAutoBattleGuideMgr : public CUIBase, public screens::ModelListener, public screens::ItemTaker,
                            public screens::ItemHolder {
public:
    static constexpr int kWindowId = screens::kAutoBattleGuideWindow;
    // What the model kept for this window, read when it is told.
    void OnModelChanged(int change) override;
    static constexpr int kPageCount = 5;
    // The registration icons, one per field: attack 0-19, heal 20-23, extra skill 24, combo 25-26,
    // buff 27-51, extra buff 52, potions 53-54, buff items 55-59, pet food 60.
    static constexpr int kIconCount = 61;
    static constexpr int kStatusDraws = 30;

    explicit CAutoBattleGuideMgr(CUIMgr* manager);
    ~CAutoBattleGuideMgr() override;
    CUIMgr* GetManager() const { return m_manager; }

    // ---- settings and file ----
    AutoBattleSettings& Settings() { return m_settings; }
    const AutoBattleSettings& Settings() const { return m_settings; }
    void ResetSettings();
    void ReleaseIcons();
    bool HasInvalidSettings() const;
    bool SaveSettings();
    bool LoadSettings();
    // The real path of the player's settings file; empty without a player or with a name that is no
    // bare file name.
    static std::string SettingsFilePath();
    // The same as the game names it (data root, backslash, name, ".INI").
    static std::string SettingsGamePath();
    // Mail and other windows: the item with this unique id is registered with the assistant.
    bool IsRegisteredItemId(uint32_t itemId) const;

    // ---- the window ----
    NuvorItem* GetAssistantItem() const { return m_assistantItem; }
    void SetAssistantItem(NuvorItem* item) { m_assistantItem = item; }
    bool IsRunning() const { return m_running != 0; }
    void SetRunning(int run);
    void SelectPage(int page);
    int GetCurrentPageIndex() const { return m_currentPage; }
    CUIBase* GetPage(int page) const { return page >= 0 && page < kPageCount ? m_pages[size_t(page)] : nullptr; }
    void ShowMessage(int number);
    int GetLastMessage() const { return m_lastMessage; }
    // Non-empty text: a new status message. Empty: the page's draw of its status line into box.
    void SetStatusText(CUIControlBase* box, const std::string& text);
    const std::string& GetStatusMessage() const;
    int GetStatusCounter() const;
    // Kind 0 a dragged skill (groups 2-7), 1 a dragged item (groups 8-10).
    void RegisterDroppedEntry(int kind, int group, int index, CUIControlBase* slot);
    void RemoveEntry(int kind, int group, int index);
    void RebuildIcons();
    void DrawIconGroup(int group);
    void OnItemSlotCleared(const NuvorItem* item, NuvorItem* replacement);
    // The item used from the bags becomes the assistant's (another than its own is refused).
    bool TakeItem(int purpose, NuvorItem* item) override;
    // An item leaving the bags: the assistant's own ends its run, another of its type takes its place.
    bool LetGo(const NuvorItem* item) override;
    void OnServerBlock(const uint8_t* block) { (void)block; }
    CIconBase* GetIcon(int index) const { return index >= 0 && index < kIconCount ? m_icons[size_t(index)] : nullptr; }
    // The first icon index of a group and its size; -1 for other groups.
    static int GroupFirstIcon(int group);
    static int GroupSize(int group);
    // Whether a skill kind of this class or an item may go into a group.
    static bool SkillFitsGroup(int group, uint16_t kind, int skillClass);
    static bool ItemFitsGroup(int group, int itemKind, uint32_t itemType);
    void PlaceIcons();

    // ---- the decision cycle ----
    void Tick();
    void DrawDebugInfo();
    bool UseSkill(uint32_t skill, const EntityKey& key, int force);
    bool OnTargetKilled(const EntityKey& key);
    void OnPickUpRefused();
    bool IsStuck();
    void ResetTarget();
    void FindTarget();
    void Attack();
    void UseBuffs(int next);
    void Loot();
    void Move();
    bool RunPriorityActions();
    bool UseHealSkills();
    bool UsePotions();
    bool FeedPetItem();
    bool RunComboSkills();
    static float HorizontalDistance(const Vector3& a, const Vector3& b);
    static Vector3 RandomOffset();
    int GetState() const { return m_myState; }
    void SetState(int state) { m_myState = uint16_t(state); }
    float GetActionDelay() const { return m_actionDelayTime; }
    uint32_t GetActiveSkillAuto() const { return m_activeSkillAuto; }
    bool IsMoving() const { return m_stateMoving != 0; }
    const Vector3& GetStartPos() const { return m_startPos; }
    const Vector3& GetMovePos() const { return m_movePos; }
    static int& CandidateIndex();

    // ---- window slots ----
    void Activate() override;
    void Deactivate() override;
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    bool HitTest() override;
    bool OnMouseWheel(int delta) override;
    void Update(float seconds) override;
    void Show() override;
    void SetRect(int x, int y, int w, int h) override;
    void SetPosition(int x, int y) override;
    void OnResolutionChanged() override;
    void ResetPosition() override;

private:
    uint32_t* SkillField(int group, int index);
    uint32_t* ItemField(int group, int index);
    CIconBase* MakeSkillIcon(SkillSlotEntry* skill) const;
    CIconBase* MakeItemIcon(NuvorItem* item) const;
    void SetIcon(int index, CIconBase* icon);
    bool IsSkillBlocked(SkillSlotEntry* skill, EntityObjectClass* target) const;
    float SkillWait(const SkillSlotEntry* skill) const;
    static void CastGroundSkillAtPlayer(CSkillSlotManager& skills);
    void WalkTo(const Vector3& point);
    void ClearPlayerTarget();
    void StartStuckWatch();
    float Now() const;

    CUIMgr* m_manager;
    AutoBattleSettings m_settings;
    std::array<CUIBase*, kPageCount> m_pages{};
    int m_currentPage = 0;
    NuvorItem* m_assistantItem = nullptr;
    std::array<CIconBase*, kIconCount> m_icons{};
    int m_lastMessage = 0;

    // run-time fields of the cycle
    uint8_t m_running = 0;
    uint16_t m_myState = 0;
    float m_actionDelayTime = 0.1f;
    float m_lastTickTime = 0.0f;
    Vector3 m_startPos, m_movePos, m_stuckCheckPos;
    uint8_t m_stateMoving = 0;
    float m_stuckCheckTime = 0.0f;
    EntityKey m_backUpId;
    uint32_t m_activeSkillAuto = 0;
    std::array<uint8_t, AutoBattleSettings::kAttackSkills> m_attackSkillUsed{};
    uint8_t m_comboNext = 0;
    int32_t m_attackSkillIndex = 0;
};
