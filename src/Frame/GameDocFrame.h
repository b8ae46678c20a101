#pragma once
// The game frame (kind 3): the frame of the game world. The loading sheet builds it while the gate
// frame is still current (its construction starts the map-login); the frame manager adopts it on
// the switch to kind 3. Once per tick it runs the game in a fixed order (keyboards, network, world
// and entities, messages, interface, listener, housekeeping) and draws the world, the interface
// and the overlays; its input side turns window messages into clicks on the world.
#include "Frame/DocFrame.h"
#include "Network/NuvorID.h"
#include "rules/IndunSystem.h"
#include "platform/gfx/Math.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class AliveCallIndex;
class GameKeyboardClass;
class KeyStateMapClass;
class GuildDataManager;
class CTestEntitySpawner;
class NuvorLoadingSheet;
class EntityObjectClass;
class QuestSystemManager;
class AchieveSystemManager;
class MainInterfaceClass;
class CIndunSystem;
class CIndunListData;
class CIndunMemberListData;
class CTutorialMgr;
class CBasicAction;
class CVietnamGame1Doc;
class CUIBaccaratData;
struct CharacterInfo;

// ((days x 24 + hours) x 60 + minutes) x 60 + seconds, in 64-bit arithmetic.
int64_t MakeTimeSpan(int64_t days, int64_t hours, int64_t minutes, int64_t seconds);

// An object that takes the left button away from the world while it is in mode 1.
class MouseCaptureObject {
public:
    virtual ~MouseCaptureObject() = default;
    virtual int GetMode() const = 0;
    virtual void OnLButtonDown() = 0;
    virtual void OnLButtonUp() = 0;
};

// The developer commands' frame-rate switch: the game frame prints its measured rate while it is on.
extern bool g_ShowFrameRate;

class GameDocFrameClass : public DocFrameClass, public IndunHolder {
public:
    static constexpr double kAliveCallSeconds = 1.5;
    static constexpr int kDisplayFrameRateFont = 4;
    static constexpr int kFrameRateX = 100, kFrameRateY = 60;
    static constexpr uint32_t kGameClockContent = 171;
    static constexpr float kAttackRepeatSeconds = 2.0f;

    // The local mode's player (no server): its character name, key, name, start point and state,
    // and the kind word of its first quick-slot entries.
    static constexpr const char* kLocalModeCharacterName = "localmode";
    static constexpr const char* kLocalModePlayerName = "LocalMode";
    static constexpr uint32_t kLocalModePlayerType = 0x30180;
    static constexpr uint32_t kLocalModePlayerId = 10000;
    static constexpr float kLocalModeStartX = 296056.0f;
    static constexpr float kLocalModeStartZ = 285486.0f;
    static constexpr uint32_t kLocalModeState = 0x60006;
    static constexpr uint32_t kLocalModeSlotKind = 0x210000;

    explicit GameDocFrameClass(int kind);
    ~GameDocFrameClass() override;

    int GetFrameId() const override { return m_kind; }
    void Input(double stepSeconds) override;
    void Update(double stepSeconds) override;
    void Display(double stepSeconds) override;

    // Input (GameDocFrameInput.cpp).
    void OnKeyDown(uintptr_t wParam, intptr_t lParam) override;
    void OnChar(uintptr_t wParam, intptr_t lParam) override;
    void OnLButtonDown(uintptr_t wParam, intptr_t lParam) override;
    void OnLButtonUp(uintptr_t wParam, intptr_t lParam) override;
    void OnLButtonDblClk(uintptr_t wParam, intptr_t lParam) override;
    void OnRButtonDown(uintptr_t wParam, intptr_t lParam) override;
    void OnRButtonUp(uintptr_t wParam, intptr_t lParam) override;
    void OnRButtonDblClk(uintptr_t wParam, intptr_t lParam) override;
    void OnMouseMove(uintptr_t wParam, intptr_t lParam) override;
    void OnMouseWheel(int steps) override;

    // Loads the world at the character's position behind the in-game loading screen and makes the
    // keyboards ready.
    int EnterWorld(const Vector3& position);
    // Local mode: the character record filled as the server would, the world entered at the start
    // point, the local player made on the ground there with the camera behind it, the options
    // applied and the default windows, quick slots, window 466 and chat tabs set up.
    void SetupLocalMode();
    // The tutorial of a character on the tutorial map: made and begun once per login there.
    void CreateTutorialMgr();
    CTutorialMgr* GetTutorialMgr() const { return m_tutorial.get(); }
    // Leaving the tutorial (and the developer toggle) ends the manager.
    void DeleteTutorialMgr();
    // Kind 0 and 2 make an instance-dungeon logic; any other kind leaves none.
    void CreateIndunLogic(int kind) override;
    void DeleteIndunLogic() override;
    int GetIndunLogicKind() const { return m_indunKind; }
    // The current instance dungeon; null outside one.
    CIndunSystem* GetIndunLogic() const override { return m_indun.get(); }
    // A line in the quest-item message displayer of the interface.
    void ShowQuestItemMessage(const std::string& text);
    const std::string& GetQuestItemMessage() const { return m_questItemMessage; }
    void SetQuestItemMessageFlag(bool on) { m_questItemMessageFlag = on; }
    // A red centre-screen notice for 6 seconds, under the top windows; while held opaque it does not
    // fade out.
    void ShowRedNotice(const std::string& text);
    void SetNoticeOpaque(bool on) { m_noticeOpaque = on; }
    const std::string& GetRedNotice() const { return m_redNotice; }
    float GetRedNoticeSeconds() const { return m_redNoticeSeconds; }
    bool IsNoticeOpaque() const { return m_noticeOpaque; }

