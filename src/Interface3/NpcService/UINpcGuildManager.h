#pragma once
// Window 130, laid out by "GuildName.ui": the player names a guild at an NPC and confirms the
// founding cost; the window checks name and money and sends 0x1C01 (0x2101 with the guild quest
// under content switch 97). The answer is the guild data manager's.
#include "Interface3/NpcService/NpcServiceWindow.h"
#include "Interface/UIBase.h"

#include <cstdint>
#include <memory>
#include <string>

class CUIMgr;
class CUIChildDlg;
class CUIControlEditBox;

class CUINpcGuildManager : public CUIBase, public NpcServiceWindow {
public:
    static constexpr int kWindowId = 130;
    static constexpr size_t kControlCount = 3;
    static constexpr int kNameField = 18, kMaxName = 14;
    static constexpr int kQuestSwitch = 97;
    static constexpr int kCostGroup = 14, kCostKey = 23;
    enum Control { kFound = 0, kClose = 1, kName = 2 };

    explicit CUINpcGuildManager(CUIMgr* manager);
    ~CUINpcGuildManager() override;
    CUIMgr* GetManager() const { return m_manager; }

    // The confirmation stating the cost; a missing cost refuses instead (no dialog).
    void OpenConfirm();
    // The name checked, then the founding request; false when nothing went out.
    bool RequestFoundGuild();
    CUIChildDlg* GetConfirm() const { return m_confirm.get(); }
    CUIControlEditBox* GetNameBox() const;

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Update(float seconds) override;
    void Show() override;
    void Activate() override;
    void Deactivate() override;
    void SetRect(int x, int y, int width, int height) override;
    bool HitTest() override;

    int cost = -1;

private:
    void CloseLater();

    CUIMgr* m_manager;
    std::unique_ptr<CUIChildDlg> m_confirm;
};
