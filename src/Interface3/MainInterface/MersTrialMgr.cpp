/*
 * Drives a guided quest chain as a state machine polled once per frame. Start arms it for an
 * accepted type word, and the first Update inside the trial area chooses which steps to watch and
 * where to begin. After that UpdateStep compares the quest system with the status remembered for a
 * step and returns a code, which RunStep turns into texts, windows and delayed notices before
 * Advance moves on. Update stores the clock in m_now first, because notices and reminders are
 * timed from it.
 */
#include "Interface3/MainInterface/MersTrialMgr.h"
#include "tables/TextMgr.h"
#include "Interface3/Chat/ChatWindows.h"

#include "Actor/SceneGraph.h"
#include "EngineLib/Src/render/Nuvor3D.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/UIControlBase.h"
#include "Interface/UIMgr.h"
#include "Interface/UIShortcuts.h"
#include "Interface3/MainInterface/MainMenuBar.h"
#include "Interface3/MainInterface/UIMersTrialTargetingIcon.h"
#include "quest/QuestSystem.h"
#include "quest/QuestSystemManager.h"
#include "app/state/ScriptText.h"
#include "tables/RegionMgr.h"

#include <cstdio>

namespace {

void OpenIfClosed(int windowId) {
    CUIMgr* ui = CUIMgr::GetInstance();
    if (ui && ui->FindWindowById(windowId) && !ui->IsWindowOpen(windowId)) ui->OpenWindow(windowId, 0);
}

void CloseIfOpen(int windowId) {
    CUIMgr* ui = CUIMgr::GetInstance();
    if (ui && ui->IsWindowOpen(windowId)) ui->CloseWindow(windowId);
}

// The trial's guide stands within 1500 of the player.
bool GuideNearby() {
    constexpr uint32_t kGuideTemplate = 367804;
    EntityObjectClass* guide = g_pSceneGraph ? g_pSceneGraph->FindEntityByType(kGuideTemplate) : nullptr;
    if (!guide || !g_pPlayerEntity) return false;
    const float dx = guide->position.x - g_pPlayerEntity->position.x, dz = guide->position.z - g_pPlayerEntity->position.z,
                dy = guide->position.y - g_pPlayerEntity->position.y;
    return dx * dx + dy * dy + dz * dz <= 1500.0f * 1500.0f;
}

// Also false without a player or a region manager; Update takes that as having left the area and
// ends a running trial.
bool InTrialArea() {
    if (!g_pPlayerEntity) return false;
    CRegionMgr* regions = CRegionMgr::GetInstance();
    return regions && regions->IsInRoom193Or194(g_pPlayerEntity->position.x, g_pPlayerEntity->position.z);
}

}  // namespace

CMersTrialMgr& CMersTrialMgr::GetInstance() {
    static CMersTrialMgr manager;
    return manager;
}

// Slot 13 keeps 0 because kBranch is a waiting point, not a quest. The ids do not follow the step
// order: step 12 is 2101, step 14 is 2104, step 22 is 2105 + 6 = 2111, step 15 is 2112 and step 23
// is 2113.
void CMersTrialMgr::SetDefaultQuestIds() {
    m_questIds.fill(0);
    for (int i = 0; i <= 12; ++i) m_questIds[size_t(i)] = 2089 + i;
    m_questIds[14] = 2104;
    m_questIds[15] = 2112;
    for (int i = 16; i <= 22; ++i) m_questIds[size_t(i)] = 2105 + (i - 16);
    for (int i = 23; i <= 29; ++i) m_questIds[size_t(i)] = 2113 + (i - 23);
}

void CMersTrialMgr::Start(uint32_t typeWord) {
    if (typeWord < 0x30000 || typeWord > 0x3FFFF || !(typeWord & 0x4000)) return;
    Reset();
    m_typeWord = typeWord;
    m_state = kStarted;
    // The defaults go in after Reset and before the file, so a missing file or key leaves the
    // default id standing.
    SetDefaultQuestIds();
    if (g_pNuvor3D) ReadQuestIds(std::string(g_pNuvor3D->GetRootPath()) + "\\data\\merstrial.txt");
}

