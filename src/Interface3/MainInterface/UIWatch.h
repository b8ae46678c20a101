#pragma once
// Window 345, laid out by "watch.ui" (0 the drag bar, 1 the time): the server's date and time as a
// line of text. Other windows read the time it shows to count down their end times. Created only
// while content switch 171 is on.
#include "Interface/UIBase.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"

#include <cstdint>
#include <string>

class CUIMgr;

class CUIWatch : public CUIBase, public screens::ModelListener {
public:
    static constexpr int kWindowId = screens::kWatchWindow;
    // What the model kept for this window, read when it is told.
    void OnModelChanged(int change) override;
    static constexpr int kContentSwitch = 171;
    static constexpr size_t kTextBytes = 128;
    explicit CUIWatch(CUIMgr* manager);
    CUIMgr* GetManager() const { return m_manager; }

    // Takes the game clock (the game timer's clock value) and writes it into the text box.
    void UpdateClock();
    int64_t GetShownTime() const { return m_shownTime; }
    const std::string& GetText() const { return m_text; }

    bool OnLButtonDown() override { return PressAndStartDrag(m_dragX, m_dragY); }
    bool OnLButtonUp() override { return ReleasedControlIndex() >= 0; }
    bool OnMouseMove() override { return DragByTitleButton(m_dragX, m_dragY); }
    void Show() override { ShowImagesAndControls(); }
    void Activate() override {}
    void Deactivate() override {}

private:
    CUIMgr* m_manager;
    int m_dragX = 0, m_dragY = 0;
    int64_t m_shownTime = 0;
    std::string m_text;
};
