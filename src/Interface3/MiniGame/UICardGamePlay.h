#pragma once
// The card tables of window 331: the base that draws what the three games share (seats, money, pot
// piles, timer, bet buttons, bubbles, results, the question dialog, the game chat), the card
// machinery of dealt and exchanged cards, and the two-card, four-card and three-card tables. The
// rules drive them; window 331 shows one of them as page 8, 9 or 10.
#include "Interface/UIBase.h"
#include "Interface3/MiniGame/CardGameRule.h"

#include <cstdint>
#include <memory>
#include <string>

class CUICardGame;
class CUIChildDlg;
class CUIControlImage;
class CUIControlTextBox;
class CUICardGameRoomChat;
class CUICardGamePlay;

// Where each role of the table sits in a layout family: the control numbers of the base roles and
// of the cards, choice buttons, hints, count texts and the stage label; -1 where a family has none.
struct CardTableLayout {
    static constexpr int kRoles = 113;
    int roles[kRoles];
    int slots[5][4];
    int choiceButtons[4];
    int hints[5];
    int countTexts[5][3];
    int stageLabel;
    int cardCount;
    const char* file;     // layout with content switch 178 on
    const char* oldFile;  // layout with it off
    int controls, oldControls;
};

// Kind of control each base role must be: 'i' image, 'x' box, 't' text, 'b' button, 0 none.
char CardTableRoleKind(int role);
// The two families: the two-card table, the four-card table and the three-card table.
const CardTableLayout& SutdaTableLayout();
const CardTableLayout& BadugiTableLayout();
const CardTableLayout& TwentyBadugiTableLayout();

// Reports the result of a game into the game chat and sets the seats' result marks.
class CUICardGameWinLose {
public:
    CUICardGameWinLose(CCardGameRule* rule, CUICardGamePlay* window) : m_rule(rule), m_window(window) {}
    virtual ~CUICardGameWinLose() = default;
    void ShowGameResult(CCardGameRule* rule);

private:
    CCardGameRule* m_rule;
    CUICardGamePlay* m_window;
};

// A flying or resting card of one seat.
struct CardMotion {
    int targetX = 0, targetY = 0;
    int currentX = 0, currentY = 0;
    int arrived = 0;
    float elapsed = 0.0f;
};

class CUICardGamePlay : public CUIBase {
public:
    static constexpr int kSeats = 5;
    static constexpr int kBetActions = 7;
    static constexpr int kPiles = 10;
    static constexpr int kPileTop = 5;
    static constexpr float kStartSignSeconds = 2.3f;
    static constexpr uint32_t kGainUp = 0xFF10DE6Cu, kGainDown = 0xFFDE1019u, kGainNone = 0xFFDEDC10u;
    static constexpr uint32_t kTimerColourA = 0xFFFFFF00u, kTimerColourB = 0xFFFF8000u;
    static constexpr const char* kWarning = "MiniCardGame\\excess.wav";
    static constexpr const char* kQuestionSound = "MiniCardGame\\aclick.wav";
    // Role numbers of the control table.
    enum Role {
        kOwnerMark = 0, kLeadMark = 5, kDeck = 15, kStatusText = 16, kNameText = 21, kMoneyText = 26, kStakeText = 31,
        kPotText = 32, kCallText = 35, kTimerText = 38, kStartButton = 43, kBetButton = 44, kAutoBetButton = 51,
        kReserveButton = 52, kBanishButton = 53, kGainText = 57, kTurnMarkA = 59, kTurnMarkB = 64, kConfirmButton = 69,
        kPassButton = 74, kStartSignBox = 79, kOwnCountBox = 80, kExchangeMarkBox = 81, kBubbleBox = 86,
        kResultBox = 91, kPileBox = 96, kSeatBetText = 106, kChatNoticeButton = 111, kChatCountText = 112,
    };