    void UpdateCursor();
    bool MoveForward();
    // The decal texture of the ground skill being aimed (4 when it has none of its own).
    static int GroundDecalKind(int skillKind);
    // The left click in the world: a walk to the ground point without a target, else the target's
    // own act (talk, attack, pick up). 1 when it acted, 0 when refused.
    int OnWorldClick(EntityObjectClass* picked, Vector3 ground);
    // The same command given from outside the frame (the hunting assistant walks the player).
    int IssueWorldClick(EntityObjectClass* target, Vector3 position);
    // Click-to-move to a point (the hunting assistant's walks); mode 0 is the only one.
    int MoveToPosition(int mode, float x, float y, float z) {
        (void)mode;
        return IssueWorldClick(nullptr, Vector3(x, y, z));
    }
    void ReleaseOnWorld(EntityObjectClass* picked, const Vector3& ground);

    AliveCallIndex* GetAliveCallIndex() const { return m_aliveCall.get(); }
    // The frame's two keyboards (made when the world is entered).
    GameKeyboardClass* GetKeyboard() const { return m_keyboard.get(); }
    // The developer spawner of a local client (developer builds with "LOCALMODE"); null otherwise.
    CTestEntitySpawner* GetTestSpawner() const { return m_testSpawner.get(); }
    KeyStateMapClass* GetKeyStateMap() const { return m_keyStates.get(); }
    // Makes both keyboards; a failure is shown and the game goes on without that one.
    void CreateKeyboards();
    // The input step's camera-turn keys: they turn the camera while the mouse does not.
    void TurnCameraByKeys();
    // The game screen's interface: made with the frame, deleted with it.
    MainInterfaceClass* GetMainInterface() const { return m_mainInterface.get(); }
    const EntityKey& GetHovered() const { return m_hovered; }
    EntityObjectClass* GetRightClickPick() const { return m_rightClickPick; }
    void SetMouseCapture(MouseCaptureObject* capture) { m_mouseCapture = capture; }
    // Auto-run: flipped by Num Lock and basic action 10.
    void SetAutoRun(bool on) { m_autoRun = on; }
    bool IsAutoRun() const { return m_autoRun; }
    void SetClicksBlocked(bool on) { m_clicksBlocked = on; }
    bool AreClicksBlocked() const { return m_clicksBlocked; }
    // A dungeon map change waits for the server: the pending click-move is dropped and clicks stay
    // blocked until the answer (on); both flags cleared (off).
    void SetDungeonInputLock(bool on) {
        m_movePending = false;
        m_clicksBlocked = on;
    }
    // A ground click that could not walk (blocked ground, a closed battlefield area, rooms 184-186
    // without the right to move there) keeps its point here.
    bool HasPendingMove() const { return m_movePending; }
    void DropPendingMove() { m_movePending = false; }
    const Vector3& GetPendingMovePoint() const { return m_pendingMovePoint; }
    // A mini-game being played (card game, baccarat) or a paused tutorial holds the mouse: the
    // world takes no click and no walk meanwhile.
    bool IsInputHeld() const;
    int64_t GetGameClockSteps() const { return m_gameClockSteps; }
    // The bind-position rescue failed and was reported; cleared once the player is back inside.
    bool IsRescueFailureReported() const { return m_rescueReported; }
    // Ticks the update ran to the end (with a local player and no critical box).
    uint64_t GetUpdateCount() const { return m_updates; }
    uint64_t GetDisplayCount() const { return m_displays; }

    // The bind-position rescue: a player out of the world goes back to its home portal.
    void RescueBindPosition();

    // "framerate: %.2f" with the frame clock's smoothed rate; drawn while the developer switch is on.
    static std::string FrameRateText();

private:
    void SetUpChatTabs();
    void DrawFrameRate();
    void UpdateAliveCall();
    // Once in the game screen, as soon as the player's guild is known: its notice in the chat.
    void ShowGuildNoticeOnce();
    // The hunting assistant's step while it runs (content switch 156).
    void UpdateHuntingAssistant();
    void UpdateGameClock();
    // The area war's guild list belongs to the war area: outside it the list closes (switch 98).
    void CloseAreaWarInfoOutsideTheArea();
    // Every ten seconds with content switch 154: the items about to expire are named.
    void UpdateExpiryWarnings();
    void UpdateListener(double stepSeconds);
    void DrawRegionCacheGrid();
    // Picks the entity and the ground point under the cursor; false when nothing is there.
    bool PickUnderCursor(EntityObjectClass*& entity, Vector3& ground) const;
    bool IsWorldInputBlocked() const;
    // The cursor over the ground while a ground skill waits for its point: in or out of reach, the
    // point kept as the skill's, the decal laid under it.
    void AimGroundSkill();
    void DrawGroundDecal();
    // The mouse guard of the left-button events: true when the event went elsewhere.
    bool GuardMouse(bool press);
    void AttackEntity(EntityObjectClass* target);
    void ActOnRightClick(EntityObjectClass* entity);
    // A right click on an NPC near the player: its talk menu, or the server's menu question.
    void TalkToNpc(EntityObjectClass* npc);

