#pragma once
// Window 312, laid out by "07_Guide.ui": the in-game guide, a tree of 18 topics with 66 pages whose
// texts come from the page files the index "HELP_00.TXT" lists.
#include "Interface/UIBase.h"

#include <string>
#include <vector>

class CUIMgr;

class CUIKavelGuideWindow : public CUIBase {
public:
    static constexpr int kWindowId = 312;
    static constexpr int kTopicCount = 18;
    static constexpr int kFirstText = 600200;
    // Pages of each topic, in topic order (66 in all).
    static const int kPagesPerTopic[kTopicCount];

    explicit CUIKavelGuideWindow(CUIMgr* manager);
    CUIMgr* GetManager() const { return m_manager; }

    bool OnLButtonUp() override;
    bool OnMouseWheel(int delta) override;
    bool OnLButtonDown() override { return PressAndStartDrag(m_dragX, m_dragY); }
    bool OnMouseMove() override { return DragByTitleButton(m_dragX, m_dragY); }
    void Show() override;

    // The pages of the index below the data root (guide::ReadPages).
    void ReadIndex(const std::string& root);
    const std::vector<std::string>& Pages() const { return m_pages; }
    // Fills the topic tree: a title item per topic, a caption item per page holding its page slot.
    void FillTree();

private:
    CUIMgr* m_manager;
    std::vector<std::string> m_pages;
    int m_dragX = 0, m_dragY = 0;
};
