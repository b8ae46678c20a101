#pragma once
// Window 16, the option window ("Option_Mgr.ui", which holds no controls of its own): the video,
// sound and game pages, exactly one of them current. The pages edit the option record live and keep
// a snapshot; OK keeps the values, Cancel, close, the option key and Escape put the snapshots back.
#include "Interface/UIBase.h"

#include <memory>

class CUIMgr;
class CUIVideoOption;
class CUISoundOption;
class CUIGameOption;
class CUIControlCheckBox;
class CUIControlSlider;

class CUIOptionMgr : public CUIBase {
public:
    static constexpr int kWindowId = 16;
    enum Page : int { kVideoPage = 0, kSoundPage = 1, kGamePage = 2 };

    explicit CUIOptionMgr(CUIMgr* manager);
    ~CUIOptionMgr() override;
    CUIMgr* GetManager() const { return m_manager; }

    void SelectPage(int page);
    void CommitOptions();
    void RevertOptions();
    // The pages refreshed from the option record.
    void LoadOptions();
    bool IsPageOpen() const;
    bool IsModeListed(int width, int height, int bits) const;
    // Closes window 16 through the window manager.
    void Close();

    CUIBase* GetCurrentPage() const { return m_current; }
    CUIVideoOption& GetVideoPage() const { return *m_video; }
    CUISoundOption& GetSoundPage() const { return *m_sound; }
    CUIGameOption& GetGamePage() const { return *m_game; }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    bool OnMouseWheel(int delta) override;
    void Update(float seconds) override;
    void Show() override;
    void Activate() override;
    void Deactivate() override;
    void SetRect(int x, int y, int width, int height) override;
    void SetPosition(int x, int y) override { SetRect(x, y, m_width, m_height); }
    bool HitTest() override;
    void OnResolutionChanged() override;

private:
    CUIMgr* m_manager;
    CUIBase* m_current = nullptr;
    std::unique_ptr<CUIVideoOption> m_video;
    std::unique_ptr<CUISoundOption> m_sound;
    std::unique_ptr<CUIGameOption> m_game;
};

// Controls of the option pages by index; null when the layout lacks one or it is of another kind.
namespace option_ui {
CUIControlCheckBox* Box(const CUIBase& page, int index);
CUIControlSlider* Slider(const CUIBase& page, int index);
void Check(const CUIBase& page, int index, bool on);
bool Checked(const CUIBase& page, int index);
// Range and position of a slider.
void SetSlider(const CUIBase& page, int index, int minimum, int maximum, int value);
void PlayClick();
// A press on the page's title bar (control 0) keeps the cursor's offset from the page.
bool PressControls(CUIBase& page, int& dragX, int& dragY);
// While the title bar is held the whole option window follows the cursor; then every control sees
// the move.
void DragAndMove(CUIBase& page, CUIOptionMgr* owner, int dragX, int dragY);
// The positions of the given sliders under the cursor, in the information box at the cursor.
void ShowSliderValue(const CUIBase& page, int index);
}  // namespace option_ui
