#pragma once
// Window 428, laid out by "edungeon_msgbox.ui": the message dialogs of a dungeon stage, in four forms
// (1 the stage is over: Next stage or Leave; 2 the time limit; 3 and 4 the dungeon is over: Leave).
// The death dialog tells a player who died in a party dungeon that the stage goes on without them.
#include "Interface/UIBase.h"

#include <memory>

class CUIMgr;
class CUIChildDlg;

class CUIIndunMsgBox : public CUIBase {
public:
    static constexpr int kWindowId = 428;
    static constexpr int kDialogId = 134;
    static constexpr int kDeathText = 11838;
    enum Control { kLine = 0, kNextStage = 1, kLeave = 2 };

    explicit CUIIndunMsgBox(CUIMgr* manager);
    ~CUIIndunMsgBox() override;
    CUIMgr* GetManager() const { return m_manager; }

    // Opens the death dialog afresh, only for a dead player in a party dungeon (kind 2) that is not
    // being left (stage state 2).
    void OpenDeathDialog();
    CUIChildDlg* GetDeathDialog() const { return m_death.get(); }
    void Deactivate() override;
    // The form shown; 0 none yet.
    void ShowForm(int form);
    int GetForm() const { return m_form; }
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Show() override { ShowImagesAndControls(); }

private:
    CUIMgr* m_manager;
    std::unique_ptr<CUIChildDlg> m_death;
    int m_form = 0;
};
