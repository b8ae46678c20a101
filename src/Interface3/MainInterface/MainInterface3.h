#pragma once
// The root of the in-game screen's interface: the game frame makes one when it is built and deletes
// it at teardown. It routes every mouse and key event to the message boxes, the pending dialog, the
// windows, the screen icons and the tool tip in that order, runs their update and drawing each
// frame, draws the zone countdown and the grade notice, and loads, saves and uploads the character's
// set file.
#include "EngineLib/Src/actor/NuvorBaseResource.h"
#include "Interface3/MainInterface/SetFileManager.h"
#include "Network/NetGameFunction.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CUIMgr;
class CIconMgr;
class CUIChildDlg;
class CQuestItemDisplayer;
class CRegionNameDisplayer;
class CGuildMsgDisplayer;

// The zone countdown's text and colour at t seconds of a zone timer with the limit; false when
// nothing is drawn.
bool ZoneCountdownText(float seconds, float limit, const std::string& label, bool inWarRoom, std::string& text,
                       uint32_t& colour);

class MainInterfaceClass {
public:
    static constexpr uint32_t kGradeDuration = 3000;
    static constexpr uint32_t kGradePeriod = 3600000;
    static constexpr size_t kSetFileAnswerSize = 2501;
    static constexpr uint8_t kSetFileCopyCode = 200;

    MainInterfaceClass();
    ~MainInterfaceClass();
    MainInterfaceClass(const MainInterfaceClass&) = delete;
    MainInterfaceClass& operator=(const MainInterfaceClass&) = delete;

    bool OnLButtonDown();
    bool OnLButtonUp();
    bool OnLButtonDblClk();
    bool OnRButtonDown();
    bool OnRButtonUp();
    bool OnRButtonDblClk();
    bool OnMouseMove();
    bool OnMouseWheel(int delta);
    bool OnKeyDown(int vk, int flags);

    void Update(double dt);
    void Show();

    void InitParty();
    // The answer to the set-file request: a code byte, then the server's copy (at most 2500 bytes).
    void LoadSetFile(uint8_t code, const uint8_t* copy, size_t size);
    // Sends the saved file to the server; false when nothing was sent.
    bool UploadSetFile(std::string path);
    // Opening the exit dialog or the restart window asks the server's time, whose answer saves.
    void RequestSave();
    // Records where the windows stand on the current screen, so that the layout follows them to the
    // next display mode; a save already asked for stays asked.
    void CaptureWindowPositions();
    // The server's time came: the layout is captured, saved and uploaded when a save was asked.
    void OnServerTime();
    // The countdown of a zone timer at t seconds with its limit, centred a fifth down the screen.
    void DrawZoneCountdown(std::string label, float seconds, float limit);
    // The war start music follows the player's occupation-war state (2: the war's last music).
    static void StepWarMusic(int warState);
    // While the camera turns with a held button, cursor image 5 stands at the cursor.
    void DrawCameraTurnCursor();

    // The grade notice step of Show at the given system time (ms); true when the images were drawn.
    bool StepGradeNotice(uint32_t now);
    uint32_t GetGradeLastShown() const { return m_gradeLastShown; }

    CUIMgr* GetUIMgr() const { return m_ui; }
    CIconMgr* GetIconMgr() const { return m_icons; }
    SetFileManager* GetSetFileManager() const { return m_setFile.get(); }
    // The mini map's card-game question; the main interface owns it from now on.
    void SetPendingDialog(CUIChildDlg* dialog);
    CUIChildDlg* GetPendingDialog() const { return m_pendingDialog; }

    // The centre-screen displayers; the tutorial, kill-point and framed ones may be absent.
    CRegionNameDisplayer* GetRegionNameDisplayer() const { return m_regionName.get(); }
    CQuestItemDisplayer* GetQuestDisplayer() const { return m_quest.get(); }
    CQuestItemDisplayer* GetTutorialDisplayer() const { return m_tutorial.get(); }
    CQuestItemDisplayer* GetNoticeDisplayer() const { return m_notice.get(); }
    CQuestItemDisplayer* GetMonsterTalkDisplayer() const { return m_monsterTalk.get(); }
    CQuestItemDisplayer* GetKillPointDisplayer() const { return m_killPoint.get(); }
    CQuestItemDisplayer* GetFramedDisplayer() const { return m_framed.get(); }
    CGuildMsgDisplayer* GetGuildMsgDisplayer() const { return m_guildMessages.get(); }


private:
    // Closes what the ending game showed in the windows start-up made (they stay for the next one).
    static void ClearTheGameOff(CUIMgr& ui);
    CUIMgr* m_ui = nullptr;
    CIconMgr* m_icons = nullptr;
    bool m_ownsUi = false, m_ownsIcons = false;
    CUIChildDlg* m_pendingDialog = nullptr;
    std::unique_ptr<SetFileManager> m_setFile;
    // Drawings since the set file was last laid out; -1 once that layout has been on screen.
    int m_showsSinceLayout = -1;
    ResHandle m_gradeImages[3];
    uint32_t m_gradeLastShown = 0;
    uint32_t m_gradeDuration = kGradeDuration;
    uint32_t m_gradePeriod = kGradePeriod;
    std::unique_ptr<CRegionNameDisplayer> m_regionName;
    std::unique_ptr<CQuestItemDisplayer> m_quest, m_tutorial, m_notice, m_monsterTalk, m_killPoint, m_framed;
    std::unique_ptr<CGuildMsgDisplayer> m_guildMessages;
    // The displayers in their update and drawing order (region name and guild lines apart).
    std::vector<CQuestItemDisplayer*> Displayers() const;
};

// The main interface of the game frame of the moment; null outside the game.
MainInterfaceClass* GetMainInterface();