    int m_kind;
    std::unique_ptr<AliveCallIndex> m_aliveCall;
    std::unique_ptr<GameKeyboardClass> m_keyboard;
    std::unique_ptr<KeyStateMapClass> m_keyStates;
    std::unique_ptr<GuildDataManager> m_guildData;
    std::unique_ptr<QuestSystemManager> m_quests;
    std::unique_ptr<AchieveSystemManager> m_achievements;
    std::unique_ptr<MainInterfaceClass> m_mainInterface;
    std::unique_ptr<CTestEntitySpawner> m_testSpawner;
    std::unique_ptr<CBasicAction> m_basicAction;
    NuvorLoadingSheet* m_loadingThread = nullptr;
    MouseCaptureObject* m_mouseCapture = nullptr;
    int m_indunKind = -1;
    std::unique_ptr<CIndunSystem> m_indun;
    // The open-dungeon and dungeon-member lists the 0x25 answers fill.
    std::unique_ptr<CIndunListData> m_indunList;
    std::unique_ptr<CIndunMemberListData> m_indunMembers;
    std::unique_ptr<CTutorialMgr> m_tutorial;
    // The two-card betting game's room record, for the life of the game.
    std::unique_ptr<CVietnamGame1Doc> m_vietnamGame1;
    // The baccarat hall's model, for the life of the game.
    std::unique_ptr<CUIBaccaratData> m_baccarat;
    EntityObjectClass* m_rightClickPick = nullptr;
    EntityKey m_hovered;
    EntityKey m_tracedHover;  // the last entity the hover trace named
    double m_nextClockMinute = 0.0;
    bool m_clockStepDue = true;
    float m_lastSlotCheck = 0.0f;
    bool m_autoRun = false;
    bool m_clicksBlocked = false;
    bool m_movePending = false;
    Vector3 m_pendingMovePoint;
    int32_t m_guildMarkDone = 0;
    double m_aliveTimer = 0.0;
    double m_aliveMark = 0.0;
    bool m_aliveMarked = false;
    double m_expiryCheckAt = 0.0;
    bool m_expiryCheckMarked = false;
    bool m_guildNoticeShown = false;
    bool m_serverTimeAsked = false;
    int64_t m_gameClockSteps = 0;
    bool m_rescueReported = false;
    double m_lastAttackTime = -1.0e9;
    EntityKey m_lastAttackTarget;
    std::string m_questItemMessage;
    bool m_questItemMessageFlag = false;
    std::string m_redNotice;
    float m_redNoticeSeconds = 0.0f;
    bool m_noticeOpaque = false;
    void DrawRedNotice();
    std::vector<std::string> m_names;
    uint64_t m_updates = 0;
    uint64_t m_displays = 0;
};

// The game frame of the moment (built by the loading sheet, adopted by the frame manager); null
// outside the game.
extern GameDocFrameClass* g_pGameDocFrame;

// An arrow around the player that points to a searched destination (catalogue effect 193 of the
// "etc" group 0). One object, made by the application at start-up; the game frame updates it.
class GuideArrow {
public:
    static constexpr int kEffectGroup = 0;
    static constexpr int kEffectNumber = 193;
    GuideArrow() = default;
    virtual ~GuideArrow() = default;

    // Stores the destination and the distance at which the arrow goes out; the target is set.
    void SetDestination(const Vector3& position, float radius);
    // Attaches the effect to the local player; false without a player, its effect list, a set
    // target or the effect in the table.
    bool Show();
    // Removes it; false without a player or its effect list, or when the table lacks the effect.
    bool Hide();
    // Hides the arrow once the player is within the distance; otherwise turns it to the destination.
    void Update();

    bool IsActive() const { return m_active; }
    bool IsShown() const { return m_shown; }
    float GetArriveRadius() const { return m_arriveRadius; }
    const Vector3& GetDestination() const { return m_destination; }

private:
    Vector3 m_destination;
    bool m_active = false;
    bool m_shown = false;
    float m_arriveRadius = 600.0f;
};
extern GuideArrow* g_pGuideArrow;

// The target guide of the searches, on the one arrow (nothing, or false, without it).
void SetTargetGuide(const Vector3& position, float distance);
bool StartTargetGuideEffect();
bool StopTargetGuideEffect();
