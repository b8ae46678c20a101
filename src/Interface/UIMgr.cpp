#include "Interface/UIMgr.h"
#include "EngineLib/Src/render/NuvorTextRender.h"
#include "Interface3/NpcService/UIKavelBaduki.h"

#include "Actor/SceneGraph.h"
#include "EngineLib/Src/render/NuvorSoundSystem.h"
#include "EntityManager/EntityScriptManager.h"
#include "EntityManager/EntityScripts.h"
#include "EntityObject/PlayerEntity.h"
#include "EntityObject/PvPBattlefieldState.h"
#include "Interface/EditTextInput.h"
#include "EntityObject/TargetSelect.h"
#include "Interface/UIControlBase.h"
#include "Interface3/Chat/ChatWindows.h"
#include "Interface3/Chat/UIChatWindow2Mgr.h"
#include "Interface3/Guild/UIAreaOccupyGuildWarNpcMgr.h"
#include "Interface3/MainInterface/TimedEventWatcher.h"
#include "Interface3/MiniMap/UIMiniMapSub.h"
#include "Interface3/MiniMap/UIMiniMapSubMerge.h"
#include "devtools/DevCommandManager.h"
#include "Interface3/MainInterface/InterfaceServices.h"
#include "Interface3/MainInterface/MainInterface3.h"
#include "Interface3/MainInterface/MersTrialMgr.h"
#include "Interface3/MainInterface/UIEffectMgr.h"
#include "Interface3/MainInterface/UIQuickSlotMgr.h"
#include "Text/FontClass.h"
#include "app/state/ContentsManager.h"
#include "app/state/DeveloperTrace.h"
#include "app/state/NuvorSystem.h"
#include "platform/Clock.h"

#include <algorithm>

namespace {

// Info boxes that the features open again every frame they want them drawn.
constexpr int kInfoBoxes[] = {87, 443, 444};
// Windows re-fitted by SetRect after a change of screen size (the first of the creation order).
constexpr size_t kResolutionRefitCount = 23;
// At most this many windows follow a resolution change or a position reset.
constexpr size_t kMaxWalkedWindows = 604;

using contents::ContentOn;

}  // namespace

CUIMgr::CUIMgr(bool createWindows) {
    if (!CChatWindows::HasInstance()) {
        new CChatWindows();
        m_ownsChatSink = true;
    }
    if (s_refWidth == 0 || s_refHeight == 0) SetReferenceSize(CUIBase::GetScreenWidth(), CUIBase::GetScreenHeight());
    if (createWindows) CreateAllWindows();
    m_countdownOff = true;
    m_uiShown = true;
    m_devCommands = std::make_unique<CDevCommandManager>(this);
}

CUIMgr::~CUIMgr() {
    CloseAllWindows();
    // Each window leaves the lists before it is deleted: a window's destructor may look up the
    // others (to unlink itself) and must only meet live ones.
    while (!m_allWindows.empty()) {
        CUIBase* window = m_allWindows.front();
        RemoveWindow(window);
        delete window;
    }
    m_devCommands.reset();
    if (m_ownsChatSink) delete CChatWindows::GetInstance();
    m_timedEvents.reset();
}

void CUIMgr::CreateTimedEventWatcher() { m_timedEvents = std::make_unique<CTimedEventWatcher>(this); }

void CUIMgr::AddWindow(CUIBase* window) {
    if (window) m_allWindows.push_back(window);
}

void CUIMgr::RemoveWindow(CUIBase* window) {
    if (!window) return;
    auto drop = [window](std::vector<CUIBase*>& list) { list.erase(std::remove(list.begin(), list.end(), window), list.end()); };
    drop(m_allWindows);
    // A window a feature takes out (the race skill window) no longer marks its registry place.
    std::replace(m_registryMade.begin(), m_registryMade.end(), window, static_cast<CUIBase*>(nullptr));
    drop(m_openWindows);
    drop(m_pendingClose);
    drop(m_pendingOpen);
    if (m_windowUnderCursor == window) m_windowUnderCursor = nullptr;
    if (m_mainMenuBar == window) m_mainMenuBar = nullptr;
}

CUIBase* CUIMgr::FindWindowById(int id) const {
    for (CUIBase* window : m_allWindows)
        if (window->GetId() == id) return window;
    return nullptr;
}

CUIBase* CUIMgr::FindOpen(int id) const {
    for (CUIBase* window : m_openWindows)
        if (window->GetId() == id) return window;
    return nullptr;
}

bool CUIMgr::IsWindowOpen(int id) const { return FindOpen(id) != nullptr; }

