#pragma once
// The loading sheet (sheet 11 of the gate frame): the last screen before the game. Entering it
// builds the game frame, whose construction starts the map-login; the sheet shows the loading
// window meanwhile, gives every pending map-login request 40 seconds, reports a failed or late
// answer, and hands over to the game frame once the server has started the game.
#include "Frame/SheetManager.h"
#include "Sheet3/NuvorClientThread.h"
#include "utility/ScreenPort.h"

#include <memory>
#include <string>

class DocFrameClass;
class GameDocFrameClass;
class CUILoading;

class CLoadingSheet : public SheetClass, public screens::LoginSteps {
public:
    static constexpr double kTimeout = 40.0;
    static constexpr const char* kTimeoutVariable = "DeveloperMapLoginTimeout";
    static constexpr uint32_t kWaitSleepMs = 100;
    static constexpr int kLateProtocol = 100;
    static constexpr int kReportCode = 33;
    static constexpr const char* kEnterMusic = "enter_main.mp3";

    CLoadingSheet(int id, DocFrameClass* owner);
    ~CLoadingSheet() override;

    void Enter() override;
    uint16_t Update(double stepSeconds) override;
    void Render(double stepSeconds) override;

    // The map-login request whose answer is awaited; 0 when none. 0 restarts the time-out.
    void SetLoginStep(int step) override;
    // Reports a failed map-login and opens the critical box of the protocol; nothing more is sent.
    void LoginFail(int protocol, int err) override;
    // Hands over to the game frame; the option window's pages reload the stored options.
    void EnterGame() override;

    int GetLoginStep() const { return m_loginStep; }
    double GetElapsed() const { return m_elapsed; }
    const std::string& GetStepTimeText() const { return m_stepTimeText; }
    GameDocFrameClass* GetGameFrame() const { return m_gameFrame; }
    CUILoading* GetLoadingWindow() const { return m_window.get(); }
    // True after a LoginFail until a new game frame is built: the map-login sends nothing more.
    bool HasFailed() const override { return m_failed; }

    // The loading sheet of the current frame, null when none.
    static CLoadingSheet* Find();
    // Full screen: the display mode the options saved is taken up again (unless content switch 71
    // keeps the one in force) and applied where it differs from the device's.
    static void TakeSavedDisplayMode();
    static constexpr int kKeepDisplayModeContent = 71;

private:
    DocFrameClass* m_owner;  // the gate frame, whose scene goes when the loading starts
    double m_timeout = kTimeout;
    uint64_t m_boxWaitedMs = 0;  // the boxes' waiting time at the last update
    double m_elapsed = 0.0;
    GameDocFrameClass* m_gameFrame = nullptr;
    int m_loginStep = 0;
    bool m_failed = false;
    std::unique_ptr<CUILoading> m_window;
    std::string m_stepTimeText;
};

// The in-game loading screen: while the game frame loads the world it draws the loading window on
// black every 300 ms from a thread of its own.
class NuvorLoadingSheet : public NuvorClientThread {
public:
    static constexpr uint32_t kFrameSleepMs = 300;

    explicit NuvorLoadingSheet(int number);
    ~NuvorLoadingSheet() override;

    CUILoading* GetWindow() const { return m_window.get(); }
    int GetFramesDrawn() const { return m_frames; }

protected:
    int Run() override;
    void OnBegin() override {}
    void OnEnd() override {}

private:
    void DrawFrame();

    [[maybe_unused]] int m_number;  // the creator's number, kept as given
    std::unique_ptr<CUILoading> m_window;
    std::atomic<int> m_frames{0};
};
