#pragma once
// Window 342, laid out by "08_UIEffect.ui": the theft skill's reel of four pictures that stops on
// the number of items stolen, then applies the thief's gains; it also applies a victim's loss at
// once. Controls: 0 behind the reel, 1 in front of it, 2..5 pictures 1..4.
#include "Interface/UIBase.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"

#include <cstdint>

class CUIMgr;
class NetEntityClass2;

class CUIRobber : public CUIBase, public screens::ModelListener {
public:
    static constexpr int kWindowId = screens::kRobberWindow;
    // What the model kept for this window, read when it is told.
    void OnModelChanged(int change) override;
    static constexpr int kLayoutControls = 6;
    static constexpr int32_t kStealResultSize = 196;
    static constexpr int32_t kRobbedResultSize = 379;
    enum RunState : int16_t { kSpinning = 0, kStopping = 1, kStopped = 2 };

    explicit CUIRobber(CUIMgr* manager);
    CUIMgr* GetManager() const { return m_manager; }

    void Update(float seconds) override;
    void Show() override;
    void Activate() override;
    void Deactivate() override;
    void SetPosition(int x, int y) override;

    void Reset();
    void StartReel(int count);
    void DrawReel();
    void Finish(bool success);
    void ApplyResults();
    void OnStealResult(const uint8_t* body);
    void OnRobbedResult(const uint8_t* body);
    // The theft pose of an entity (0x120016) or its standing state (0x60006).

    float offset = 0.0f;
    float speed = 30.0f;
    int16_t stage = 1;
    int16_t runState = kSpinning;
    int16_t shownPicture = 0;
    int16_t targetPicture = 0;
    uint8_t hasStealResult = 0;
    uint8_t hasRobbedResult = 0;
    uint8_t stealResult[kStealResultSize] = {};
    uint8_t robbedResult[kRobbedResultSize] = {};

private:
    CUIMgr* m_manager;
    // A stored result is applied once, however often ApplyResults runs before the reset.
    bool m_stealApplied = false;
    bool m_robbedApplied = false;
    bool m_finished = false;
};
