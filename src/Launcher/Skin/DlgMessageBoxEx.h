#pragma once
// The launcher's own message box: a message, a second line and OK; optionally it closes itself
// with OK after a count-down shown in the second line.
#include "Launcher/Skin/SkinDialog.h"

enum : int { IDD_MESSAGEBOX_EX = 8205, IDC_MSGBOX_TEXT = 8012, IDC_MSGBOX_SECOND = 8013 };

class CDlgMessageBoxEx : public CSkinDialog {
public:
    explicit CDlgMessageBoxEx(CSkinDialog* parent);

    // printf-style; an absent format gives an empty message. At most 511 bytes are kept (cut at a
    // character boundary). Texts from outside are passed as an argument of "%s", never as the format.
    void SetMessage(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void SetAutoClose(bool on, int seconds);
    // Runs the box. Where boxes are answered without being shown (KAVEL_NO_BOXES, a responder of the
    // message-box layer, no display) it is written to standard error and answered OK at once.
    intptr_t DoModal();

    std::string m_strMessage;
    std::string m_strSecond;
    uint8_t m_autoClose = 0;
    uint32_t m_startTime = 0;
    uint32_t m_timeoutMs = 0;
    // Every second line the count-down has shown, for the tests.
    std::vector<std::string> m_shownSeconds;

protected:
    bool OnInitDialog() override;
    void OnTimer(uintptr_t id) override;

private:
    void UpdateData();
    CSkinControl m_ok{"Button"};
    CSkinStatic m_message, m_second;
};
