#pragma once
// Window 314, laid out by "NpcQuest_Ticket_2.ui": an NPC carries the player to the temple entrance
// for a fee. Enter asks the server (0x1825); its yes moves the player to the entrance portal and
// reports the move (0x8002, kind 16).
#include "Interface3/NpcService/NpcServiceWindow.h"
#include "Interface/UIBase.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"

#include <cstdint>

class CUIMgr;

class CUIWarterTemple_Enter : public CUIBase, public NpcServiceWindow, public screens::ModelListener {
public:
    static constexpr int kWindowId = screens::kWaterTempleEnterWindow;
    // What the model kept for this window, read when it is told.
    void OnModelChanged(int change) override;
    static constexpr size_t kControlCount = 5;
    static constexpr int kRequestSize = 8;
    static constexpr int64_t kFee = 100000;
    static constexpr uint8_t kMoveKind = 16;
    static constexpr const char* kEntryPortal = "PORTAL_ENT_TEMPLE_01";
    enum Control { kTitle = 0, kClose = 1, kEnter = 2, kCloseLower = 3, kFeeText = 4 };

    explicit CUIWarterTemple_Enter(CUIMgr* manager);
    CUIMgr* GetManager() const { return m_manager; }

    // Enter: the fee checked, then 0x1825 with the NPC; false when nothing went out.
    bool RequestEnter();
    // The server let the player in: the move to the entrance and its report; the window closes once
    // the report went out.
    void Teleport();

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Show() override { ShowImagesAndControls(); }

private:
    CUIMgr* m_manager;
    int m_dragX = 0, m_dragY = 0;
};
