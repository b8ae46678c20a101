#pragma once
// Window 405: up to 14 announcements the server lists (0x1834), each repeated every so many minutes,
// scrolled right to left along the bottom of the screen one at a time. It counts and scrolls only
// while open; the window manager opens it when content switch 217 is on.
#include "Interface/UIBase.h"
#include "Network/NoticeMessages.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class CUIMgr;

class CRollingBanner : public CUIBase, public screens::ModelListener {
public:
    static constexpr int kWindowId = screens::kRollingBannerWindow;
    static constexpr int kSlots = 14;
    static constexpr int kNoticeSize = kRollingBannerNoticeSize;
    static constexpr int kEntrySize = 203, kTextSize = 201;
    static constexpr int kFont = 4, kColourIndex = 44;
    static constexpr int kScrollStep = 2;
    // Developer setting: a list's first count-down lasts at most this many seconds (a test starts
    // where the text comes in); the slots' periods and every later count-down stay as the list says.
    static constexpr const char* kFirstCountDownVariable = "DeveloperBannerCountDown";

    struct Slot {
        int period = 0;     // seconds
        int countdown = 0;  // seconds
        bool enabled = false;
        std::string message;
    };

    explicit CRollingBanner(CUIMgr* manager);
    CUIMgr* GetManager() const { return m_manager; }
    // The developer overlay of the banner's information (the local chat command).
    bool IsInfoShown() const { return m_showInfo; }
    void SetInfoShown(bool on) { m_showInfo = on; }

    // The 0x1834 notice, kNoticeSize bytes: the slots are set anew; what scrolls now goes on.
    void SetBanners(const uint8_t* notice, size_t size);
    // The banner list the model kept for the window.
    void OnModelChanged(int change) override;

    void Update(float seconds) override;
    void Show() override;
    void Activate() override { m_active = true; }
    void SetPosition(int x, int y) override { MoveAndPlace(x, y); }

    const Slot& GetSlot(int i) const { return m_slots[i < 0 || i >= kSlots ? 0 : i]; }
    const std::vector<std::pair<int, std::string>>& Queue() const { return m_queue; }
    int GetCurrentSlot() const { return m_current; }
    const std::string& GetCurrentText() const { return m_text; }

private:
    void DrawOverlay();

    CUIMgr* m_manager;
    Slot m_slots[kSlots];
    std::vector<std::pair<int, std::string>> m_queue;
    float m_tick = 0.0f;
    int m_current = -1;
    std::string m_text;
    bool m_showInfo = false;
};