void CMersTrialMgr::ReadQuestIds(const std::string& path) {
    ScriptValueTable values;
    if (!values.LoadFile(path.c_str())) return;
    const auto take = [&](const std::string& key, int step) {
        int32_t id = 0;
        if (values.GetInt(key, id)) m_questIds[size_t(step)] = id;
    };
    char key[16];
    for (int i = 1; i <= 13; ++i) {
        std::snprintf(key, sizeof(key), "TT%04d", i);
        take(key, i - 1);
    }
    take("RT0001", 14);
    take("NT0001", 15);
    // One pass fills both chains: RT0002 to RT0008 give steps 16 to 22, NT0002 to NT0008 give
    // steps 23 to 29.
    for (int i = 2; i <= 8; ++i) {
        std::snprintf(key, sizeof(key), "RT%04d", i);
        take(key, 14 + i);
        std::snprintf(key, sizeof(key), "NT%04d", i);
        take(key, 21 + i);
    }
}

// Quest ids and type word stay, only progress goes. Emptying m_notices lets each notice id fire
// again in the next run.
void CMersTrialMgr::Reset() {
    m_state = kIdle;
    m_currentStep = kNothing;
    m_steps.clear();
    m_notices.clear();
}

int CMersTrialMgr::QuestStatus(int questId) const {
    QuestSystemManager* quests = QuestSystemManager::GetInstance();
    if (!quests) return 0;
    if (quests->IsQuestAccepted(questId)) return 1;
    if (quests->IsQuestCompleted(questId)) return 2;
    return 0;
}

// The status at this moment is the baseline for UpdateStep, so a quest accepted earlier starts out
// as kInProgress, not kAcceptedNow. A step already tracked keeps its baseline.
void CMersTrialMgr::TrackStep(int step) {
    if (step < 0 || step >= kSteps || m_steps.count(step)) return;
    const int questId = m_questIds[size_t(step)];
    m_steps[step] = Step{questId, QuestStatus(questId)};
}

void CMersTrialMgr::TrackRange(int first, int last) {
    for (int step = first; step <= last; ++step) TrackStep(step);
}

// Returns result * 256 + status, with result 1 for no news, 2 for accepted and 3 for completed: 0
// to 1 gives 2 * 256 + 1 = 513, 1 to 2 gives 3 * 256 + 2 = 770. A change is reported by one call
// only, since that call stores the new status. An untracked step gives 0, which matches no code.
int CMersTrialMgr::UpdateStep(int step) {
    auto it = m_steps.find(step);
    if (it == m_steps.end()) return 0;
    Step& tracked = it->second;
    const int q = tracked.status == 2 ? 2 : QuestStatus(tracked.questId);
    int result = 1;
    // A quest found completed straight from 0 is reported as accepted now and as completed by the
    // next call, so neither reaction is skipped.
    if (tracked.status == 0 && q >= 1) {
        tracked.status = 1;
        result = 2;
    } else if (tracked.status == 1 && q == 0) {
        tracked.status = 0;
    } else if (tracked.status == 1 && q == 2) {
        tracked.status = 2;
        result = 3;
    }
    return result * 256 + tracked.status;
}

// Entries stay in the map after they are shown, so an id fires once per run and callers may ask
// again every frame. The first call fixes the due time.
void CMersTrialMgr::AddNotice(int id, uint32_t delayMs, int textId) {
    if (m_notices.count(id)) return;
    m_notices[id] = Notice{true, m_now + delayMs, textId};
}

void CMersTrialMgr::EnterBranch() {
    m_currentStep = kBranch;
    m_steps.clear();
    TrackStep(14);
    TrackStep(15);
}

