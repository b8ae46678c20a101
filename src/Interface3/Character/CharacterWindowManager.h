#pragma once
// Window 339.
#include "EntityObject/CharacterStatSheet.h"
#include "Interface/UIBase.h"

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

private:
    CharacterStatSheet m_statSheet;
    CUIMgr* m_manager;
    int m_shownValues[2] = {};
};
