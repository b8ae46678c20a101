#pragma once
// Window 428: the message dialogs of a dungeon stage. The death dialog tells a player who died in a
// party dungeon that the stage goes on without them.
#include "Interface/UIBase.h"

#include <memory>

class CUIMgr;
class CUIChildDlg;

class CUIIndunMsgBox : public CUIBase {
public:
    static constexpr int kWindowId = 428;
    static constexpr int kDialogId = 134;
    static constexpr int kDeathText = 11838;

    explicit CUIIndunMsgBox(CUIMgr* manager);
    ~CUIIndunMsgBox() override;
    CUIMgr* GetManager() const { return m_manager; }

    // Opens the death dialog afresh, only for a dead player in a party dungeon (kind 2) that is not
    // being left (stage state 2).
    void OpenDeathDialog();
    CUIChildDlg* GetDeathDialog() const { return m_death.get(); }
    void Deactivate() override;
    // The display forms of a stage (1 start, 2 time limit, 3, 4); 0 none yet.
    void ShowForm(int form) { m_form = form; }
    int GetForm() const { return m_form; }

private:
    CUIMgr* m_manager;
    std::unique_ptr<CUIChildDlg> m_death;
    int m_form = 0;
};
