#pragma once
// Window 428: an invisible holder of the dungeon stage's message dialogs. A (the stage is over: OK
// ends the mission, as does its countdown reaching 0), B (the time limit) and C (the dungeon is over:
// OK leaves it) count the stage's remaining seconds down in their text; D tells a player who died in
// a party dungeon that the stage goes on without them (OK leaves). Every stage event deactivates the
// window first, which closes all four.
#include "Interface/UIBase.h"
#include "utility/ScreenPort.h"

#include <memory>
#include <string>

class CUIMgr;
class CUIChildDlg;

class CUIIndunMsgBox : public CUIBase, public screens::ModelListener {
public:
    static constexpr int kWindowId = 428;
    static constexpr int kDialogId = 134;
    enum Dialog { kRetry = 0, kWait = 1, kExit = 2, kDeath = 3, kDialogCount = 4 };
    // The text of each dialog; A, B and C are formatted with the remaining seconds.
    // The countdowns' texts take the seconds left; the death box's text stands alone.
    static constexpr int kCountdownTexts[kDeath] = {11731, 11743, 11794};
    static constexpr int kDeathText = 11838;

    explicit CUIIndunMsgBox(CUIMgr* manager);
    ~CUIIndunMsgBox() override;
    CUIMgr* GetManager() const { return m_manager; }

    void OpenRetryDialog() { OpenCountdown(kRetry); }
    void OpenWaitDialog() { OpenCountdown(kWait); }
    void OpenExitDialog() { OpenCountdown(kExit); }
    // Only for a dead player in a party dungeon (kind 2) that is not being left (stage state 2).
    void OpenDeathDialog();
    void CloseRetryDialog() { CloseDialog(kRetry); }
    void CloseWaitDialog() { CloseDialog(kWait); }
    void CloseExitDialog() { CloseDialog(kExit); }
    CUIChildDlg* GetDialog(int which) const;
    CUIChildDlg* GetDeathDialog() const { return GetDialog(kDeath); }
    // The dialog's text with the seconds left now.
    std::string CountdownText(int which) const;

    // The dungeon closes the dialogs or opens one of them.
    void OnModelChanged(int change) override;
    void Activate() override;
    void Deactivate() override;
    void Update(float dt) override;
    void Show() override;
    bool HitTest() override;
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;

private:
    void OpenCountdown(int which);
    void OpenDialog(int which, const std::string& text);
    void CloseDialog(int which);

    CUIMgr* m_manager;
    std::unique_ptr<CUIChildDlg> m_dialogs[kDialogCount];
    float m_seconds = 0.0f;
};
