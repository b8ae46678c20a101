#pragma once
// Window 82, laid out by "Time.ui": the cooldown overlay over item and skill icons. Created once with
// the windows and never opened; its 52 image controls are the frames of a clock sweep, and the icons
// ask it to draw the frame of a (total, elapsed) pair at their position.
#include "Interface/UIBase.h"

class CUIMgr;
struct SkillSlotEntry;

class CUICoolingTimeImage : public CUIBase {
public:
    static constexpr int kWindowId = 82;
    static constexpr int kFrames = 52;
    static constexpr int kCoolingFrames = 36;
    explicit CUICoolingTimeImage(CUIMgr* manager);
    ~CUICoolingTimeImage() override = default;
    CUIMgr* GetManager() const { return m_manager; }

    // Milliseconds; nothing once total - elapsed reaches 0.
    void DrawItemCooldown(float total, float elapsed, int x, int y) { Draw(total, elapsed, x, y, m_itemSound, "cooltime.wav"); }
    void DrawSkillCooldown(float total, float elapsed, int x, int y) { Draw(total, elapsed, x, y, m_skillSound, "gentime.wav"); }
    // The sweep of a learned skill while it cools: its cooldown less its reduction, from its start time.
    void DrawSlotCooldown(const SkillSlotEntry& slot, int x, int y);
    // The overlay window of the running interface, or null.
    static CUICoolingTimeImage* Find();
    // The frame of a (total, elapsed) pair, or -1 for none; soundArmed as the kind's sound flag.
    int FrameOf(float total, float elapsed, bool& soundArmed, bool& playSound) const;

private:
    void Draw(float total, float elapsed, int x, int y, bool& soundArmed, const char* sound);

    CUIMgr* m_manager;
    float m_lastPhase = 500.0f;
    bool m_itemSound = false, m_skillSound = false;
};

// A timed progress bar ("Center_Bar_Collate.ui", id 228) its owner creates, fills with a total,
// activates, advances and shows each frame and deletes; never registered with the window manager.
class CUIGauge : public CUIBase {
public:
    static constexpr int kWindowId = 228;
    static constexpr int kLayoutControls = 3;
    explicit CUIGauge(CUIMgr* manager);
    ~CUIGauge() override = default;

    void Activate() override;
    void Deactivate() override;
    // The clock's seconds since Activate: the frames' steps follow a smoothed rate, and their sum
    // ran a bar out early after slow frames (late after fast ones).
    void Update(float seconds) override;
    void Show() override;
    void SetRect(int x, int y, int width, int height) override;
    bool OnLButtonDown() override { return false; }
    bool OnLButtonUp() override { return false; }
    bool OnMouseMove() override { return false; }
    void SetOwnerData(void* data) { m_ownerData = data; }
    void* GetOwnerData() const { return m_ownerData; }
    // Pixels of the bar for a control of that width.
    int BarWidth(int controlWidth) const;
    // Draws the remaining-time text box (the owner's timed action is under way).
    void SetShowRemainingTime(bool on) { m_showRemaining = on; }

    float total = 0.0f;
    float elapsed = 0.0f;
    uint8_t imageChoice = 0;

private:
    [[maybe_unused]] CUIMgr* m_manager;  // kept as given
    void* m_ownerData = nullptr;
    bool m_showRemaining = false;
    double m_startedAt = 0.0;  // the frame clock's seconds at Activate
};
