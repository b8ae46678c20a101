#pragma once
// The older quest timers: window 28 ("Quest_Time.ui") lists every accepted quest with its remaining
// time and objectives and keeps the times current while open; window 29 ("Quest_Time_2.ui") lists
// the timed quests and can leave a shortcut icon on the screen. The window manager makes them only
// in builds with the quest tracker switched off (QuestAlarmListEnabled).
#include "Interface/UIBase.h"
#include "EngineLib/Src/actor/NuvorBaseResource.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"

#include <vector>

class CUIMgr;
class CUIControlListBox;
class CUIIcon;

// Dragging by the title (control 0), the list box (control 2) taking the wheel and following the
// window, snapping to the screen edges.
class CUIQuestTimerBase : public CUIBase {
public:
    enum Control { kTitle = 0, kClose = 1, kList = 2 };
    CUIQuestTimerBase(int windowId, CUIMgr* manager, const char* layout, size_t controls, int x, int y, int w, int h);

    bool OnLButtonDown() override;
    bool OnMouseMove() override;
    bool OnMouseWheel(int delta) override;
    void SetRect(int x, int y, int width, int height) override;
    void OnResolutionChanged() override;
    void ResetPosition() override;
    CUIControlListBox* GetList() const;

protected:
    // The list box's font and spacing are set by the first timer only.
    virtual void PlaceList();
    CUIMgr* m_manager;
    int m_dragX = 0, m_dragY = 0;
};

class CUIQuestTimer : public CUIQuestTimerBase, public screens::ModelListener {
public:
    static constexpr int kWindowId = screens::kQuestTimerWindow;
    void OnModelChanged(int change) override {
        if (change == screens::kQuestsChanged) Refresh();
        else if (change == screens::kQuestTimesTicked) UpdateTimes();
    }
    static constexpr size_t kControls = 3;
    CUIQuestTimer(CUIMgr* manager, int x, int y, int w, int h);

    void Refresh();
    void UpdateTimes();
    const std::vector<int>& GetTimeRows() const { return m_timeRows; }

    bool OnLButtonUp() override;
    void Show() override;
    void Activate() override;

private:
    void PlaceList() override;
    std::vector<int> m_timeRows;
};

class CUIQuestTimer2 : public CUIQuestTimerBase {
public:
    static constexpr int kWindowId = 29;
    static constexpr size_t kControls = 6;
    static constexpr int kCloseRemoving = 4, kCloseKeeping = 3, kIconButton = 5;
    static constexpr uint32_t kIconKind = 0x200000;
    CUIQuestTimer2(CUIMgr* manager, int x, int y, int w, int h);
    ~CUIQuestTimer2() override;

    void RefreshList();
    void CreateIcon();
    void RemoveIcon();
    void ShowIconIfNeeded();
    void MarkChanged();
    CUIIcon* GetIcon() const { return m_icon; }

    bool OnLButtonUp() override;
    void Show() override;
    void Activate() override;
    void Deactivate() override;

private:
    // The quest button of the mini map's feature bar: steady, or pulsing for a change.
    void SetMiniMapQuestFlag(bool steady) const;
    CUIIcon* m_icon = nullptr;  // owned by the icon manager once added
    ResHandle m_normalImage, m_pressedImage, m_thirdImage;
};
