#pragma once
// The short centre-screen flip-books that announce an item operation's outcome: 14 success frames or
// 22 failure frames, taken from the frames window's layout ("UIEffect.ui"). Each effect lives from
// AddEffect until its elapsed time passes its duration. The main interface steps and draws the
// manager; item windows reach it through its instance.
#include "Interface/UIBase.h"
#include "app/base/Singleton.h"

#include <memory>
#include <vector>

struct CUIEffect {
    virtual ~CUIEffect() = default;
    int kind = 0;
    float elapsed = 0.0f;
    float duration = 0.5f;
};

// The frames: controls 0-13 success, 14-35 failure. With another count nothing is placed and the
// window cannot be opened; it has no drawing of its own.
class CUIEffect1 : public CUIBase {
public:
    static constexpr int kSuccessFrames = 14;
    static constexpr int kFailureFrames = 22;
    static constexpr int kFrameControls = kSuccessFrames + kFailureFrames;
    static constexpr const char* kLayoutFile = "\\bitmaps\\interface4\\UI\\UIEffect.ui";
    CUIEffect1();
};

class CUIEffectMgr : public CUIBase, public Singleton<CUIEffectMgr> {
public:
    enum Kind : int { kSuccess = 0, kFailure = 1 };
    using Effect = CUIEffect;

    CUIEffectMgr() : CUIBase(kInnerWindowId) {}
    ~CUIEffectMgr() override = default;

    Effect& AddEffect(int kind);
    // Every listed effect takes this duration.
    void SetEffectTime(float seconds);
    // An effect past its duration is retired before it ages further.
    void Update(float seconds) override;
    // The current frame of every effect, centred on the screen.
    void Show() override;

    // The frame control an effect shows now; -1 for a kind without frames.
    static int FrameIndex(const Effect& effect);
    const std::vector<std::unique_ptr<Effect>>& Effects() const { return m_effects; }
    CUIEffect1& Frames() { return m_frames; }

private:
    std::vector<std::unique_ptr<Effect>> m_effects;
    CUIEffect1 m_frames;
};

// Places an image control centred on the game screen (the option file's screen size).
void CentreOnScreen(CUIControlBase& control);
