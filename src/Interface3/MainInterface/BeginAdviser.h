#pragma once
// Window 311, laid out by "Start_Help.ui": the getting-started help. Controls: 0 the title (drags),
// 1 close, 2 the first steps (game texts 6100001-6100199), 3 the keys (6100201-6100399); the map
// login opens it for a new character.
#include "Interface/UIBase.h"

#include <string>
#include <vector>

class CUIMgr;

class CBeginAdviser : public CUIBase {
public:
    static constexpr int kWindowId = 311;
    static constexpr int kFirstList[2] = {6100001, 6100199};
    static constexpr int kSecondList[2] = {6100201, 6100399};
    enum Control { kTitle = 0, kClose = 1, kFirstSteps = 2, kKeys = 3 };

    explicit CBeginAdviser(CUIMgr* manager);
    CUIMgr* GetManager() const { return m_manager; }
    // The non-empty game texts first..last in order.
    static std::vector<std::string> HelpTexts(int first, int last);

    bool OnLButtonDown() override { return PressAndStartDrag(m_dragX, m_dragY); }
    bool OnLButtonUp() override;
    bool OnMouseMove() override { return DragByTitleButton(m_dragX, m_dragY); }
    bool OnMouseWheel(int delta) override;

private:
    void Fill(int control, int first, int last);

    CUIMgr* m_manager;
    int m_dragX = 0, m_dragY = 0;
};
