#pragma once
// The video page of the option window ("Option_Video.ui"): the display modes the player may pick
// (a pick switches the screen at once) and the video values of the option record, edited live with
// a snapshot to go back to.
#include "Interface3/Character/UIOptionPages.h"

#include <vector>

class CUIControlComboBox;
class COptionConfig;

// One display mode of the engine device's list.
struct VideoModeEntry {
    bool windowed = false;
    int width = 0, height = 0, bits = 0;
};

class CUIVideoOption : public COptionPage {
public:
    enum Control : int {
        kTitle = 0, kClose = 1, kSoundTab = 3, kGameTab = 4, kRendererBox = 5, kDetailHigh = 6, kDetailMiddle = 7,
        kDetailLow = 8, kDeviceBox = 9, kPostEffectBox = 10, kLowSpecBox = 11, kModeList = 12, kVisibleSlider = 13,
        kViewSlider = 14, kObjectSlider = 15, kExtraSlider = 16, kOkButton = 17, kCancelButton = 18, kAutoLimitBox = 19,
        kStrengthSlider = 20, kPlainBox = 21,
    };
    static constexpr uint64_t kLowPhysicalMemory = 268435456ull;
    static constexpr int kRowColour = 13;
    static constexpr int kModernSystemMajor = 5;

    explicit CUIVideoOption(CUIOptionMgr* owner);

    // The rows of a mode list, as mode indexes, in the order they are listed.
    static std::vector<int> ListModes(const std::vector<VideoModeEntry>& modes, bool allWide, bool byAspect, int osMajor);
    // Whether a full list by aspect (content switch 71) keeps that size.
    static bool PassesAspectFilter(int width, int height);
    static std::string RowText(const VideoModeEntry& mode, bool byAspect);

    void BuildModeList();
    void BuildModeListByAspect();
    int FindCurrentModeRow() const;
    void TakeSnapshot();
    void RefreshFromConfig();
    void Revert(bool fromLowSpec);
    bool IsModeListed(int width, int height, int bits) const;
    void ShowSliderValues();
    // A row picked in the dropped list: another valid row switches the screen to its mode at once;
    // false when nothing changed (the current row, a bad row, or a mode the system refused).
    bool PickRow(int row);

    int GetCurrentRow() const { return m_currentRow; }
    int GetStartRow() const { return m_snapshot.startRow; }
    const std::vector<VideoModeEntry>& GetModes() const { return m_modes; }
    const std::vector<int>& GetRows() const { return m_rows; }
    CUIControlComboBox* ModeList() const;

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    bool OnMouseWheel(int delta) override;
    void Activate() override;
    void SetRect(int x, int y, int width, int height) override;
    void Show() override;

private:
    struct Snapshot {
        int currentRow = -1, startRow = -1;
        bool renderer = false;
        int detail = 1;
        bool device = false, postEffect = false, lowSpec = false;
        int view = 1, object = 1, gamma = 7, extra = 2, visible = 100;
        bool autoLimit = true;
        int strength = 2, level = 2, brightness = 20, contrast = 12;
        bool plain = true;
    };

    void ReadDeviceModes();
    void AddModeRow(int modeIndex, bool byAspect);
    // Switches the screen to a row's mode; false (the row unchanged) when the system refuses it.
    bool SwitchToRow(int row);
    void SetControlsFrom(const Snapshot& values, const COptionConfig& options, bool lowSpecFromRecord);
    void ApplyEnablingRules(const COptionConfig& options);
    void OnButton(int control, COptionConfig* o) override;

    int m_currentRow = -1;
    bool m_spare = false;
    Snapshot m_snapshot;
    std::vector<VideoModeEntry> m_modes;
    std::vector<int> m_rows;
};
