#pragma once
// Window 587, laid out by "StatusExchange.ui": an NPC rolls new bonus values for the six base stats
// for experience and money (a first roll), a dice item (further rolls), or a material item that
// fixes one row's value. Requests and answers are 0x1850.
#include "Interface3/NpcService/NpcServiceWindow.h"
#include "Interface/UIBase.h"
#include "utility/ScreenIds.h"
#include "Network/NpcServiceProtocols.h"
#include "utility/ScreenPort.h"

#include <cstdint>
#include <memory>

class CUIMgr;
class CMoneyExplain;
class NuvorItem;
class NuvorItemSlotManager;

class CUIStatusExchange : public CUIBase, public NpcServiceWindow, public screens::ModelListener {
public:
    static constexpr int kWindowId = screens::kStatusExchangeWindow;
    // What the model kept for this window, read when it is told.
    void OnModelChanged(int change) override;
    static constexpr int kRequestSize = 18, kAnswerSize = kStatusExchangeAnswerSize, kControlCount = 74, kRows = 6;
    static constexpr int kMaterialKind = 254, kFixAttr = 177, kBarStep = 10, kPixelsPerPoint = 19;
    static constexpr uint32_t kDiceType = 0x002C0A14;
    static constexpr int kNoMaterialCode = 120;
    enum Control { kTitle = 0, kFirstSlot = 8, kFirstCover = 20, kFirstBar = 26, kFirstStat = 32,
                   kStatFirst = 38, kMoneyCost = 50, kMoney = 51, kExpCost = 52, kExp = 53, kStart = 54,
                   kClose = 55, kCannotStart = 56, kStatLast = 56, kRollFirst = 57, kDiceCost = 63,
                   kDiceCount = 64, kMode2 = 65, kRollAgain = 66, kNoDice = 67, kRollLast = 67, kFirstBonus = 68 };
    enum BoxKind { kStartBox = 88, kRollBox = 89, kMode2Box = 90 };

    // One stat row: its controls, the stat it shows (index into the six base values), its code in
    // the request and the answer byte that holds its roll.
    struct Row {
        int slot, cover, bar, statText, statIndex, code, resultByte, bonusText;
    };
    static const Row kRowTable[kRows];

    // The exchange values of the "Group1" row 1.
    struct Values {
        int64_t spendExp = 0, priceCrone = 0;
        int32_t diceValue = 0, limitStatus = 0;
    };

    explicit CUIStatusExchange(CUIMgr* manager);
    ~CUIStatusExchange() override;
    CUIMgr* GetManager() const { return m_manager; }

    void SetNumberText(int control, int value);
    void ShowGroup(int first, int last, bool on);
    void ReleaseMaterial();
    void SetPage(int kind);
    bool SendRequest();
    void Refresh();
    // 0x1850's answer with result 0.
    void ApplyResult(const uint8_t* answer, int size);
    // 0x1850's answer with a result code (or too short).
    void OnRefused();
    void CloseConfirmBoxes();
    // The message-box dispatcher's call for kinds 88-90.
    void OnConfirmBox(int kind, bool ok);
    // The carried item dropped on row r's material slot.
    void PlaceMaterial(int row);

    bool HasValues() const { return m_hasValues; }
    const Values& GetValues() const { return m_values; }
    NuvorItem* GetMaterial() const { return m_material; }
    int GetMaterialRow() const { return m_materialRow; }
    bool IsRollPage() const { return m_rollPage; }
    bool IsBoxOpen() const { return m_boxOpen; }
    bool IsAwaitingAnswer() const { return m_awaitingAnswer; }
    bool IsAnimating() const { return m_resultAnimating || m_materialAnimating; }
    bool AreResultsShown() const { return m_resultsShown; }
    bool IsLimitReached(int row) const { return row >= 0 && row < kRows && m_limitReached[row]; }
    uint32_t GetMode() const { return m_mode; }
    int BarWidth(int row) const;

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Update(float seconds) override;
    void Show() override;
    void Activate() override;
    void Deactivate() override;
    bool CanOpen() override;

private:
    // The "Group1" row 1 of the status exchange table; false while it is missing.
    bool LoadValues();
    void ResetBars();
    void ShowResultBars();
    void HideCovers();
    void ClearBonusTexts();
    void SetText(int control, const std::string& text);
    void SetBar(int control, int width);
    // One step of a bar toward target; true once it is there.
    bool GrowBar(int control, int target);
    void OpenBox(int kind, int firstText, int secondText, bool setText);
    void ShowStatPage();
    void ShowRollPage();
    void UseUpOne(NuvorItem* item, NuvorItemSlotManager& slots);
    NuvorItemSlotManager* Slots() const;
    CUIMgr* Windows() const;

    CUIMgr* m_manager;
    int m_dragX = 0, m_dragY = 0;
    bool m_hasValues = false;
    Values m_values;
    bool m_rollPage = false, m_boxOpen = false;
    bool m_limitReached[kRows] = {};
    int m_hoveredAmount = 0;
    std::unique_ptr<CMoneyExplain> m_moneyTip;
    NuvorItem* m_hoveredItem = nullptr;
    NuvorItem* m_material = nullptr;
    // The material the request named, by id: it stays marked until the answer says what became of it.
    uint32_t m_consumedType = 0, m_consumedId = 0;
    int16_t m_materialRow = -1;
    bool m_requestPending = false, m_awaitingAnswer = false;
    uint32_t m_mode = 0;
    uint8_t m_result[kAnswerSize] = {};
    bool m_resultAnimating = false, m_materialAnimating = false, m_resultsShown = false;
    int m_animBar = kFirstBar;
};