bool CUIMgr::IsWindowOpenWithParam(int id, int param) const {
    for (CUIBase* window : m_openWindows)
        if (window->GetId() == id && window->GetOpenParam() == param) return true;
    return false;
}

void CUIMgr::GetWindowPosition(int id, bool centre, int& x, int& y) const {
    const CUIBase* window = FindOpen(id);
    if (!window) {
        x = y = -1;
        return;
    }
    x = centre ? window->GetX() + (window->GetWidth() >> 1) : window->GetX();
    y = centre ? window->GetY() + (window->GetHeight() >> 1) : window->GetY();
}

void CUIMgr::GetControlPosition(int id, const char* controlName, bool centre, int& x, int& y) const {
    x = y = 0;
    CUIBase* window = FindOpen(id);
    if (!window) return;
    const CUIControlBase* control = window->GetControl(window->GetControlIndexByName(controlName ? controlName : ""));
    if (!control) return;
    x = centre ? control->GetX() + (control->GetWidth() >> 1) : control->GetX();
    y = centre ? control->GetY() + (control->GetHeight() >> 1) : control->GetY();
}

int CUIMgr::ChooseTargetWindow() {
    CPlayer* player = g_pPlayerEntity;
    TargetSelectClass* select = player ? player->GetTargetSelect() : nullptr;
    EntityObjectClass* target =
        select && g_pSceneGraph && !select->GetTargetId().IsNull() ? g_pSceneGraph->FindEntity(select->GetTargetId()) : nullptr;
    // An ordinary monster (grade 0 in its template) gets the second, smaller form.
    bool second = false;
    if (target && target->GetKind() == 4)
        if (const EntityScriptManager* scripts = EntityScriptManager::GetInstance())
            if (const auto* monster = dynamic_cast<const CMonsterScript*>(scripts->FindScript(target->key.type)))
                second = monster->Grade == 0;
    CloseWindow(second ? 20 : 501);
    if (select) select->SelectTarget(target);
    return second ? 501 : 20;
}

void CUIMgr::OpenWindow(int id, int param) {
    if (id == 20) id = ChooseTargetWindow();
    if (BringToTop(id)) return;
    OpenWindowObject(FindWindowById(id), param);
}

void CUIMgr::OpenWindowObject(CUIBase* window, int param) {
    if (!window || !window->IsOpenable() || !window->CanOpen()) return;
    if (std::find(m_openWindows.begin(), m_openWindows.end(), window) != m_openWindows.end()) return;
    const int id = window->GetId();
    window->SetOpenParam(param);
    m_openWindows.push_back(window);
    // Leaving the game (exit dialog or restart window) saves the character's set file.
    if (id == 42 || id == 30)
        if (MainInterfaceClass* main = GetMainInterface(); main && main->GetUIMgr() == this) main->RequestSave();
    window->Activate();
    // A window opened over the cursor covers whatever tool tip showed there (an info box of a hover
    // is drawn beside it, not over it).
    if (std::find(std::begin(kInfoBoxes), std::end(kInfoBoxes), id) == std::end(kInfoBoxes) && window->HitTest())
        HideToolTip(id);
    // Tests wait on this line instead of a fixed pause.
    DeveloperTrace(("window " + std::to_string(id) + " open").c_str());
}

void CUIMgr::CloseWindow(int id) {
    const auto open = std::find_if(m_openWindows.begin(), m_openWindows.end(), [id](const CUIBase* w) { return w->GetId() == id; });
    if (open == m_openWindows.end()) return;
    CUIBase* window = *open;
    window->Deactivate();
    // Deactivating may close or open other windows (or this one): its place is looked up again.
    const auto still = std::find(m_openWindows.begin(), m_openWindows.end(), window);
    if (still != m_openWindows.end()) m_openWindows.erase(still);
    // A closed window's text box gives the keys back to the game.
    if (EditTextInputPoolClass* pool = EditTextInputPoolClass::GetInstance()) pool->ReleaseFocusOf(*window);
    HideToolTip(id);
    DeveloperTrace(("window " + std::to_string(id) + " closed").c_str());
}

void CUIMgr::HideToolTip(int closedId) {
    // The tip at the cursor belongs to what lay under it: a closed window's button tip (its close
    // button's "X", "Revive", "Close") stayed drawn until the mouse moved. A hint still under the
    // cursor fills the box again in the next frame.
    if (closedId == CUIToolTipBox::kWindowId) return;
    HideSharedToolTip();
}

