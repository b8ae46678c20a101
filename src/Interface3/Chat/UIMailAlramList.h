#pragma once
// The new-mail alarm of the mini-map button bar (window 21): bound to the bar's mail button, it
// polls the server for waiting mails (0x2601) every few minutes, keeps the answer as a flag and one
// line per sender, and lets the bar draw the button pulsing and show the lines under the mouse.
#include "Network/MailRecords.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class CUIControlBase;
namespace gfx { class Texture; }

class CUIMailAlramList {
public:
    static constexpr int kMailGroup = 312, kAlarmKey = 139;
    static constexpr int kDefaultMinutes = 5;
    static constexpr int kSenderText = 7000070;

    // The newest list is the one the new-mail answer fills (window 21 owns one in either form).
    explicit CUIMailAlramList(CUIControlBase* mailButton);
    virtual ~CUIMailAlramList();
    static CUIMailAlramList* Current();

    // The answer to 0x2601: one line per sender (at most five).
    void SetNewMails(const KavelUIHelper::MailAlarmAnswer& answer);
    // Takes the new-mail answer the model kept since this list last looked, when this is the newest list.
    void TakeKeptAnswer();
    // Run by the owner's Update each frame: sends 0x2601 once the poll interval has passed.
    void Poll(float seconds);
    // Draws the mail button's image pulsing while the alarm is on; the alarm flag.
    bool DrawBlinkingIcon(CUIControlBase* control);
    // The lines in the information box (window 87) at the mouse.
    void ShowAlarmInfo();
    void SetIconEntry(int key, gfx::Texture* texture) { m_icons[key] = texture; }

    bool IsAlarmOn() {
        TakeKeptAnswer();
        return m_alarm;
    }
    const std::vector<std::string>& Lines() {
        TakeKeptAnswer();
        return m_lines;
    }
    int PollMinutes() const { return m_pollMinutes; }
    bool IsPollEnabled() const { return m_pollEnabled; }
    void SetPollEnabled(bool on) { m_pollEnabled = on; }
    CUIControlBase* GetMailButton() const { return m_button; }
    // The pulse every alarm list shares: alpha 0..255 moving by 10 a drawing.
    static int PulseAlpha();
    static void ResetPulse();
    // One drawing's step of the shared pulse; the new alpha.
    static int AdvancePulse();

private:
    CUIControlBase* m_button = nullptr;
    int m_pollMinutes = kDefaultMinutes;
    bool m_pollEnabled = true;
    float m_elapsed = 0.0f;
    bool m_alarm = false;
    uint32_t m_seenAnswer = 0;
    std::vector<std::string> m_lines;
    std::map<int, gfx::Texture*> m_icons;
};
