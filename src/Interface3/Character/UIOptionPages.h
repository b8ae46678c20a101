#pragma once
// The pages of the option window (window 16): each a child window (id 277) that edits the option
// record live and keeps a snapshot of what it edits. The game page ("Option_Name_com.ui") holds the
// name displays and the screenshot format, the sound page ("Option_Odio.ui") the sound switches,
// volumes, output and system voices.
#include "Interface/UIBase.h"

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

class COptionConfig;
class CUIOptionMgr;

class COptionPage : public CUIBase {
public:
    explicit COptionPage(CUIOptionMgr* owner) : CUIBase(kInnerWindowId), m_owner(owner) {}
    CUIOptionMgr* GetOwner() const { return m_owner; }
    // The open flag alone, as the window's tabs set it (no activation, no snapshot).
    void SetOpenFlag(bool on) { m_active = on; }
    // The pages move with the window.
    void SetRect(int x, int y, int width, int height) override {
        CUIBase::SetRect(x, y, width, height);
        UpdateChildPositions();
    }

protected:
    // Cancel and close: the snapshots back, window 16 closed.
    void RevertAndClose();
    void CommitAndClose();
    // The control that takes the release clicks and gets its button step (with the option record,
    // never null; nothing without the record or the window); false when none takes it.
    bool DispatchReleasedButton();
    virtual void OnButton(int control, COptionConfig* o) = 0;
    // The buttons every page has: control 1 and the cancel button put the snapshots back and close,
    // a tab (control, page) opens its page. True when the control was one of them.
    bool TakeCommonButton(int control, int cancel, std::initializer_list<std::pair<int, int>> tabs);

    CUIOptionMgr* m_owner;
    int m_dragX = 0, m_dragY = 0;
};

class CUIGameOption : public COptionPage {
public:
    enum Control : int {
        kTitle = 0, kClose = 1, kVideoTab = 3, kSoundTab = 4, kFirstDisplayBox = 5, kLastDisplayBox = 11, kOkButton = 12,
        kCancelButton = 13, kBitmapBox = 14, kJpegBox = 15, kNameBox = 19,
    };
    static constexpr int kHiddenControls[7] = {23, 24, 25, 21, 22, 17, 18};
    static constexpr int kSnapshotSize = 13;

    explicit CUIGameOption(CUIOptionMgr* owner);

    void RefreshFromConfig();
    void Revert();

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Activate() override;
    void Show() override;

private:
    void OnButton(int control, COptionConfig* o) override;
    // The record's 13 bytes this page looks after, in snapshot order.
    void ReadRecord(bool (&values)[kSnapshotSize]) const;

    bool m_snapshot[kSnapshotSize] = {};
};

class CUISoundOption : public COptionPage {
public:
    enum Control : int {
        kTitle = 0, kClose = 1, kGameTab = 2, kVideoTab = 3, kMasterBox = 5, kMusicBox = 6, kEffectBox = 7,
        kMasterSlider = 8, kMusicSlider = 9, kEffectSlider = 10, kOkButton = 11, kCancelButton = 12, kOutputOn = 13,
        kOutputOff = 14, kVoiceBox = 15, kMaleBox = 16, kFemaleBox = 17,
    };
    static constexpr size_t kControlCount = 18;
    static constexpr int kMaleNeedsContent = 74;
    static constexpr int kVoiceRefusedText = 106;
    static constexpr int kVoiceBoxKind = 9;

    explicit CUISoundOption(CUIOptionMgr* owner);

    void TakeSnapshot();
    void Revert();
    // The sound part of the window's refresh from the record.
    void RefreshFromConfig();
    void ShowSliderValues();

    const std::vector<std::string>& MaleVoices() const { return m_maleVoices; }
    const std::vector<std::string>& FemaleVoices() const { return m_femaleVoices; }
    int GetVoiceChannel() const { return m_voiceChannel; }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Activate() override { TakeSnapshot(); }
    void Show() override;

private:
    struct Snapshot {
        bool master = true, music = true, effects = true;
        int masterVolume = 100, musicVolume = 36, effectVolume = 100;
        bool output = true, voice = true, male = false, female = true;
    };
    void OnButton(int control, COptionConfig* o) override;
    void OnMaleBox();
    void OnFemaleBox();
    // A voice box pressed (the first set's or the second's): with the system voice on its set turns over,
    // and turning on plays a test line and shuts the other set out.
    void ToggleVoiceSet(bool first);
    // Stops the test voice that plays and plays one of the list at random.
    void PlayTestVoice(const std::vector<std::string>& names);
    void SetVoiceBoxes();

    Snapshot m_snapshot;
    std::vector<std::string> m_maleVoices, m_femaleVoices;
    int m_voiceChannel = 0;
};