void CUIMgr::ToggleWindow(int id) {
    if (NuvorSoundSystem* sound = NuvorSoundSystem::GetInstance()) sound->PlaySound("openwindow.wav", false, 0.0f);
    if (IsWindowOpen(id)) CloseWindow(id);
    else OpenWindow(id, 0);
}

bool CUIMgr::BringToTop(int id) {
    for (size_t i = 0; i < m_openWindows.size(); ++i)
        if (m_openWindows[i]->GetId() == id) {
            CUIBase* window = m_openWindows[i];
            m_openWindows.erase(m_openWindows.begin() + std::ptrdiff_t(i));
            m_openWindows.push_back(window);
            return true;
        }
    return false;
}

void CUIMgr::CloseAllWindows() {
    // Deactivate may queue or close others; walk a copy.
    const std::vector<CUIBase*> open = m_openWindows;
    for (CUIBase* window : open) window->Deactivate();
    m_openWindows.clear();
    if (!open.empty()) HideToolTip(0);
    if (EditTextInputPoolClass* pool = EditTextInputPoolClass::GetInstance())
        for (CUIBase* window : open) pool->ReleaseFocusOf(*window);
}

void CUIMgr::OpenWindowLater(int id) {
    if (CUIBase* window = FindWindowById(id)) m_pendingOpen.push_back(window);
}

void CUIMgr::CloseWindowLater(int id) {
    if (CUIBase* window = FindWindowById(id)) m_pendingClose.push_back(window);
}

void CUIMgr::ProcessPendingClose() {
    std::vector<CUIBase*> queued;
    queued.swap(m_pendingClose);
    for (CUIBase* window : queued)
        if (std::find(m_openWindows.begin(), m_openWindows.end(), window) != m_openWindows.end()) CloseWindow(window->GetId());
}

void CUIMgr::ProcessPendingOpen() {
    std::vector<CUIBase*> queued;
    queued.swap(m_pendingOpen);
    for (CUIBase* window : queued) OpenWindow(window->GetId(), 0);
}

void CUIMgr::OpenDefaultWindows() {
    for (int id : {0, 2, 8, 12, 26, 11, 81, 25, 24}) OpenWindow(id, 0);
    if (ContentOn(117)) OpenWindow(21, 0);
}

void CUIMgr::StartCountdown(bool off, int minutes) {
    m_countdownOff = off;
    if (off) return;
    m_countdownClock = 0.0;
    if (NuvorSystemClass* system = NuvorSystemClass::GetInstance()) m_countdownClock = system->GetElapsedTime() * 0.001;
    m_countdownEnd = m_countdownClock + double(minutes) * 60.0;
}

void CUIMgr::Update(float dt) {
    if (!m_countdownOff) {
        m_countdownClock += dt;
        if (m_countdownClock > m_countdownEnd) {
            m_countdownClock = 0.0;
            StartCountdown(true, 0);
        }
    }
    PvPBattlefieldState::Update();
    CMersTrialMgr::GetInstance().Update(plat::TickCount());
    ProcessPendingClose();
    ProcessPendingOpen();
    if (g_pPlayerEntity) {
        // A handler may only queue changes; the copy keeps the walk safe all the same.
        const std::vector<CUIBase*> open = m_openWindows;
        for (CUIBase* window : open) window->Update(dt);
    }
    if (m_timedEvents) m_timedEvents->Update();
    // The war NPC window's timed notice runs and shows while the window is closed too.
    if (auto* war = dynamic_cast<CUIAreaOccupyGuildWarNpcMgr*>(FindWindowById(CUIAreaOccupyGuildWarNpcMgr::kWindowId)))
        war->UpdateNotice(dt);
    // The board game's worker only marks its end; the window is queued for opening from here.
    if (auto* baduki = dynamic_cast<CUIKavelBaduki*>(FindWindowById(CUIKavelBaduki::kWindowId))) baduki->PollBoardGame();
    // The mini-map button bar keeps its timers running while it is closed too; an open bar was
    // stepped with the open windows, and a second step would run them twice as fast.
    if (CUIBase* bar = FindWindowById(21); bar && !(g_pPlayerEntity && IsWindowOpen(21))) {
        if (ContentOn(231)) {
            if (auto* merged = dynamic_cast<CUIMiniMapSubMerge*>(bar)) merged->Update(dt);
        } else if (auto* plain = dynamic_cast<CUIMiniMapSub*>(bar)) {
            plain->Update(dt);
        }
    }
}