    CUICardGamePlay(CUICardGame* game, CCardGameRule* rule);
    ~CUICardGamePlay() override;
    CUICardGame* GetOwner() const { return game; }
    CCardGameRule* GetRule() const { return rule; }
    const CardTableLayout* GetTableLayout() const { return m_layout; }
    CUIControlBase* GetRoleControl(int role) const { return role >= 0 && role < CardTableLayout::kRoles ? controls[role] : nullptr; }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    bool OnMouseWheel(int delta) override;
    void Update(float seconds) override;
    void Show() override;
    void Activate() override;
    void Deactivate() override;

    // The operations the rules and window 331 drive, in their order.
    virtual void CenterOnScreen();
    virtual void EnterRoom(const std::string& title);
    virtual void CreateRoomChat() {}
    virtual void DestroyRoomChat();
    virtual void ResetRoomChat();
    virtual void ReleaseRoomChat();
    virtual void AddGameText(const std::string& text, int colour);
    virtual void SetActiveSeat(int position);
    virtual void SetThinkingSeat(int position);
    virtual void AnimateCards() {}
    virtual void RefreshSeats();
    virtual void SetSeatName(int position, const std::string& text, bool owner, bool lead);
    virtual void ShowOwnHand() {}
    virtual void ClearPot();
    virtual void AddChipToPot();
    virtual void DrawPot();
    virtual void ShowPotTotal();
    virtual void ShowTurnStake();
    virtual void ShowSeatMoney(int position, int64_t money, int64_t bet, uint32_t entityId);
    virtual void ShowGameGain(int64_t amount);
    virtual void ShowBanishButtons(bool on);
    virtual void ShowTurnTimer();
    virtual void ShowBetAction(int position, int actionBit);
    virtual void DrawStartSign();
    virtual void DrawBetActions();
    virtual void DrawThinkingBubble();
    virtual void BanishConfirmed();
    virtual void AskBanish(int position);
    virtual void ShowLeaveNotice();
    virtual void CloseCardGame();
    virtual bool IsStartButtonShown() const;
    virtual void ShowStartButton(bool on);
    virtual void BlinkStartButton(float dt);
    virtual void OnStartButton();
    virtual void ShowStartSign(bool on) { startSignOn = on ? 1 : 0; }
    virtual void ConfirmCardChoice(bool confirm) { (void)confirm; }
    virtual void OnBetButton(int action);
    virtual void EnableBetButton(int action, bool on);
    virtual void DisableBetButtons();
    virtual void ClearAutoBet() { autoBet = 0; }
    virtual void ToggleAutoBet();
    virtual void SetSeatFolded(int position, bool on);
    virtual void SetAllSeatsFolded(bool on);
    virtual void SetChoiceMode(bool on) { choiceMode = on ? 1 : 0; }
    virtual void SetGameInProgress(bool on) { gameInProgress = on ? 1 : 0; }
    virtual void RefreshBetPanel();
    // Draws an unlit bet button's caption dark, a lit one in its layout's colours.
    void DimUnlitBetCaptions();
    virtual void SetPotScatter() { potScatter = 1; }
    virtual void SetSeatResult(int position, int mark);
    virtual void DrawSeatResults();
    virtual void SetResultAnimation(bool on) { resultAnimOn = on ? 1 : 0; }
    virtual void SetResultFrame(int frame) { resultFrame = frame; }
    virtual void ClearSeatResults();
    virtual void SetSeatStatusText(int position, const std::string& text);
    virtual void ClearSeatStatusTexts();
    virtual void DrawExchangeMarks();
    virtual void ClearExchangeMarks();
    virtual void BlinkTurnMarks(float dt);
    virtual void ShowSeatBet(int position, int64_t amount);
    virtual void ToggleReserveLeave();
    virtual void ShowChatCount(int count);
    virtual void RefreshChatCount();
    virtual void OpenOneToOneChat();
    virtual void PulseChatNotice();
    virtual void ShowChatNoticeTooltip();
    // The server refused an exchange: the table leaves its card choice.
    virtual void LeaveChoice() { SetChoiceMode(false); }

