#pragma once
// Window 257 in its newer form ("Auto_2_New.ui"): 0 title bar, 1 and 6 minimize, 2 send, 3 the answer,
// 4 the answers left, 5 the picture, 7 the button the minimized window shrinks to.
#include "Interface3/Character/UIAutoSystem.h"

class CUIAutoSystem2 : public CUIAutoChallengeBase {
public:
    enum Control { kTitle = 0, kMinimize = 1, kSend = 2, kEdit = 3, kAnswersLeft = 4, kPicture = 5, kMinimizeToo = 6,
                   kRestore = 7 };
    explicit CUIAutoSystem2(CUIMgr* manager);
    void Activate() override;
    void Deactivate() override;
    void Update(float seconds) override;
    void Show() override;
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void ProcessEditText() override;
    void ShowVerdict(int result, uint32_t value, uint32_t characterId) override;
    // The newer form hears the challenge handler's announcement as well.
    void OnModelChanged(int change) override;

    // The challenge handler's announcement is due 5 seconds after the window opens.
    void SetAnnouncePending() { m_announcePending = true; }
    void Minimize();
    void Restore();
    bool IsMinimized() const { return m_minimized; }
    int GetFailedAnswers() const { return m_failedAnswers; }

protected:
    bool ReportsBadImages() const override;

private:
    void PlaceMinimizedButton();
    int m_savedX = 0, m_savedY = 0, m_savedWidth = 0, m_savedHeight = 0;
    int m_failedAnswers = 0;
    bool m_announcePending = false;
    bool m_opened = false;
    bool m_minimized = false;
};
