#pragma once
// Window 308, laid out by "Score_new.ui": at the top of the screen while the war runs and the player
// stands in a war area, the statues the own guild holds, the player's kills and the remaining war
// time. One button for each of the area's (at most three) statues shows while the own guild holds
// it and blinks for 20 seconds after an attack; a sound warns once when less than five minutes are
// left. Controls: 0 title bar, 2 own statue count, 3 kills, 4 remaining time, 5-7 statue buttons.
#include "Interface/UIBase.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"
#include "Network/AreaWarShared.h"

#include <array>
#include <cstdint>
#include <vector>

class CUIMgr;
struct StatueInfo;

class CUIAreaOccupyGuildWarScore : public CUIBase, public screens::ModelListener {
public:
    static constexpr int kWindowId = screens::kAreaWarScoreWindow;
    // The war's answers, read from the model when told.
    void OnModelChanged(int change) override;
    static constexpr size_t kControlCount = 8;
    static constexpr int kSlotCount = 3;
    static constexpr float kBlinkSeconds = 20.0f;
    enum Control { kTitle = 0, kOwnCount = 2, kKills = 3, kRemainTime = 4, kFirstStatueButton = 5 };
    static constexpr int kBlinkStep = 20, kWarnBelowSeconds = 300;

    CUIAreaOccupyGuildWarScore(CUIMgr* manager, int x, int y, int width, int height);
    CUIMgr* GetManager() const { return m_manager; }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override { return ReleasedControlIndex() >= 0; }
    bool OnMouseMove() override;
    void Update(float dt) override;
    void Show() override;
    void Activate() override;
    void SetRect(int x, int y, int width, int height) override;

    // The slot of a statue (type word and id); kSlotCount when none.
    int FindStatueSlot(uint32_t typeWord, uint32_t id) const;
    // The statues of an area's list, the first into the last used slot and so on down to slot 0;
    // more than three keep the first three.
    void FillStatueSlots(const std::vector<StatueInfo>& statues);
    // The statues of the player's war area.
    void FillStatueSlots();
    // A statue of a slot was attacked: its button blinks for 20 seconds. Slot 3 names no button.
    void StartBlink(int slot);
    // An attack notice names the statue by its id: that statue's slot blinks.
    void OnStatueAttacked(uint32_t statueId);
    // The slot of a statue id; kSlotCount when none.
    int SlotOfStatue(uint32_t statueId) const;
    // The button of a slot (control 5 + slot) shows while the own guild holds that statue.
    void ShowStatueButton(int slot, bool visible);
    bool IsStatueButtonShown(int slot) const;
    void HideStatueButtons();
    // The own count becomes the number of buttons shown.
    void CountVisibleStatueButtons();
    void ClearBlinks() { m_blink.fill(0.0f); }
    float GetBlink(int slot) const { return slot >= 0 && slot < kSlotCount ? m_blink[size_t(slot)] : 0.0f; }
    void SetOwnCount(int count);
    int GetOwnCount() const { return m_ownCount; }
    void SetKillCount(int count);
    int GetKillCount() const { return m_killCount; }
    // The remaining war time of a guild-points record, counted from now.
    void SetRemainTime(const areawar::GuildPoints& record);
    // The countdown on control 4 and the five-minute warning.
    void UpdateTimer();
    // Counts, time and blinks back to zero.
    void ResetScore();
    // Draws a statue button at the blink alpha, which moves one step each call (shared by all).
    void BlinkButton(int index);

    static int BlinkAlpha() { return s_blinkAlpha; }
    static bool WarningArmed() { return s_warningArmed; }
    // The shared values back to their start (a new program run).
    static void ResetShared();

private:
    struct Slot {
        uint32_t typeWord = 0, id = 0;
        bool used = false;
    };
    CUIMgr* m_manager;
    int m_dragX = 0, m_dragY = 0;
    int m_remainSeconds = 0;
    double m_mark = 0.0;
    int m_killCount = 0;
    int m_ownCount = 0;
    std::array<Slot, kSlotCount> m_slots{};
    std::array<float, kSlotCount> m_blink{};

    static int s_blinkAlpha;
    static bool s_blinkRising;
    static bool s_warningArmed;
};

// The score window when the window manager has one.
CUIAreaOccupyGuildWarScore* FindWarScoreWindow();
