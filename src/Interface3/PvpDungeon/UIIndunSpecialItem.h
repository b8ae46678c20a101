#pragma once
// Window 422, laid out by "edungeon_clear_s_inven.ui".
#include "Interface/UIBase.h"

#include <cstdint>
#include <string>
#include <vector>

class CUIMgr;

class CUIIndunSpecialItem : public CUIBase {
public:
    static constexpr int kWindowId = 422;
    explicit CUIIndunSpecialItem(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("edungeon_clear_s_inven.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }
    // The special rewards not claimed go to inventory 1.
    void Deactivate() override;
    // The special reward's item type word and the winner caption.
    uint32_t itemType = 0;
    std::string caption;

private:
    CUIMgr* m_manager;
};