void CMersTrialMgr::Advance() {
    if (m_currentStep == 12) {
        EnterBranch();
        return;
    }
    // The map is ordered by step, so this is the next tracked step. Past the last one, such as 22
    // in the range 16 to 22, nothing is left and the reminder interval starts.
    auto next = m_steps.upper_bound(m_currentStep);
    m_currentStep = next == m_steps.end() ? kNothing : next->first;
    if (m_currentStep == kNothing) m_reminderTime = m_now;
}

void CMersTrialMgr::ShowText(int textId) { ShowNotificationText(textId, false); }

bool CMersTrialMgr::CanLeaveByTownPortal(int level, uint32_t typeWord) const {
    int text = 0;
    if (level >= kTrialLevel) {
        if (typeWord == kSecondClass || typeWord == kThirdClass) return true;
        text = kClassText;
    } else {
        if (m_state == kIdle || m_currentStep == kNothing) return true;
        text = kMidTrialText;
    }
    CTextMgr* texts = CTextMgr::GetInstance();
    const char* line = texts ? texts->GetText(text) : nullptr;
    if (line && *line)
        if (CChatWindows* chat = CChatWindows::GetInstance()) chat->AddMessage(line, 6);
    return false;
}

// Gives up silently unless the window is active, the control exists and the icon's window is
// found.
void CMersTrialMgr::PointAtControl(int windowId, int controlIndex, int nextWindow) {
    CUIMgr* ui = CUIMgr::GetInstance();
    CUIBase* window = ui ? ui->FindWindowById(windowId) : nullptr;
    if (!window || !window->IsActive()) return;
    CUIControlBase* control = window->GetControl(controlIndex);
    if (!control) return;
    auto* icon = dynamic_cast<CUIMersTrialTargetingIcon*>(ui->FindWindowById(CUIMersTrialTargetingIcon::kWindowId));
    if (!icon) return;
    icon->FlyTo(control->GetX(), control->GetY(), nextWindow);
    ui->OpenWindow(CUIMersTrialTargetingIcon::kWindowId, 0);
}

void CMersTrialMgr::Update(uint32_t nowMs) {
    if (m_state == kIdle) return;
    m_now = nowMs;
    const bool inArea = InTrialArea();
    if (inArea && m_state == kStarted) {
        m_state = kRunning;
        ShowText(3831);
        if (m_typeWord == kSecondClass) TrackRange(16, 22);
        else if (m_typeWord == kThirdClass) TrackRange(23, 29);
        else TrackRange(0, 12);
        m_currentStep = kNothing;
        // Steps come in ascending order, so a player returning midway resumes at the lowest one
        // not completed. With 0 to 12 all done, the first class goes on to the branch; the other
        // classes get the reminder.
        for (const auto& [step, tracked] : m_steps)
            if (tracked.status != 2) {
                m_currentStep = step;
                break;
            }
        if (m_currentStep == kNothing && m_typeWord == kFirstClass) EnterBranch();
        if (m_currentStep == kNothing) m_reminderTime = m_now;
    }
    if (!inArea && m_state == kRunning) {
        Reset();
        return;
    }
    if (m_state != kRunning) return;

    if (m_currentStep == kNothing) {
        if (m_now - m_reminderTime > uint32_t(kReminderMs)) {
            ShowText(3829);
            m_reminderTime = m_now;
        }
    } else if (m_currentStep == kBranch) {
        // Both steps are polled before either code is judged, so both stored statuses follow the
        // quest system each frame.
        const int first = UpdateStep(14), second = UpdateStep(15);
        if (first == kAcceptedNow || second == kAcceptedNow) {
            ShowText(3818);
        } else if (first == kCompletedNow) {
            m_currentStep = 16;
            m_steps.clear();
            TrackRange(16, 22);
        } else if (second == kCompletedNow) {
            m_currentStep = 23;
            TrackRange(23, 29);
        }
    } else {
        RunStep(UpdateStep(m_currentStep));
    }

    for (auto& [id, notice] : m_notices) {
        // The signed difference survives a clock wrap: at 0xFFFFFF00 a delay of 1000 gives due
        // 0x2E8, and the difference is -1000, still waiting. A notice added with delay 0 earlier
        // in this update shows at once.
        if (!notice.pending || int32_t(m_now - notice.due) < 0) continue;
        // The notices' texts 3800, 3801, 3802, 3805, 3807, 3809, 3811, 3816, 3817, 3820, 3822, 3824, 3825 and 3827.
        if (notice.textId >= 0) ShowText(notice.textId);
        if (id == 3) OpenIfClosed(560);
        notice.pending = false;
    }
}