void CUIMgr::Show() {
    ProcessPendingClose();
    ProcessPendingOpen();
    if (m_uiShown) {
        FontClass* font = s_showLayoutNames ? FontClass::GetInstance() : nullptr;
        // Windows opened while the stack is drawn (the info boxes a hovered window fills) are drawn
        // on top in the same pass; each window once.
        std::vector<CUIBase*> shown;
        // A window below the one under the cursor lies covered there: its controls show no tool tip
        // (a button under a window opened over it kept its hover until the next move).
        CUIBase* top = GetWindowUnderCursor();
        bool belowTop = top != nullptr;
        for (;;) {
            std::vector<CUIBase*> open;
            for (CUIBase* window : m_openWindows)
                if (std::find(shown.begin(), shown.end(), window) == shown.end()) open.push_back(window);
            if (open.empty()) break;
            for (CUIBase* window : open) {
                shown.push_back(window);
                NuvorTextRender* texts = NuvorTextRender::GetInstance();
                const int owner = texts ? texts->Owner() : 0;
                // Tagged one above its id: 0 is no window's.
                if (texts) texts->SetOwner(window->GetId() + 1);
                if (window == top) belowTop = false;
                s_cursorCovered = belowTop;
                window->Show();
                s_cursorCovered = false;
                if (texts) texts->SetOwner(owner);
                if (font) {
                    const gfx::Rect rect{window->GetX(), window->GetY(), window->GetX() + 300, window->GetY() + 20};
                    font->PutStringToRect(0, rect, 0, 0xFFFF0000u, 2, "%s", window->GetName().c_str());
                }
            }
        }
        if (auto* war = dynamic_cast<CUIAreaOccupyGuildWarNpcMgr*>(FindWindowById(CUIAreaOccupyGuildWarNpcMgr::kWindowId)))
            war->DrawNotice();
    }
    for (int id : kInfoBoxes) CloseWindow(id);
}

void CUIMgr::OnResolutionChanged() {
    for (size_t i = 0; i < m_allWindows.size() && i < kResolutionRefitCount; ++i) {
        CUIBase* window = m_allWindows[i];
        window->SetRect(window->GetX(), window->GetY(), window->GetWidth(), window->GetHeight());
    }
    if (ContentOn(199))
        for (size_t i = 0; i < m_allWindows.size() && i < kMaxWalkedWindows; ++i) m_allWindows[i]->OnResolutionChanged();
    // The chat windows scale from the old reference size, so they move before it changes.
    if (auto* chat = dynamic_cast<CUIChatWindow2Mgr*>(FindWindowById(2))) chat->KeepOnScreen();
    SetReferenceSize(CUIBase::GetScreenWidth(), CUIBase::GetScreenHeight());
    if (ContentOn(217)) OpenWindow(405, 0);
    if (ContentOn(231))
        if (auto* bar = dynamic_cast<CUIMiniMapSubMerge*>(FindWindowById(21))) bar->PlaceBelowMiniMap();
    ArrangeFixedWindows();
    // The character's own arrangement, scaled to the new size.
    if (MainInterfaceClass* main = GetMainInterface(); main && main->GetUIMgr() == this) {
        SetFileManager* setFile = main->GetSetFileManager();
        if (setFile && setFile->currentVersion >= 2.0f && !setFile->bars.empty()) setFile->ReapplyLayout(this);
    }
}

void CUIMgr::PlaceTargetWindow(CUIBase& window) {
    const int W = CUIBase::GetScreenWidth();
    window.SetRect((W - window.GetWidth()) / 2, 0, window.GetWidth(), window.GetHeight());
}

void CUIMgr::ArrangeFixedWindows() {
    const int W = CUIBase::GetScreenWidth(), H = CUIBase::GetScreenHeight();
    bool targetPlaced = false;
    if (m_uiShown) {
        for (CUIBase* window : m_openWindows) {
            switch (window->GetId()) {
                case 20:
                    PlaceTargetWindow(*window);
                    targetPlaced = true;
                    break;
                case 11:
                    if (auto* slots = dynamic_cast<CUIQuickSlotMgr*>(window)) slots->Relayout();
                    break;
                case 139:
                    if (ContentOn(122)) window->SetPosition((W - window->GetWidth()) >> 1, H - window->GetHeight() - 53);
                    break;
                case 405:
                    if (ContentOn(217)) window->SetPosition(W, H - 70);
                    break;
                default: break;
            }
        }
    }
    if (!targetPlaced)
        if (CUIBase* target = FindWindowById(20)) PlaceTargetWindow(*target);
}

void CUIMgr::ResetAllWindowPositions() {
    for (size_t i = 0; i < m_allWindows.size() && i < kMaxWalkedWindows; ++i) m_allWindows[i]->ResetPosition();
}
