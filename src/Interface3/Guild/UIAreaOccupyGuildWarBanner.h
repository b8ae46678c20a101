#pragma once
// Window 309, laid out by "GuildWar_Banner.ui": the war's state banner across the upper screen. Its
// nine pictures are banners: picture 0 (the war begins) stands alone, every other banner is two
// halves side by side, picture n and picture n + 1 (1 the war is near, 3 and 5 the notices of
// 0x221F and 0x221D/0x221E, 7 the war is over). It shows for a few seconds, takes no clicks and
// closes itself.
#include "Interface/UIBase.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"

class CUIMgr;

class CUIAreaOccupyGuildWarBanner : public CUIBase, public screens::ModelListener {
public:
    static constexpr int kWindowId = screens::kAreaWarBannerWindow;
    // The war's answers, read from the model when told.
    void OnModelChanged(int change) override;
    static constexpr int kPictureCount = 9;
    static constexpr double kShownSeconds = 5.0;

    explicit CUIAreaOccupyGuildWarBanner(CUIMgr* manager);

    bool OnLButtonDown() override { return false; }
    bool OnLButtonUp() override { return false; }
    bool OnRButtonDown() override { return false; }
    bool OnRButtonUp() override { return false; }
    bool HitTest() override { return false; }
    void Update(float seconds) override;
    void Show() override;

    // The war state's banner: 2 picture 1, 3 picture 0, 4 picture 7, any other none (-1).
    void SetNoticeKind(int state);
    void ShowNotice3() { ShowPicture(3); }
    void ShowNotice5() { ShowPicture(5); }
    int GetPicture() const { return m_picture; }
    double GetShownAt() const { return m_shownAt; }

private:
    // Remembers the time and places the banner: centred, a fifth down the screen.
    void ShowPicture(int picture);
    // The war's score and information windows open as the war begins, at the banner's height: while
    // they show, the banner stands below those it would cross (under them it could not be read).
    void StandClearOfTheWarWindows();

    CUIMgr* m_manager;
    int m_picture = -1;
    double m_shownAt = 0.0;
};

// Window 309 opened (or brought to the top), ready for its banner; null when the manager has none.
CUIAreaOccupyGuildWarBanner* OpenWarBanner(CUIMgr* manager);
