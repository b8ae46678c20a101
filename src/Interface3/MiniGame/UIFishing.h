#pragma once
// Window 250, laid out by "Fishing.ui" (13 controls): the bait slot, the cast and hook buttons and
// the timing gauge played after a bite (a line marker running up and down the track, a catch zone
// creeping along it, a time bar running out).
#include "Interface/UIBase.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"

#include <cstdint>

class CUIMgr;
class CFishManager;
class NuvorItem;

class CUIFishing : public CUIBase, public screens::ModelListener {
public:
    static constexpr int kWindowId = screens::kFishingWindow;
    // What the model kept for this window, read when it is told.
    void OnModelChanged(int change) override;
    static constexpr size_t kControls = 13;
    static constexpr int kBaitKind = 87;
    enum Control {
        kTitle = 0, kClose = 1, kBaitSlot = 3, kCast = 4, kHookButton = 5, kCatchA = 6, kCatchB = 7, kLineA = 8,
        kLineB = 9, kTrack = 10, kTimeBar = 11, kHelp = 12
    };

    explicit CUIFishing(CUIMgr* manager);
    CUIMgr* GetManager() const { return m_manager; }

    void Activate() override;
    void Deactivate() override;
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Update(float seconds) override;
    void Show() override;

    void SetupGauge(int a, int b, int seconds);
    void StartPlay(int seconds);
    // The hook: only while playing and not yet hooked; true when it went ahead.
    bool Hook();
    // The fishing game lets go of its bait.
    void ReleaseBait();
    void ShowMarkers(bool on);
    // Puts a bait in the game's slot (the former one let go); refused items show their text.
    void SetBait(NuvorItem* item);
    // The bait the fishing game holds (none without a player).
    static NuvorItem* Bait();
    void PressCast();
    void PressHookButton();

    uint8_t gaugeSetUp = 0, playing = 0, hooked = 0, lineUp = 1;
    int lineOffset = 0, catchOffset = 0, gaugeSeconds = 0, linePeriod = 1, lineTravel = 0;
    int catchDirection = 0, catchTravel = 0;
    float playTime = 0.0f, barTime = 0.0f, barMark = 0.0f;
    int markerHeight = 0, trackHeight = 0;
    int barX = 0, barY = 0, barWidth = 0, barHeight = 0, barOffsetX = 0, barOffsetY = 0;

private:
    bool LaidOut() const { return GetControlCount() == kControls; }
    static CFishManager* Fishing();
    static void SetCastPending();
    static constexpr const char* kBaitSound = "FishingGame\\bait.wav";
    void ResetPlay();
    void RestoreBar();
    int TrackTop() const;
    void MoveMarker(int first, int dy);
    void PlaceMarker(int first, int top);
    void StepLine();
    void StepCatch();
    void StepBar(float seconds);

    CUIMgr* m_manager;
    int m_dragX = 0, m_dragY = 0;
};
