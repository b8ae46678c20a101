#pragma once
// Window 21, the feature buttons below the mini map, in either of its two forms (the plain bar and
// the merged one). The rules both forms keep live here.
#include "Interface/UIBase.h"

#include <memory>

#include <string>
#include <vector>

class CUIMgr;
class CUIMailAlramList;

class CUIMiniMapBarBase : public CUIBase {
public:
    // The exchange's mark: the send window (363) rather than the received-items window (364) was the
    // last exchange window shown (whether items wait there is the model's: ItemBoard).
    bool exchangeSendWindowLast = false;
    static constexpr int kWindowId = 21;
    static constexpr int kQuestTracker = 455;
    static constexpr int kPetWindow = 50;
    static constexpr int kMailButton = 2;
    CUIMiniMapBarBase(CUIMgr* manager, int talkTextControl);
    ~CUIMiniMapBarBase() override;
    CUIMgr* GetManager() const { return m_manager; }

    // The number of whisper windows waiting behind the bar's talk button, shown in its text box.
    void SetTalkCount(int count);
    int GetTalkCount() const { return m_talkCount; }
    // The quest timer's button flag: while it is clear the quest icon pulses.
    void SetQuestIconSteady(bool steady) { m_questSteady = steady; }
    bool IsQuestIconSteady() const { return m_questSteady; }
    // The pet-button byte: while it is clear the pet button toggles the pet window (50). The pet
    // windows clear it when minimising or when the hunger alarm starts and set it when it stops.
    bool IsPetLocked() const { return m_petLocked; }
    void SetPetLocked(bool locked) { m_petLocked = locked; }
    // The player stands in one of the tutorial rooms.
    static bool IsInTutorialRooms();

    // The meeting-place window's checks, in order; a refusal posts its text.
    static bool CanOpenMeetingPlace();
    // Whole minutes of a remaining wait, rounded up from whole seconds.
    static int MeetingWaitMinutes(int remainingMs);
    // Window 313 after its cooldown and the checks; the wait in minutes is posted otherwise.
    void OpenMeetingPlace();
    // A press on the disabled mall button tells why (content switch 232).
    void CheckMallNotice(int mallIndex);
    // The new-mail alarm on the mail button: built with the bar, it asks the server on the first
    // frame of the game and again every few minutes.
    void CreateMailAlarm();
    void UpdateMailAlarm(float seconds);
    CUIMailAlramList* GetMailAlarm() const { return m_mailAlarm.get(); }

    void RegisterControlNames() override;
    int GetControlIndexByName(std::string name) override;
    bool OnLButtonDown() override;
    bool OnMouseMove() override;
    bool HitTest() override;
    void SetPosition(int x, int y) override;

protected:
    // The first control of the list whose release handler takes the click; -1 when none does.
    int ReleasedControl(const std::vector<int>& order) const;
    // A player whose actions are restricted gets text 70396; true when the click ends there.
    static bool RefuseRestrictedPlayer();
    // The quest icon's pulse while the flag is clear, else the icon itself.
    void DrawQuestIcon(int index);
    // The icon's picture at alpha 100 (tutorial rooms).
    void DrawDimmed(int index);
    void DrawPulsing(int index, int& alpha, int& direction);
    // The icon's tool tip while the cursor is over it.
    void DrawIconToolTip(int index);
    // The party matching icon: with party matching on it needs its window, and shows dimmed with
    // its tool tip while the matching refuses the player where it stands.
    void DrawPartyMatchingIcon(int index);
    // The mail button: its pulsing picture while mails wait (true when that was drawn).
    bool DrawMailAlarm();
    // The layout holds exactly the bar's controls; the names are those of the layout's controls.
    virtual const std::vector<std::string>& ControlNameList() const = 0;
    bool HasAllControls() const { return GetControlCount() == ControlNameList().size(); }

    CUIMgr* m_manager;
    int m_talkTextControl;
    int m_talkCount = 0;
    bool m_questSteady = true;
    bool m_petLocked = true;
    int m_meetingCooldownMs = 300000;
    int m_questAlpha = 0, m_questDirection = 10;
    std::unique_ptr<CUIMailAlramList> m_mailAlarm;
    bool m_mailAlarmAsked = false;
};

// One step of a pulse: alpha moves by 10 a drawing between 0 and 255, turning at the ends.
void StepPulse(int& alpha, int& direction);
