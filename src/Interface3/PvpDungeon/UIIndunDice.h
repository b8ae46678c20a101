#pragma once
// Window 424, laid out by "edungeon_roulette_n.ui": the dungeon dice of three reels under a sweeping
// light. The server decides every outcome; the window only animates the notices it is given.
#include "Interface/UIBase.h"
#include "rules/IndunImageOverlay.h"
#include "Interface3/PvpDungeon/IndunWindowKit.h"
#include "rules/IndunElement.h"
#include "utility/ScreenPort.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

class NuvorItem;

class CUIMgr;
namespace gfx {
class Texture;
}

// A record whose symbol is outside 0..3 or whose count is below its extra shows symbol 0, count 0.
DiceReelRecord SaneDiceSymbolRecord(const DiceReelRecord& record);

// A control drawn in a fading or pulsing alpha instead of normally.
struct BlinkState {
    bool active = false, rising = true, hold = true;
    int32_t alpha = 0, step = 15;
    void Reset(int32_t resetStep) { *this = BlinkState{false, true, true, 0, resetStep}; }
    // The alpha's step of one draw.
    void Advance();
};
// Draws the image control through its blink state (a step of its alpha per draw).
void DrawBlinkingControl(const CUIBase& window, int control, BlinkState& blink);

class CIndunDiceReel {
public:
    enum State { kIdle = 0, kSpinning = 1, kStopping = 2, kBouncing = 3, kStopped = 4 };
    struct Cell {
        bool visible = false;
        int32_t symbol = 0;
        gfx::Texture* texture = nullptr;
        int32_t x = 0, y = 0;
    };
    static const char* const kIconFiles[4];

    explicit CIndunDiceReel(CUIControlBase* control) : m_control(control) {}
    void Reset();
    void Update();
    void Draw() const;
    void Start() { m_state = kSpinning; }
    void StopAt(int symbol) {
        m_state = kStopping;
        m_stopSymbol = symbol;
    }
    int GetState() const { return m_state; }
    int GetMiddle() const { return m_middle; }
    int GetAmplitude() const { return m_amplitude; }
    const Cell& GetCell(int i) const { return m_cells[size_t(i & 3)]; }
    CUIControlBase* GetControl() const { return m_control; }

private:
    void Scroll();
    void Bounce();
    void MoveCells(int dx);

    CUIControlBase* m_control;
    std::array<Cell, 4> m_cells{};
    int m_state = kIdle, m_middle = 3, m_leaving = 3, m_entering = 0, m_stopSymbol = 0, m_amplitude = 0;
};

struct DiceReelState {
    int32_t symbol = -1, target = 0, pending = 0, displayed = 0;
    int32_t amounts[5] = {};
};

class CUIIndunDice : public CUIBase, public screens::ModelListener {
public:
    static constexpr int kWindowId = 424;
    static constexpr int kControlCount = 85;
    enum State { kIdle = 0, kRolling = 1, kStopping = 2, kFinished = 3 };
    enum Control {
        kBeam = 1, kGo = 6, kGiveUp = 7, kRewardItem = 11, kFloatStart = 12, kHighlight = 15, kAmountText = 30,
        kNameText = 45, kReelAmount = 73, kReelImage = 76, kHidden = 79, kFloatImage = 80, kWinFlash = 81,
        kBonusFlash = 82, kEqualFlash = 83, kSevensFlash = 84,
    };
    static constexpr uint8_t kGoAction = 2, kGiveUpAction = 3;
    static constexpr int kBeamMax = 520, kBeamStep = 6;

    explicit CUIIndunDice(CUIMgr* manager);
    ~CUIIndunDice() override;
    CUIMgr* GetManager() const { return m_manager; }

    void SetResult(const std::array<DiceReelRecord, 3>& records);
    void StartRoll();
    void SetStopping() { m_state = kStopping; }
    // The dice notices (indunelement::Change): their records on the dungeon's board.
    void OnModelChanged(int change) override;
    void Reset();
    void FillLabels();

    void Activate() override;
    void Deactivate() override;
    void Update(float seconds) override;
    void Show() override;
    bool OnLButtonDown() override { return m_drag.Press(*this); }
    bool OnMouseMove() override { return m_drag.Move(*this, false); }
    bool OnLButtonUp() override;
    void SetPosition(int x, int y) override { MoveAndPlace(x, y); }
    void ResetPosition() override { ResetToLayout(); }

    int GetState() const { return m_state; }
    int GetBeamWidth() const { return m_beamWidth; }
    int GetStopBeamWidth() const { return m_stopBeamWidth; }
    const DiceReelState& GetReel(int i) const { return m_reels[size_t(i)]; }
    const CIndunDiceReel* GetReelObject(int i) const { return m_reelObjects[size_t(i)].get(); }
    const BlinkState& GetBlink(int control) const { return m_blink[size_t(control)]; }
    const IndunImageOverlay& GetFloats() const { return m_floats; }
    bool IsFinalBonus() const { return m_finalBonus; }
    // The dungeon's reward item shown on control 11; null until the labels are filled.
    NuvorItem* GetRewardItem() const { return m_rewardItem.get(); }

private:
    bool UpdateHighlight(int reel);
    void MoveOneUnit(int reel);
    void SpawnFloat(int reel);
    void StartPulse(int reel);
    void JoinPulse(BlinkState& blink);
    void BeamStep();
    void Evaluate();
    void Flash(int a, int b);
    int PositionOf(int reel, int amount) const;

    CUIMgr* m_manager;
    IndunDrag m_drag;
    bool m_ready = false;
    float m_openTime = 0.0f;
    int m_state = kIdle;
    std::array<std::unique_ptr<CIndunDiceReel>, 3> m_reelObjects;
    std::array<DiceReelState, 3> m_reels{};
    std::array<BlinkState, kControlCount> m_blink{};
    IndunImageOverlay m_floats;
    int m_beamWidth = 0, m_stopBeamWidth = 0;
    BlinkState* m_pulseLeader = nullptr;
    bool m_stopPending[3] = {}, m_pendingBonus[3] = {};
    bool m_labelsFilled = false, m_finalBonus = false;
    std::unique_ptr<NuvorItem> m_rewardItem;
};
