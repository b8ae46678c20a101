#pragma once
// Window 425, laid out by "edungeon_roulette_n2.ui".
#include "Interface/UIBase.h"

#include <cstdint>
#include <string>
#include <vector>

class CUIMgr;

class CUIIndunDiceResult : public CUIBase {
public:
    static constexpr int kWindowId = 425;
    explicit CUIIndunDiceResult(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("edungeon_roulette_n2.ui");
        UpdateChildPositions();
    }
    CUIMgr* GetManager() const { return m_manager; }
    // Controls: 0 title, 1 caption, 2 Take all (the claim of the rewards one by one).
    enum Control { kTitle = 0, kCaption = 1, kTakeAll = 2 };
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Show() override;
    // The dice rewards not claimed go to inventory 1.
    void Deactivate() override;
    std::vector<uint8_t> result;

private:
    CUIMgr* m_manager;
};