    void ShowGameResult();
    void AskQuestion(int text, int message, bool okButton, bool cancelButton);
    void CloseQuestion();
    CUIControlTextBox* GetTextBox(int index);
    CUIControlImage* GetImage(int index);
    static void SetControlState(CUIControlBase* control, bool on, int mode);
    static void MoveCard(CardMotion& record, float dt, float duration);
    CUIChildDlg* GetQuestion() const { return question.get(); }
    CUICardGameRoomChat* GetRoomChat() const { return roomChat.get(); }
    // A table sprite or card face through window 331's images; false when nothing was drawn.
    bool DrawSprite(int x, int y, int key) const;
    bool DrawCardFace(int x, int y, int code) const;
    // The random number behind the voices and the pot scatter; tests may script it.
    virtual int Random();

    // Fields, in the order the table keeps them.
    CUICardGame* game;
    CCardGameRule* rule;
    CUIControlTextBox* titleText = nullptr;
    CUIControlBase* hiddenButton = nullptr;
    CUIControlBase* potBox = nullptr;
    CUIControlBase* controls[CardTableLayout::kRoles] = {};
    int actionSeat = -1;
    int actionKind = 0;
    uint8_t reserveLeave = 0;
    uint8_t autoBet = 0;
    float startBlinkPhase = 0.0f;
    uint8_t turnFlag[kSeats] = {};
    uint8_t thinkingFlag[kSeats] = {};
    std::unique_ptr<CUICardGameRoomChat> roomChat;
    std::unique_ptr<CUICardGameWinLose> resultReporter;
    float lastDelta = 0.0f;
    int betEnabled[kBetActions] = {};
    uint8_t startSignOn = 0;
    float startSignTime = 0.0f;
    int choiceMode = 0;
    int thinkingSeat = -1;
    int folded[kSeats] = {};
    int gameInProgress = 0;
    int pileLevel[kPiles] = {};
    int potScatter = 0;
    int seatResult[kSeats] = {};
    uint8_t resultAnimOn = 0;
    std::unique_ptr<CUIChildDlg> question;
    int questionPurpose = 0;
    int exchangeMark[kSeats] = {-1, -1, -1, -1, -1};
    float resultAnimTime = 0.0f;
    int resultFrame = 0;
    uint8_t resultAnimDone = 0;
    float turnBlinkTime = 0.0f;
    uint8_t chatNoticeOn = 0;
    // What the rules last asked to be shown of the banish buttons.
    bool banishButtons = false;
    // The bet buttons' caption colours as their layout gives them (normal, hover, pressed), taken at the
    // first refresh: an unlit button's caption is drawn dark instead.
    uint32_t betCaptionColours[kBetActions][3] = {};
    bool betCaptionsKnown = false;

    // Shared by the three tables.
    static int s_turnBlinkPhase;
    static int s_timerColourPhase;
    static int s_pulseAlpha;
    static int s_pulseDirection;
    static int s_warningChannel;

protected:
    // Loads the layout of the family (by content switch 178) and fetches the base roles; false and
    // unopenable when the control count is not the family's.
    bool BuildFromLayout(const CardTableLayout& layout);
    // The layout control number of a click, or -1.
    int ClickedControl();
    const CardTableLayout* m_layout = nullptr;
};

// The card machinery the three tables share: N cards a seat, dealt from the deck one after
// another, raised when chosen, flying again when exchanged.
class CUICardTablePlay : public CUICardGamePlay {
public:
    static constexpr float kFlightUnitsPerMs = 0.0025f;
    static constexpr float kFlight = 0.5f;
    static constexpr const char* kDealVoice = "MiniCardGame\\b_card_dill.wav";

    CUICardTablePlay(CUICardGame* game, CCardGameRule* rule, const CardTableLayout& layout);
    ~CUICardTablePlay() override;

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Update(float seconds) override;
    void Show() override;
    void Deactivate() override;
    void CenterOnScreen() override;
    void CreateRoomChat() override;
    void AnimateCards() override;
    void LeaveChoice() override;

