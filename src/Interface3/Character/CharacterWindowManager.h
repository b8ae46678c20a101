#pragma once
// Window 339.
#include "EntityObject/CharacterStatSheet.h"
#include "Interface/UIBase.h"
#include "Interface3/Character/CharacterStatusWindow.h"

class CBiotic;
class CUIMgr;

class CCharacterWindowManager : public CUIBase {
public:
    static constexpr int kWindowId = 339;
    explicit CCharacterWindowManager(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {}
    CUIMgr* GetManager() const { return m_manager; }
    // The page of the player's two noticed values shows them anew.
    void RefreshNoticeValues(int valueA, int valueB) {
        m_shownValues[0] = valueA;
        m_shownValues[1] = valueB;
    }
    int GetShownNoticeValue(int which) const { return which == 0 ? m_shownValues[0] : m_shownValues[1]; }
    // The status page's sheet, refilled from the character's received status record.
    void RefreshStatSheet(const CBiotic& character);
    const CharacterStatSheet& GetStatSheet() const { return m_statSheet; }
    // The status page's base stats as the status answers hand them: unspent stat points, skill
    // points, the six base stats in the order of sheet ids 0, 3, 1, 2, 4, 5, and the level.
    struct BaseStats {
        int16_t statPoints = 0;
        int16_t skillPoints = 0;
        int16_t base[6] = {};
        int16_t level = 0;
    };
    void SetBaseStats(uint32_t typeWord, const BaseStats& stats);
    const BaseStats& GetBaseStats() const { return m_baseStats; }
    CCharacterStatusWindow& GetStatusPage() { return m_statusPage; }

private:
    CharacterStatSheet m_statSheet;
    BaseStats m_baseStats;
    CCharacterStatusWindow m_statusPage;
    CUIMgr* m_manager;
    int m_shownValues[2] = {};
};
