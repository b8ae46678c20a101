#pragma once
// Window 7, laid out by "CharacterStatus.ui" (96 named controls): the local player's character
// sheet with its stat-point buttons, derived values (each as total and without equipment bonus),
// attributes, weight and the fifteen equipment slots on which items are picked up and dropped.
#include "Interface/UIBase.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"

#include <cstdint>
#include <string>
#include <vector>

class CUIMgr;
class CPlayer;
class NuvorItem;

class CUICharacterInfoWindow : public CUIBase, public screens::ModelListener {
public:
    static constexpr int kWindowId = screens::kCharacterInfoWindow;
    // What the model kept for this window, read when it is told.
    void OnModelChanged(int change) override;
    static constexpr size_t kLayoutControls = 96;
    static constexpr int kFirstStatButton = 2, kLastStatButton = 7;
    static constexpr int kFirstEquipButton = 8, kLastEquipButton = 22;
    static constexpr int kLevelUpWindowId = screens::kLevelUpWindow;

    // The equipment values the sheet subtracts for its second column.
    struct EquipView {
        int weaponKind = -1, weaponAttack = 0, weaponSpeed = 0;  // kind -1: no weapon
        int arrowKind = -1, arrowAttack = 0;
    };

    CUICharacterInfoWindow(CUIMgr* manager, int x, int y, int width, int height);
    CUIMgr* GetManager() const { return m_manager; }

    void RegisterControlNames() override;
    int GetControlIndexByName(std::string name) override;
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnLButtonDblClk() override;
    bool OnMouseMove() override;
    void Show() override;
    void Activate() override;
    void Deactivate() override { m_hoveredSlot = -1; }
    void SetRect(int x, int y, int width, int height) override;

    bool IsStatRequestPending() const { return m_statRequestPending; }
    // The server's status answer came: the next stat point may be spent.
    void ClearStatRequestPending() { m_statRequestPending = false; }
    int GetHoveredSlot() const { return m_hoveredSlot; }

    // The bonus the second column of each pair subtracts.
    static int MeleeBonus(const EquipView& e);
    static int LongRangeBonus(const EquipView& e);
    static int MagicBonus(const EquipView& e);
    // The attribute byte as shown: "" for 0, "100" above 99.
    static std::string AttributeText(int value);
    // The forward speed by the weight state (1: 0.7, 2: 0.3, 3: 0).
    static float ModeSpeedFactor(int movementMode);
    // The shown move speed of the player (integer part).
    static int MoveSpeed(CPlayer& player);
    static EquipView ReadEquipment(const CPlayer& player);
    // A ride in state 2 raises the speed by its script's percent, and the riding affects (36884 or
    // 41125, 1069) give the larger of their two rules; without a ride the speed stays.
    static float RiddenMoveSpeed(const CPlayer& player, float speed, int line, const char* source);
    // The affect's first level parameter, read as unsigned; -1 when the affect has no level data.
    static int64_t AffectLevelValue(const CPlayer& player, int kind);

private:
    void FillTexts(CPlayer& player);
    void DrawEquipment(CPlayer& player);
    // The first free slot of bags 1 to 5; false when none has room.

    CUIMgr* m_manager;
    int m_dragX = 0, m_dragY = 0;
    int m_hoveredSlot = -1;
    bool m_statRequestPending = false;
    std::vector<CUIControlBase*> m_statButtons;
    std::vector<CUIControlBase*> m_equipButtons;
};
