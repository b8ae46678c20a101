#pragma once
// Window 219, laid out by "guildwar_entrance_Regen.ui": the spawn point (1-4) of the war area. Its
// closing sends the entry: 0x2209 {area} for the war (mode 0), 0x222D for a ticket (mode 1, which
// the ticket window sets with its area and item). Controls: 0 title bar, 1 close, 2-5 the points.
#include "Interface/UIBase.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"

class CUIMgr;
class NuvorItem;

class CUIAreaOccupyGuildWarEntranceStep2 : public CUIBase, public screens::WindowQuestions {
public:
    static constexpr int kWindowId = screens::kAreaWarSpawnWindow;
    static constexpr size_t kControlCount = 6;
    enum Mode { kWarEntry = 0, kTicketEntry = 1 };

    explicit CUIAreaOccupyGuildWarEntranceStep2(CUIMgr* manager);
    CUIMgr* GetManager() const { return m_manager; }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Show() override { ShowImagesAndControls(); }
    void Activate() override;
    void Deactivate() override;
    void SetRect(int x, int y, int width, int height) override;

    // The ticket window's entry: mode 1, its area and ticket.
    void SetTicketEntry(int area, NuvorItem* item) {
        areaIndex = area;
        mode = kTicketEntry;
        ticket = item;
    }

    int AnswerModel(int question) const override { return question == screens::kAskAreaWarSpawnPoint ? spawnPoint : 0; }

    int spawnPoint = 0;
    int areaIndex = 0;
    int mode = kWarEntry;
    NuvorItem* ticket = nullptr;

private:
    CUIMgr* m_manager;
    int m_dragX = 0, m_dragY = 0;
};
