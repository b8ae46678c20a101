#pragma once
// Window 302, laid out by "money_exchange_4.ui" (7 controls): 0 title bar, 1 close, 2 exchange
// (the amount input), 3 start the board game, 4 the game money, 5 the last exchanged amount, 6 the
// board-game balance. The board-game program runs from "\BoardGame\KavelBaduki\" under the data
// root; a worker waits for it and the window comes back when it has ended.
#include "Interface/UIBase.h"
#include "Network/NpcServiceRequests.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

class CUIMgr;
class CUIItemCountInput;

class CUIKavelBaduki : public CUIBase, public screens::ModelListener {
public:
    static constexpr int kWindowId = screens::kBadukiWindow;
    // What the model kept for this window, read when it is told.
    void OnModelChanged(int change) override;
    static constexpr int kControlCount = 7;
    static constexpr int kGameMoneyText = 4, kExchangedText = 5, kBoardMoneyText = 6;
    static constexpr int64_t kBoardMoneyLimit = 5000000000LL;
    static constexpr uint32_t kBalanceOpcode = kBoardGameBalanceOpcode;
    // The local setting that holds the board-game program's SHA-256 (hexadecimal).
    static constexpr const char* kDigestSetting = "KAVEL_BOARDGAME_SHA256";

    explicit CUIKavelBaduki(CUIMgr* manager);
    ~CUIKavelBaduki() override;
    CUIMgr* GetManager() const { return m_manager; }

    void SyncGameMoney();
    void OnBalanceAnswer(int result, int64_t balance);
    void ShowBoardMoney();
    void ShowGameMoney();
    void OpenExchangeInput(bool asked);
    void Exchange(int64_t amount);
    // Closes the window's part of the start: the display, then the worker that waits for the game.
    void LaunchBoardGame();
    // The main thread's look at the worker each frame: once the game has ended the window is
    // queued for opening (its Activate restores the display).
    void PollBoardGame();
    bool IsLaunching() const { return m_state->launching.load(); }
    bool HasGameReturned() const { return m_state->gameReturned.load(); }

    // The program to start when it may be started: a regular executable inside the board-game
    // folder whose digest is the one the setting names. Empty (with the reason) otherwise.
    static std::string CheckedBoardGamePath(std::string* why = nullptr);
    // The program's one argument: the login name, 0x02, the fixed field, 0x02, the empty third field.
    static std::string BoardGameArgument(const std::string& loginName);

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Update(float seconds) override;
    void Show() override;
    void Activate() override;
    void Deactivate() override;
    bool HitTest() override;

    std::unique_ptr<CUIItemCountInput> input;
    bool exchangeAsked = false;
    bool balanceShown = false;
    bool savedWindowMode = true;
    int savedWidth = 0, savedHeight = 0, savedDepth = 0;

private:
    // Shared with the worker, which outlives nothing it does not own.
    struct WorkerState {
        std::atomic<bool> gameReturned{false};
        std::atomic<bool> launching{false};
        std::atomic<bool> reopenQueued{true};
    };
    bool LaidOut() const { return GetControlCount() == size_t(kControlCount); }
    // Marks the device lost, switches the display, refreshes the options and the windows' places.
    void SwitchDisplay(bool windowed, int width, int height, int depth);

    CUIMgr* m_manager;
    int m_dragX = 0, m_dragY = 0;
    std::shared_ptr<WorkerState> m_state = std::make_shared<WorkerState>();
};
