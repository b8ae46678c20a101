#pragma once
// The loading window: a background of images, a progress bar that fills from the left and a tip
// text chosen at random. The loading sheets draw it; it is not one of the window manager's windows.
#include "Interface/UIBase.h"

#include <atomic>
#include <cstdint>
#include <string>

class CLoadingSheet;

// Shared by every loading window. Atomic: the in-game loading thread draws its window while the
// main thread may build the next one.
extern std::atomic<int32_t> LoadingPercent;
extern std::atomic<int32_t> LoadingTarget;
extern std::atomic<int32_t> LoadingTipId;

class CUILoading : public CUIBase {
public:
    static constexpr const char* kLayoutFile = "\\bitmaps\\interface4\\UI\\loadingsheet_20141224.ui";
    static constexpr int kFirstTipText = 1910002;
    static constexpr int kLastTipText = 1919998;
    static constexpr int kMaxTipLines = 32;
    static constexpr size_t kTipLineBytes = 256;
    static constexpr uint32_t kStepMs = 120;
    static constexpr int kTipFont = 4;
    static constexpr int kTipsContent = 111;

    CUILoading(CLoadingSheet* owner, int x, int y, int width, int height, int startPercent);
    ~CUILoading() override;

    // Draws the background, the bar and the tip, and turns the elapsed time into progress.
    void Show() override;
    // Loading done: the bar jumps to the old target and runs up to 100.
    void FinishProgress();
    void PickTip();
    void WrapTip();

    CLoadingSheet* GetOwner() const { return m_owner; }
    int GetTipLineCount() const { return m_tipLineCount; }
    const std::string& GetTipLine(int index) const { return m_tipLines[index]; }
    uint32_t GetTimeBank() const { return m_timeBank; }
    // The width of the bar's drawn part for a percent and a control width.
    static int BarWidth(int percent, int controlWidth);

private:
    void Advance();
    void DrawTip();

    CLoadingSheet* m_owner;
    uint32_t m_lastTime = 0;
    uint32_t m_lastTime2 = 0;
    uint32_t m_timeBank = 0;
    std::string m_tipLines[kMaxTipLines];
    int m_tipLineCount = 0;
};
