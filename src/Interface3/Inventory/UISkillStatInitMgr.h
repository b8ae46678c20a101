#pragma once
// Window 234: skill or stat reset at an NPC for money. The player picks a mode on one of two pages,
// sees the price (level times the reserved factor of the level band), confirms; the request waits
// four seconds with the progress reel (window 239) before its answer is applied.
#include "Interface3/NpcService/NpcServiceWindow.h"
#include "Interface/UIBase.h"
#include "Interface/UIWindowStates.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"

#include <cstdint>
#include <memory>
#include <vector>

class CUIMgr;
class CUIGauge;
class CUIChildDlg;
class CUIEffect_SF;
class CMoneyExplain;
class CUISkillStatInitMgr;

// The shared part of the two pages; the manager forwards their input, update and drawing.
class CUISkillStatInitPage : public CUIBase {
public:
    static constexpr int kPageWindowId = 277;
    // A price the reserved table cannot give.
    static constexpr int64_t kNoPrice = -1;

    CUISkillStatInitPage(CUISkillStatInitMgr* manager, const char* layout, size_t controls, int priceBox,
                         size_t recordSize);
    ~CUISkillStatInitPage() override;

    bool OnLButtonDown() override;
    bool OnMouseMove() override;
    void Update(float seconds) override;
    void Show() override;
    void Activate() override;
    void Deactivate() override;

    // The price of the player's level; kNoPrice without the reserved factor.
    void UpdatePrice();
    static int64_t PriceFor(int level, const char* group);
    // The reserved sub-key of a level's band (null above 115, where the reset costs nothing).
    static const char* LevelBandKey(int level);
    bool CheckMoney();
    virtual void SendInitRequest() = 0;
    // The answer (error byte first) is kept until the wait has run out; it starts the reel.
    void StoreResult(const uint8_t* record, size_t size);
    virtual void ApplyResult() = 0;
    // Price, answer and gauge cleared; the first mode chosen again.
    void ClearState();

    int64_t price = 0;
    bool answered = false;
    std::vector<uint8_t> record;

protected:
    virtual const char* PriceGroup() const = 0;
    virtual bool SuccessOf(const std::vector<uint8_t>& answer) const = 0;
    virtual int ModeButton() const = 0;
    virtual bool IsModeButton(int control) const = 0;
    virtual void ResetMode() = 0;
    void ApplyOutcome(bool success, int successText, int failureText);
    void GoToPage(int page);
    void CloseManager();

    CUISkillStatInitMgr* m_manager;
    int m_dragX = 0, m_dragY = 0;
    int m_priceBox;
    size_t m_recordSize;
};

// The skill reset: controls 0 title bar, 1 close, 2 mode 0, 3 mode 1, 4 stat page, 5 OK, 6 close,
// 7 price.
class CUISkillInit : public CUISkillStatInitPage {
public:
    static constexpr const char* kLayout = "SkillStat_InitWindow1_new.ui";
    static constexpr size_t kControls = 8;
    static constexpr size_t kAnswerSize = 183;
    explicit CUISkillInit(CUISkillStatInitMgr* manager);
    bool OnLButtonUp() override;
    void SendInitRequest() override;
    void StoreSkillInitResult(const uint8_t* answer) { StoreResult(answer, kAnswerSize); }
    void ApplySkillInitResult();
    void ApplyResult() override { ApplySkillInitResult(); }
    bool mode = false;

protected:
    const char* PriceGroup() const override { return "KEY_INIT_SKILL"; }
    bool SuccessOf(const std::vector<uint8_t>& answer) const override { return answer.size() > 2 && answer[2] != 0; }
    int ModeButton() const override { return mode ? 3 : 2; }
    bool IsModeButton(int control) const override { return control == 2 || control == 3; }
    void ResetMode() override { mode = false; }
};

// The stat reset: controls 0 title bar, 1 close, 2 skill page, 3 OK, 4 close, 5-10 modes, 11 price.
class CUIStatInit : public CUISkillStatInitPage {
public:
    static constexpr const char* kLayout = "SkillStat_InitWindow2_new.ui";
    static constexpr size_t kControls = 12;
    static constexpr size_t kAnswerSize = 198;
    explicit CUIStatInit(CUISkillStatInitMgr* manager);
    bool OnLButtonUp() override;
    void SendInitRequest() override;
    void StoreStatInitResult(const uint8_t* answer) { StoreResult(answer, kAnswerSize); }
    void ApplyStatInitResult();
    void ApplyResult() override { ApplyStatInitResult(); }
    // The mode of a mode button (5-10), -1 for other controls.
    static int ModeOfButton(int control);
    int mode = 0;

protected:
    const char* PriceGroup() const override { return "KEY_INIT_STAT"; }
    bool SuccessOf(const std::vector<uint8_t>& answer) const override { return answer.size() > 5 && answer[5] != 0; }
    int ModeButton() const override;
    bool IsModeButton(int control) const override { return ModeOfButton(control) >= 0; }
    void ResetMode() override { mode = 0; }
};

class CUISkillStatInitMgr : public CUIBase, public UIRequestState, public NpcServiceWindow, public screens::ModelListener {
public:
    static constexpr int kWindowId = screens::kSkillStatInitWindow;
    // What the model kept for this window, read when it is told.
    void OnModelChanged(int change) override;
    static constexpr float kGaugeSeconds = 4.0f;
    static constexpr int kConfirmText = 2811;
    explicit CUISkillStatInitMgr(CUIMgr* manager);
    ~CUISkillStatInitMgr() override;
    CUIMgr* GetManager() const { return m_manager; }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Update(float seconds) override;
    void Show() override;
    void Activate() override;
    void Deactivate() override;
    bool HitTest() override;
    // A page whose layout has another control count cannot be shown.
    bool CanOpen() override { return m_current->IsOpenable(); }

    // The close key closes the window only while nothing waits.
    bool CanClose() const { return !m_gauge && !IsRequestPending(); }
    // 0 the skill page, 1 the stat page.
    void SelectInitPage(int page);
    void MoveSubWindows(int x, int y);
    void ShowConfirm();
    void StartGauge();
    void DropGauge();
    void DropConfirm();
    static void ShowInitError(int code);
    // The player stands within reach of the NPC that opened the window.
    bool IsRangeOk() const { return !NpcGoneOrFar(1000.0f); }

    CUISkillStatInitPage* CurrentPage() const { return m_current; }
    CUISkillInit& SkillPage() { return *m_skill; }
    CUIStatInit& StatPage() { return *m_stat; }
    CUIGauge* GetGauge() const { return m_gauge.get(); }
    CUIChildDlg* GetConfirm() const { return m_confirm.get(); }
    CUIEffect_SF* ProgressWindow() const;
    const CMoneyExplain& MoneyExplain() const { return *m_money; }
    bool priceHover = false;

private:
    CUIMgr* m_manager;
    std::unique_ptr<CUISkillInit> m_skill;
    std::unique_ptr<CUIStatInit> m_stat;
    CUISkillStatInitPage* m_current = nullptr;
    std::unique_ptr<CUIGauge> m_gauge;
    std::unique_ptr<CUIChildDlg> m_confirm;
    std::unique_ptr<CMoneyExplain> m_money;
};
