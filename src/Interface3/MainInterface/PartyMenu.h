#pragma once
// Window 436, laid out by "Mini_Party_Click_2.ui": a member's menu on another member (friend
// request, whisper, close).
#include "Interface/UIBase.h"
#include "Network/NuvorID.h"
#include "utility/ScreenIds.h"

#include <string>

class CUIMgr;

class CPartyMenu : public CUIBase {
public:
    static constexpr int kWindowId = screens::kPartyMenuWindow;
    explicit CPartyMenu(CUIMgr* manager);
    CUIMgr* GetManager() const { return m_manager; }
    void Open(uint32_t typeWord, uint32_t id, const std::string& name);
    void RunEntry(int entry);

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Show() override;
    void SetPosition(int x, int y) override;
    void OnKillFocus() override;

    EntityKey target;
    std::string targetName;

private:
    CUIMgr* m_manager;
};
