#pragma once
// Window 446, laid out by "HCS_Explanation.ui".
#include "Interface/UIBase.h"

#include <cstdint>

class CUIMgr;
class CQuestInfo;

class CAchieveExplain : public CUIBase {
public:
    static constexpr int kWindowId = 446;
    explicit CAchieveExplain(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("HCS_Explanation.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }
    // The achievement the window explains and the title row it grants (null without one).
    void SetAchievement(const CQuestInfo* record, const uint8_t* title) {
        m_record = record;
        m_title = title;
    }
    const CQuestInfo* GetAchievement() const { return m_record; }
    const uint8_t* GetTitle() const { return m_title; }

private:
    CUIMgr* m_manager;
    const CQuestInfo* m_record = nullptr;
    const uint8_t* m_title = nullptr;
};
