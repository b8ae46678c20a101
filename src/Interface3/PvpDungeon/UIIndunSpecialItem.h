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
        UpdateChildPositions();
    }
    CUIMgr* GetManager() const { return m_manager; }
    // Controls: 0 title, 1 caption, 2 Take all (the claim of the rewards one by one).
    enum Control { kTitle = 0, kCaption = 1, kTakeAll = 2 };
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Show() override;
    // The special rewards not claimed go to inventory 1.
    void Deactivate() override;
    // The special reward's item type word and the winner caption.
    uint32_t itemType = 0;
    std::string caption;

private:
    CUIMgr* m_manager;
};