    void ResetCardPositions();
    void StartDeal();
    void AdvanceCardAnimation();
    void SetAllCardsChosen(int value);
    virtual void ToggleCardChoice(int card);
    virtual void OpenCardChoice(int stage);
    void AnimateExchange(int flags, const CardPlayerKey& player);
    virtual void ShowExchange(int flags, const CardPlayerKey& player);
    void ShowExchangeHint(int n);
    int CardCount() const { return m_layout ? m_layout->cardCount : 0; }

    // What the rules hand over: a seat event (an exchange of the player) handled on the next
    // update, a new deal, the exchange stage, the choice turn and the end of a game.
    void TakeSeatEvent(int value, uint32_t entityId, uint32_t gameNumber);
    void ResetDealLayout();
    void ClearChoiceAndExchange();

    CardMotion cards[4][kSeats];
    int seatOrderPosition[kSeats] = {-1, -1, -1, -1, -1};
    uint32_t lastTick = 0, prevTick = 0, tickDelta = 0;
    uint8_t choiceOpen = 0, anyChosen = 0;
    uint8_t chosen[4] = {};
    uint8_t exchangeFlags = 0;
    float stepTime = 0.0f;
    uint8_t chosenBits = 0;
    CardPlayerKey exchangePlayer;
    uint8_t allAtOnce = 0;
    int exchangeCount[kSeats] = {};
    int stageCount = 0;
    uint8_t stageLabelOn = 0;
    // Set by the rules.
    int seatEvent = 0;
    CardPlayerKey seatEventKey;
    uint8_t pendingEvent = 0;
    uint8_t choiceAllowed = 0;
    int selectedMark = 255;
    int exchangeCounter = 0;

protected:
    // The layout control of a click to its action; false when the control has none.
    virtual bool Click(int control);
    void ActivateTable(int gameKind);
    CardPlayerKey LocalPlayer() const;
    CUIControlBase* Slot(int position, int card) const;
    CUIControlBase* ChoiceButton(int card) const;
    void Corner(const CUIControlBase* control, int& x, int& y) const;
    void CardTarget(int card, bool raised);
};

// The two-card game's table (page 8).
class CUISutdaPlay : public CUICardTablePlay {
public:
    static constexpr int kHandButtons = 22, kFirstHandButton = 41;
    CUISutdaPlay(CUICardGame* game, CCardGameRule* rule);
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Update(float seconds) override;
    void Activate() override;
    void ShowOwnHand() override;
    void ConfirmCardChoice(bool confirm) override;
    void ToggleCardChoice(int card) override;
    void OpenCardChoice(int stage) override;
    void ShowExchange(int flags, const CardPlayerKey& player) override;
    void ShowAutoBetButton(bool on);
    void ClearHandButtons();
    void ShowHandButton(int code);
    static int HandButtonOf(int code);
    // The rule's sub-mode notice opens the card choice.
    void ShowSubMode(int value);
    void ClearChoiceState();
    void SetResultState() { resultState = true; }

    uint8_t chosenCard = 0;
    CUIControlBase* handButtons[kHandButtons] = {};
    int handHighlight = -1;
    bool resultState = false;

protected:
    bool Click(int control) override;
};

// The four-card table (page 9); the three-card table is the same with three cards a seat.
class CUIBadugiPokerPlay : public CUICardTablePlay {
public:
    CUIBadugiPokerPlay(CUICardGame* game, CCardGameRule* rule);
    void Activate() override;
    void ShowOwnHand() override;
    void ConfirmCardChoice(bool confirm) override;
    // The exchange stage the rule announced: its label, hint and the choice of the next own turn.
    void ShowSubMode(int subMode);
    int shownSubMode = 0;

protected:
    CUIBadugiPokerPlay(CUICardGame* game, CCardGameRule* rule, const CardTableLayout& layout, int gameKind);
    int m_gameKind;
};

class CUI20BadugiPokerPlay : public CUIBadugiPokerPlay {
public:
    CUI20BadugiPokerPlay(CUICardGame* game, CCardGameRule* rule);
};
