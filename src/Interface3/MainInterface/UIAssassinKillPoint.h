#pragma once
// Window 375, laid out by "08_Kill_Massage.ui" (0-5 values A and B of kill grades 1-3, 6-9 own
// points, 10 remaining assassin-mode time, 11 drag bar): the assassin's points and the marked
// players (0x1311-0x1313). Draws only while the local player is in assassin mode.
#include "Interface/UIBase.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"

#include <cstdint>

class CUIMgr;

class CUIAssassinKillPoint : public CUIBase, public screens::ModelListener {
public:
    static constexpr int kWindowId = screens::kAssassinKillPointWindow;
    // The kill point feeds the model kept for this window, read when it is told.
    void OnModelChanged(int change) override;
    static constexpr int kControlCount = 12, kDragControl = 11, kTimeControl = 10;
    static constexpr int kPointsSize = 20, kKillListSize = 39, kKillNoticeSize = 8;
    static constexpr int kEntries = 3, kEntrySize = 13;

    explicit CUIAssassinKillPoint(CUIMgr* manager);
    CUIMgr* GetManager() const { return m_manager; }

    // 0x1311 (20 bytes): the mode's start and the four own values.
    void SetOwnPoints(const uint8_t* record);
    // 0x1312 (39 bytes): three marked players.
    void SetKillList(const uint8_t* record);
    // 0x1313 (8 bytes): a marked player (by the list's id) was killed by the named player.
    void OnKillNotice(const uint8_t* record);
    // The grade of the marked player with that id; 0 when not marked.
    int GetKillGrade(int32_t characterId) const;
    // True when the local player is in assassin mode and no time remains.
    bool IsCooldownOver() const;
    int32_t GetModeStart() const { return m_modeStart; }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Show() override;
    void Activate() override;
    void Deactivate() override;

    // Seconds of the assassin mode still to run, computed at each draw (0 once new points arrive).
    int64_t remaining = 0;

private:
    void UpdateRemaining();
    void SetBox(int control, const char* text, uint32_t colour = 0);

    struct Entry {
        uint8_t grade = 0;
        int32_t id = 0;
    };
    CUIMgr* m_manager;
    int m_dragX = 0, m_dragY = 0;
    int32_t m_modeStart = 0;
    Entry m_entries[kEntries];
};
