#pragma once
// Window 346, laid out by "08_Made_2.ui": the production gauge. The server decided every step in
// advance; the gauge plays them back three seconds a step, raises the action prompt (window 347)
// for the server's action events and, at its end, opens the result window (348).
#include "Interface/UIBase.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"
#include "Network/CraftMessages.h"
#include "Network/CraftRequests.h"

#include <array>
#include <cstdint>
#include <string>

class CUIMgr;
class NuvorItem;

class CUIProductionGage : public CUIBase, public screens::ModelListener {
public:
    static constexpr int kWindowId = screens::kProductionGageWindow;
    // What the model kept for this window, read when it is told.
    void OnModelChanged(int change) override;
    static constexpr int kControls = 28;
    static constexpr int kMaxSteps = 100;
    static constexpr int kMaxEntries = kActionResultEntries;
    static constexpr uint32_t kStepMs = 3000, kPromptAfterMs = 2000, kPromptEndMs = 5000, kMarkMs = 8500;
    enum Control : int {
        kTitleBar = 0, kFirstAction = 2, kSeconds = 7, kMaxPoints = 8, kSuccessSegment = 9, kBar = 10,
        kFailureSegment = 11, kFlash = 12, kStepDelta = 13, kFirstMark = 14, kFirstCount = 18, kAlarm = 22,
        kSuccessMark = 23, kFailureMark = 24, kLevel = 25, kLevelPoints = 26, kLimit = 27,
    };
    struct ActionSlot {
        bool filled = false;
        int32_t actionKey = 0;
        int32_t itemType = 0;
    };
    // Alpha that rises and falls by step once per drawn frame.
    struct Blink {
        bool rising = true;
        int alpha = 0;
        int step = 0;
        int Advance();
    };

    explicit CUIProductionGage(CUIMgr* manager);
    CUIMgr* GetManager() const { return m_manager; }

    void LoadRecipe(int32_t id);
    // The answer to 0x230A: byte 1 the step count (at most 100), step i's result at byte 2 + i.
    void SetStepResults(const uint8_t* body, size_t size);
    void StartAction(int action, int step);
    void ShowActionResult(int value);
    void SetActionPenalty(int value);
    void ApplyPenalty();
    void CheckTimeouts();
    void ReportGradeMismatch();
    void PlaceGradeMarks();
    // The item stacks action slot j spends (its 0x230D request); false (the missing-item line posted)
    // when the items are not there or would need more than 10 stacks.
    bool ActionItems(int slot, std::vector<CraftActionItem>& items) const;
    // The gauge's zone of a value: 1..4 (t1, t2 and the maximum as bounds); 0 without a recipe.
    int GradeOf(int value) const;
    // Values the bar shows for a moment (now): the shown value S, the bar width B and the segment
    // width L of a bar W pixels wide; plays the running step and may finish the gauge.
    struct BarState {
        int shown = 0, bar = 0, segment = 0, segmentX = 0, segmentImage = -1, deltaKind = 0, deltaValue = 0;
    };
    BarState AdvanceBar(uint32_t now, int barWidth);

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Update(float seconds) override;
    void Show() override;
    void Activate() override;
    void Deactivate() override;
    void SetPosition(int x, int y) override;
    void OnResolutionChanged() override { RescaleAndMove(); }
    void ResetPosition() override;

    int dragX = 0, dragY = 0;
    int32_t stepGain = 0;
    int32_t maxPoint = 0;
    uint32_t stepStart = 0;
    std::array<int32_t, kMaxSteps> stepResults{};
    uint32_t actionStart = 0;
    int32_t actionKey = 0;
    std::array<ActionSlot, 4> actionSlots{};
    int32_t stepCount = 0;
    std::array<int32_t, kMaxSteps> cumulativeValue{};
    int32_t deduction = 0;
    int32_t penalty = 0;
    int32_t flash = 0;
    int32_t alarmStep = -1;
    int32_t alarmBase = 0;
    bool penaltyApplied = false;
    int32_t resultMark = 0;
    int32_t recipeId = 0;
    uint32_t resultMarkTime = 0;
    int32_t hoveredItemType = 0;
    bool finished = false;
    int32_t actionConsumption = 0;
    int alarmSound = -1;
    int hoverIndex = -1;
    int productSound = -1;
    bool actionRequested = false;
    int32_t finalValue = 0;
    int32_t reportLimit = 0, reportEquipBonus = 0, reportLevelPoint = 0, alarmCount = 0;
    int32_t lowRate = 0, midRate = 0;

private:
    bool HasRecipe() const;
    void UpdateActionPrompt(uint32_t now);
    void PlacePrompt();
    void ShowStepDelta(int kind, int value);
    void DrawGradeMarks(int value);
    void BlinkImage(int control, Blink& blink);

    CUIMgr* m_manager;
};

// Window 347, laid out by "08_Made_3.ui": the action prompt above the gauge with its 3-second
// countdown.
class CUIProductionAction : public CUIBase {
public:
    static constexpr int kWindowId = 347;
    static constexpr int kControls = 4;
    explicit CUIProductionAction(CUIMgr* manager);
    CUIMgr* GetManager() const { return m_manager; }

    void SetAction(uint32_t itemType, const std::string& text);
    bool OnLButtonDown() override { return AnyControlLButtonDown(); }
    bool OnLButtonUp() override { return ReleasedControlIndex() >= 0; }
    bool OnMouseMove() override;
    void Show() override;
    void Activate() override;
    void Deactivate() override;
    void SetPosition(int x, int y) override { MoveAndPlace(x, y); }

    uint32_t iconType = 0;
    uint32_t startTime = 0;
    int actionSound = -1;

private:
    CUIMgr* m_manager;
};
