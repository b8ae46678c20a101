#pragma once
// Window 257, the image challenge against automatic play: the server sends a picture (0x142B) whose
// content the player types back (0x1420). Two forms share the id: CUIAutoSystem ("Auto_2.ui",
// switch 57) and CUIAutoSystem2 ("Auto_2_New.ui", switch 138).
#include "Interface/UIBase.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"

#include <cstddef>
#include <cstdint>
#include <memory>

class CUIMgr;
class CUIControlEditBox;
class NuvorTexture2;

// What both forms share: the picture, the challenge, the tint it is drawn in, the answer.
class CUIAutoChallengeBase : public CUIBase, public screens::ModelListener {
public:
    static constexpr int kWindowId = screens::kAutoSystemWindow;
    // What the model kept for this window, read when it is told.
    void OnModelChanged(int change) override;
    static constexpr size_t kNoticeSize = 8012;
    static constexpr size_t kMaxAnswer = 159;
    // Bounds of what a notice may ask of the client; beyond them there is no picture.
    static constexpr uint32_t kMaxBlock = 8000;
    static constexpr uint32_t kMaxUnpacked = 1u << 20;
    static constexpr uint32_t kMaxSide = 1024;

    CUIAutoChallengeBase(CUIMgr* manager, const char* layout);
    ~CUIAutoChallengeBase() override;
    CUIMgr* GetManager() const { return m_manager; }

    // A new challenge: timers and id reset, the picture made anew from the notice's packed block.
    // False (no picture) when the block or the image in it cannot be used.
    bool SetChallenge(const uint8_t* notice, size_t size);
    virtual void ShowVerdict(int result, uint32_t value, uint32_t characterId) = 0;

    NuvorTexture2* GetTexture() const { return m_texture.get(); }
    uint32_t GetChallengeId() const { return m_challengeId; }
    float GetElapsed() const { return m_elapsed; }
    int GetSecondsLeft() const { return m_secondsLeft; }
    // The tint as ARGB.
    uint32_t GetTint() const { return uint32_t(m_alpha) << 24 | uint32_t(m_red) << 16 | uint32_t(m_green) << 8 | m_blue; }
    // The count notice's number (0x1443).
    int16_t count = 0;

protected:
    // The newer form with switch 182 dumps an image it cannot read.
    virtual bool ReportsBadImages() const { return false; }
    CUIControlEditBox* EditBox(int index) const;
    // The typed answer: empty does nothing; too long is refused (text 1900006); else 0x1420 is sent
    // and the box emptied. True when it was sent.
    bool SubmitAnswer(int editIndex);
    // The picture at the control's place in the tint; whole draws all of it, else the band the
    // server's pictures use.
    bool DrawChallenge(int controlIndex, bool whole);
    void Toggle();
    void PostText(int number, short type);
    // The text of verdict 6: with switch 87 the texts 5000072 and 5000073 joined, else 1900076.
    void PostRefusedText();

    CUIMgr* m_manager;
    std::unique_ptr<NuvorTexture2> m_texture;
    float m_elapsed = 0.0f;
    int m_secondsLeft = 120;
    uint32_t m_challengeId = 0;
    uint8_t m_alpha = 250, m_red = 100, m_green = 100, m_blue = 250;
    int m_dragX = 0, m_dragY = 0;
    bool m_ready = false;

private:
    void ReportBadImage(const uint8_t* notice, const uint8_t* image, uint32_t imageSize);
};

// The older form: 0 title bar, 2 the rules list, 3 send, 4 the answer, 5 the countdown, 6 the picture.
class CUIAutoSystem : public CUIAutoChallengeBase {
public:
    enum Control { kTitle = 0, kRules = 2, kSend = 3, kEdit = 4, kCountdown = 5, kPicture = 6 };
    explicit CUIAutoSystem(CUIMgr* manager);
    void Activate() override;
    void Update(float seconds) override;
    void Show() override;
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void ShowVerdict(int result, uint32_t value, uint32_t characterId) override;
};
