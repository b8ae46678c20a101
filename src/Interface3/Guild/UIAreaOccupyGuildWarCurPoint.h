#pragma once
// Window 214, laid out by "GuildWar_Point.ui": the guild's current war points, asked for (0x2218)
// when the window opens and on its refresh button. Controls: 0 title bar, 1 close, 2 refresh,
// 3 the sum of the first two points, 4 first points, 5 second points, 6 third value, 7 text.
#include "Interface/UIBase.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"

#include <cstdint>
#include <string>

class CUIMgr;

class CUIAreaOccupyGuildWarCurPoint : public CUIBase, public screens::ModelListener {
public:
    static constexpr int kWindowId = screens::kAreaWarCurrentPointsWindow;
    // The war's answers, read from the model when told.
    void OnModelChanged(int change) override;
    static constexpr size_t kControlCount = 8;
    enum Control { kTitle = 0, kClose = 1, kRefresh = 2, kSum = 3, kFirst = 4, kSecond = 5, kThird = 6, kText = 7 };

    explicit CUIAreaOccupyGuildWarCurPoint(CUIMgr* manager);
    CUIMgr* GetManager() const { return m_manager; }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Show() override { ShowImagesAndControls(); }
    void Activate() override;
    void SetRect(int x, int y, int width, int height) override;

    // The 0x2218 answer: a non-zero result shows its text; else the points and the text.
    void SetPoints(uint8_t result, uint32_t first, uint32_t second, int32_t third, const std::string& text);

private:
    CUIMgr* m_manager;
    int m_dragX = 0, m_dragY = 0;
};
