#pragma once
// Window 463: the confirmation before an accepted quest is given up. Opening it shows an OK/Cancel
// question (text 1600023); OK gives up the quest window 458 shows; the question closes itself after
// a minute.
#include "Interface/UIBase.h"

#include <memory>

class CUIChildDlg;

class CUIQuestGiveUpDlg : public CUIBase {
public:
    static constexpr int kWindowId = 463;
    static constexpr float kTimeOutSeconds = 60.0f;
    CUIQuestGiveUpDlg();
    ~CUIQuestGiveUpDlg() override;

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Update(float seconds) override;
    void Show() override;
    void Activate() override;
    void Deactivate() override;
    void SetRect(int x, int y, int width, int height) override;

    void OpenConfirmDialog();
    // The confirmation's answer: OK gives up the quest window 458 shows; either answer closes.
    void TakeAnswer();
    CUIChildDlg* GetConfirmation() const { return m_confirmation.get(); }

private:
    float m_age = 0.0f;
    std::unique_ptr<CUIChildDlg> m_confirmation;
};
