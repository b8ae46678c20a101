#pragma once
// Window 521, laid out by "Recycle2_Item.ui": the recycling window's combination view. Two
// materials, an optional correction item and up to six bonus items are combined by the server
// (0x146C); a short animation shows the result before the inventory is updated.
#include "Interface/UIBase.h"

#include <cstdint>

class CUIMgr;
class NuvorItem;

class CUIItemCombinationForReuse : public CUIBase {
public:
    static constexpr int kWindowId = 521;
    static constexpr int kRequestSize = 95, kAnswerSize = 67, kBonusCells = 6;
    static constexpr double kMinSeconds = 1800.0;
    enum Code { kNotMaterial = 1941000, kNoCombination = 1941001, kNotCorrection = 1941002,
                kTooLittleTime = 1941003, kNoBonusValue = 1941004, kStackedBonus = 1941005 };
    enum Control { kClose = 1, kReset = 2, kCombine = 3, kClose2 = 4, kHelp = 5, kCellA = 6, kCellB = 7,
                   kCellC = 8, kResultCell = 9, kPlainText = 10, kBonusText1 = 11, kBonusImage = 12,
                   kBonusText2 = 13, kFirstBonus = 14, kPlainMarker = 20, kBonusMarker = 21,
                   kBlink1 = 25, kBlink2 = 26, kRecycle1 = 27, kRecycle2 = 28, kBonusPic1 = 29, kBonusPic2 = 30 };

    struct Cell {
        CUIControlBase* control = nullptr;
        NuvorItem* item = nullptr;
    };

    explicit CUIItemCombinationForReuse(CUIMgr* manager);
    CUIMgr* GetManager() const { return m_manager; }

    int GetState() const { return m_state; }
    void SetState(int state) { m_state = state; }
    bool IsBonusAllowed() const { return m_bonusAllowed; }
    void SetBonusAllowed(bool allowed);
    static bool IsUsableForReuse(const NuvorItem& item);
    void Reset();
    // The server's 67-byte answer.
    void ApplyAnswer(const uint8_t* record, int size);
    bool SendCombine();

    // Drop handlers of a release over the cells; true when they took the click.
    bool DropOnMaterial(Cell& cell, const Cell& other);
    bool DropOnCorrection();
    bool DropOnBonus();
    int BonusCount() const;

    Cell& CellA() { return m_a; }
    Cell& CellB() { return m_b; }
    Cell& CellC() { return m_c; }
    Cell& Bonus(int i) { return m_bonus[i]; }
    NuvorItem* GetNewItem() const { return m_newItem; }
    uint32_t GetBonusType() const { return m_bonusType; }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnLButtonDblClk() override;
    void Update(float seconds) override;
    void Show() override;
    void ResetPosition() override;
    void SetPosition(int x, int y) override { MoveAndPlace(x, y); }

private:
    void Enter(int state);
    void ShowPicture(int index, bool on);
    void PlaceItem(Cell& cell, NuvorItem* item);
    void Empty(Cell& cell);
    void RemoveBonus(int index);
    void ReleaseBonus();
    void AllowBonusFromPair();
    void CheckTimes();
    void UpdateResultItems();
    NuvorItem* HeldItem() const;
    CUIMgr* Windows() const;

    CUIMgr* m_manager;
    Cell m_a, m_b, m_c, m_result;
    Cell m_bonus[kBonusCells];
    bool m_bonusAllowed = false;
    int m_state = 0;
    uint32_t m_stateStart = 0;
    uint8_t m_bonusFlag = 0;
    uint32_t m_bonusType = 0;
    NuvorItem* m_newItem = nullptr;
};
