#pragma once
// Window 568, laid out by "post_pop_revive.ui" (4 controls: title bar, close, confirm, cancel): the
// player confirms that the character transcends; the check of level and state, then 0x2322 with
// the NPC's key. The answer sets the aura grade.
#include "Interface3/NpcService/NpcServiceWindow.h"
#include "Interface/UIBase.h"

#include <cstddef>
#include <cstdint>

class CUIMgr;

class CUIConfirmTranscendence : public CUIBase, public NpcServiceWindow {
public:
    static constexpr int kWindowId = 568;
    static constexpr size_t kControls = 4;
    static constexpr int kLevelNeeded = 165;
    static constexpr int kTextLevelTooLow = 9154, kTextAlreadyTranscended = 9155;
    enum Control { kTitle = 0, kClose = 1, kConfirm = 2, kCancel = 3 };

    explicit CUIConfirmTranscendence(CUIMgr* manager);
    CUIMgr* GetManager() const { return m_manager; }

    void SetNpcKey(uint32_t first, uint32_t second) { npcKey = EntityKey(first, second); }
    // False when a check refused it or the request did not go out.
    bool RequestTranscendence();

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    bool OnRButtonDown() override;
    bool OnRButtonUp() override;
    void Show() override { ShowImagesAndControls(); }

private:
    CUIMgr* m_manager;
    int m_dragX = 0, m_dragY = 0;
};
