#pragma once
// The trial of one race: a chain of quests in a trial area. The manager watches each quest of the
// chain, writes guidance into the notification banner as quests are accepted and completed, opens
// help windows and sends the pointer icon to the button to press next. In the area with nothing left
// to do it repeats a reminder every 20 s; leaving the area ends the trial.
#include <array>
#include <cstdint>
#include <map>
#include <string>

class CMersTrialMgr {
public:
    static constexpr int kSteps = 30, kNothing = 30, kBranch = 13;
    static constexpr int kReminderMs = 20000;
    enum State { kIdle = 0, kStarted = 1, kRunning = 2 };
    // Step codes: result x 256 + status.
    static constexpr int kAcceptedNow = 513, kCompletedNow = 770, kNotTaken = 256, kInProgress = 257;
    static constexpr uint32_t kFirstClass = 0x34035, kSecondClass = 0x34036, kThirdClass = 0x34037;

    static CMersTrialMgr& GetInstance();

    // Only for a player type word in 0x30000..0x3FFFF with bit 0x4000.
    void Start(uint32_t typeWord);
    void Reset();
    // The quest ids of "merstrial.txt" over the defaults (int keys only); Start reads the data
    // root's file.
    void ReadQuestIds(const std::string& path);
    // The per-frame step; nowMs is the system clock in ms.
    void Update(uint32_t nowMs);

    int GetState() const { return m_state; }
    int GetCurrentStep() const { return m_currentStep; }
    int GetQuestId(int step) const { return step >= 0 && step < kSteps ? m_questIds[size_t(step)] : 0; }
    bool IsTracked(int step) const { return m_steps.count(step) != 0; }
    bool HasNotice(int id) const { return m_notices.count(id) != 0; }
    // Asked by the town return of a player of the trial's race before the move: from level 115 only
    // the second and third classes may leave (else text 3830); below it only with the trial idle
    // or nothing left to do (else text 3828). False after a text.
    bool CanLeaveByTownPortal(int level, uint32_t typeWord) const;
    static constexpr int kTrialLevel = 115, kMidTrialText = 3828, kClassText = 3830;
    // Sends the pointer icon to the control of an active window, then opens nextWindow (-1 none).
    void PointAtControl(int windowId, int controlIndex, int nextWindow);

private:
    struct Step {
        int questId = 0;
        int status = 0;  // 0 not taken, 1 accepted, 2 completed
    };
    struct Notice {
        bool pending = true;
        uint32_t due = 0;
        int textId = -1;
    };
    void SetDefaultQuestIds();
    int QuestStatus(int questId) const;
    void TrackStep(int step);
    void TrackRange(int first, int last);
    int UpdateStep(int step);
    void AddNotice(int id, uint32_t delayMs, int textId);
    void EnterBranch();
    void Advance();
    void RunStep(int code);
    void ShowText(int textId);

    uint32_t m_typeWord = 0;
    std::array<int, kSteps> m_questIds{};
    int m_state = kIdle;
    int m_currentStep = kNothing;
    std::map<int, Step> m_steps;
    std::map<int, Notice> m_notices;
    uint32_t m_reminderTime = 0;
    uint32_t m_now = 0;
};
