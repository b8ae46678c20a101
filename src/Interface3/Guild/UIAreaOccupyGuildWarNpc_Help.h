#pragma once
// Page 209 of window 204 ("GuildWar_5.ui"): the war's help text (game texts 70330-70368).
#include "Interface3/Guild/UIAreaOccupyGuildWarNpcPage.h"

class CUIAreaOccupyGuildWarNpc_Help : public CUIAreaOccupyGuildWarNpcPage {
public:
    static constexpr int kWindowId = 209;
    static constexpr size_t kControlCount = 7;
    static constexpr int kText = 6;
    explicit CUIAreaOccupyGuildWarNpc_Help(CUIAreaOccupyGuildWarNpcMgr* owner);

    void Show() override { ShowImagesAndControls(); }
    bool OnLButtonUp() override;
};
