/*
 * Declares a window that receives its data as one raw byte record and hears of model changes as a
 * listener. It holds its own drag state, image overlay and digit textures, sharing none of them
 * with the window it is placed under.
 */
#pragma once
// Window 432, laid out by "edungeon_roulette_rank1.ui": the player's own party result, attached below
// window 431.
#include "Interface/UIBase.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"
#include "rules/IndunImageOverlay.h"
#include "Interface3/PvpDungeon/IndunWindowKit.h"

#include <cstdint>
#include <vector>

class CUIMgr;

class CUIIndunRankSub : public CUIBase, public screens::ModelListener {
public:
    static constexpr int kWindowId = screens::kIndunRankSubWindow;
    // What the model kept for this window, read when it is told.
    void OnModelChanged(int change) override;
    static constexpr int kControls = 25;
    // Control numbers run from 0 to kControls - 1, so kSeconds at 24 is the last. Gaps leave room
    // for runs: kFirstDigit at 11 has ten numbers, 11 to 20, before kWonImage.
    enum Control {
        kClose = 1, kValue1 = 2, kValue2 = 3, kLeaderName = 4, kRemaining = 10, kFirstDigit = 11,
        kWonImage = 21, kOtherImage = 22, kMinutes = 23, kSeconds = 24
    };

    explicit CUIIndunRankSub(CUIMgr* manager);
    CUIMgr* GetManager() const { return m_manager; }

    void FillOwnResult(const std::vector<uint8_t>& record);
    void PlaceBelowRank();
    // Refers to the window's own member, so the reference must not outlive the window.
    const IndunImageOverlay& GetFloats() const { return m_floats; }

    void Activate() override;
    void Deactivate() override;
    void Update(float seconds) override;
    void Show() override;
    void SetRect(int x, int y, int width, int height) override;
    bool OnLButtonDown() override;
    bool OnMouseMove() override;
    bool OnLButtonUp() override;

private:
    CUIMgr* m_manager;
    IndunDrag m_drag;
    float m_seconds = 0.0f;
    IndunImageOverlay m_floats;
    IndunDigitTextures m_digits;
};