void CMersTrialMgr::RunStep(int code) {
    const int step = m_currentStep;
    if (code == kCompletedNow) {
        // The two chains run seven steps apart and share these texts, hence the paired cases.
        // Steps without a case simply advance.
        switch (step) {
            case 17: case 24: ShowText(3819); AddNotice(11, 2000, 3820); break;
            case 18: case 25: ShowText(3821); AddNotice(12, 2000, 3822); break;
            case 19: case 26: ShowText(3823); AddNotice(13, 2000, 3824); AddNotice(14, 4000, 3825); break;
            case 20: case 27: ShowText(3826); AddNotice(15, 2000, 3827); break;
            default: break;
        }
        Advance();
        return;
    }
    switch (step) {
        case 0:
            // This code returns every frame until the quest is taken; AddNotice limits each text
            // to one showing. The third waits until the guide is near.
            if (code == kNotTaken) {
                AddNotice(0, 1000, 3800);
                AddNotice(1, 4000, 3801);
                if (GuideNearby()) AddNotice(2, 0, 3802);
            } else if (code == kAcceptedNow) {
                CloseIfOpen(557);
                ShowText(3803);
                CUIMgr* ui = CUIMgr::GetInstance();
                auto* bar = ui ? dynamic_cast<CMainMenuBar*>(ui->FindWindowById(CMainMenuBar::kWindowId)) : nullptr;
                if (bar && bar->IsExpanded()) PointAtControl(0, 6, 455);
            }
            break;
        case 1:
            if (code == kAcceptedNow) {
                ShowText(3804);
                AddNotice(3, 3000, 3805);
            }
            break;
        case 3:
            if (code == kInProgress) {
                CUIMgr* ui = CUIMgr::GetInstance();
                if (ui && ui->IsWindowOpen(36)) AddNotice(4, 0, 3807);
            } else if (code == kAcceptedNow) {
                OpenIfClosed(325);
            }
            break;
        case 4:
            if (code == kAcceptedNow) {
                ShowText(3808);
                AddNotice(5, 3000, 3809);
            }
            break;
        case 6:
            if (code == kInProgress) {
                // The quest's own dialog state says what the player is at: its accept step or its restored talk.
                QuestSystemManager* quests = QuestSystemManager::GetInstance();
                const QuestSystem* quest = quests ? quests->FindAcceptedQuest(m_questIds[size_t(step)]) : nullptr;
                const int state = quest ? quest->GetState() : QuestSystem::kIdle;
                // Separate notice ids let each of the two dialog states be explained once, in
                // whichever order the player reaches them.
                if (state == QuestSystem::kAcceptStep) AddNotice(7, 0, 3812);
                else if (state == QuestSystem::kRestored) AddNotice(8, 0, 3813);
            } else if (code == kAcceptedNow) {
                OpenIfClosed(560);
                ShowText(3810);
                AddNotice(6, 3000, 3811);
            }
            break;
        case 7:
            if (code == kAcceptedNow) {
                ShowText(3814);
                PointAtControl(8, 8, -1);
            }
            break;
        case 10:
            if (code == kAcceptedNow) {
                ShowText(3815);
                PointAtControl(21, 18, 477);
                AddNotice(10, 2000, 3816);
                AddNotice(9, 4000, 3817);
            }
            break;
        default:
            break;
    }
}
