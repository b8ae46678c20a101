#pragma once
// Window 84, laid out by "Party_Count_New.ui": the party's kill counter ("P.M.KILL x5"), flashing
// with a sound one kill before each multiple of 25, and the name of the distribution mode. The
// mini party member status places it below itself and draws it.
#include "Interface/UIBase.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"

#include <cstdint>
#include <string>

class CUIMgr;

class CUIPartyKillCount : public CUIBase, public screens::ModelListener {
public:
    static constexpr int kWindowId = screens::kPartyKillCountWindow;
    // What the model kept for this window, read when it is told.
    void OnModelChanged(int change) override;
    static constexpr size_t kControls = 2;
    static constexpr uint32_t kGreen = 0xFF00FF00u, kBlue = 0xFF0000FFu;

    CUIPartyKillCount(CUIMgr* manager, int x, int y, int width, int height);
    CUIMgr* GetManager() const { return m_manager; }

    void Show() override;
    bool OnMouseMove() override;
    // The members' status window places it under its rows: its texts move with it.
    void SetRect(int x, int y, int width, int height) override;
    // The counter text of a count: the count and the next multiple of 25 above it.
    static std::string KillText(int count);
    // Text, flash and sound of the current count: one step a frame.
    void UpdateKillText();
    void SetMode(int mode);
    // The handlers' count: the received value modulo 100.
    void SetKillCount(int value) { killCount = ((value % 100) + 100) % 100; }
    uint32_t GetColour() const { return m_colour; }

    int32_t killCount = 0;
    int16_t flashFrames = 0;
    // Not armed at construction: a counter made at 24 stays silent until the count leaves 24.
    bool soundArmed = false;
    int32_t mode = 0;

private:
    CUIMgr* m_manager;
    bool m_flashGreen = false;  // the next flash colour is green when false
    uint32_t m_colour = kGreen;
};
