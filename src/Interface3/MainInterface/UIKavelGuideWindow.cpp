/*
 * Shows guide pages picked from a tree of topics. The pages are read into one flat list, and the
 * tree is built from fixed page counts, each caption carrying its page's position in that list
 * plus one. Releasing the button on a caption looks that page up and puts its text into the list
 * box.
 */
#include "Interface3/MainInterface/UIKavelGuideWindow.h"

#include "EngineLib/Src/render/Nuvor3D.h"
#include "Interface/UIControlListBox.h"
#include "Interface/UIControlTree.h"
#include "Interface/UIMgr.h"
#include "Interface3/MainInterface/GuidePages.h"
#include "platform/FileSystem.h"
#include "tables/TextMgr.h"

namespace {

constexpr int kCloseButton = 1, kTopicTree = 2, kPageList = 3;

std::string DataRoot() { return g_pNuvor3D ? std::string(g_pNuvor3D->GetRootPath()) : plat::GameFolder(); }

}  // namespace

// Captions per topic, in page order; the counts add up to 66. Changing one shifts the text numbers
// and page values of all later topics.
const int CUIKavelGuideWindow::kPagesPerTopic[kTopicCount] = {12, 2, 4, 2, 4, 1, 6, 7, 3, 1, 1, 3, 8, 2, 1, 1, 1, 7};

CUIKavelGuideWindow::CUIKavelGuideWindow(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    LoadLayout("07_Guide.ui");
    ApplyAnchor(4);
    UpdateChildPositions();
    ReadIndex(DataRoot());
    FillTree();
}

void CUIKavelGuideWindow::ReadIndex(const std::string& root) { m_pages = guide::ReadPages(root); }

// Text numbers run on through titles and captions, while page values count captions only. Topic 0
// uses kFirstText for its title and the next 12 numbers for pages 1 to 12; topic 1 then has its
// title at kFirstText + 13 and its first caption holds page 13.
void CUIKavelGuideWindow::FillTree() {
    auto* tree = dynamic_cast<CUIControlTree*>(GetControl(kTopicTree));
    if (!tree) return;
    tree->DeleteAllItems();
    CTextMgr* texts = CTextMgr::GetInstance();
    int number = kFirstText;
    size_t page = 0;
    for (int topic = 0; topic < kTopicCount; ++topic) {
        CUITreeItem* title = tree->InsertItem(0, texts ? texts->GetText(number) : "", 0, 0);
        ++number;
        // Both counters advance even when the title could not be inserted, which keeps later
        // topics aligned.
        for (int i = 0; i < kPagesPerTopic[topic]; ++i, ++number, ++page)
            if (title) tree->InsertItem(title->GetItemId(), texts ? texts->GetText(number) : "", intptr_t(page + 1), 1);
    }
    tree->Refresh();
}

bool CUIKavelGuideWindow::OnLButtonUp() {
    for (size_t i = 0; i < m_controls.size(); ++i) {
        if (!m_controls[i]->OnLButtonUp()) continue;
        if (int(i) == kCloseButton) {
            // The loop goes on over m_controls after this call, so the controls must still exist.
            if (CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance()) ui->CloseWindowLater(kWindowId);
        } else if (int(i) == kTopicTree) {
            auto* tree = static_cast<CUIControlTree*>(m_controls[i]);
            const CUITreeItem* selected = tree->GetSelectedItem();
            auto* list = dynamic_cast<CUIControlListBox*>(GetControl(kPageList));
            // Only a caption holds a page; a topic title leaves the list as it is.
            if (selected && selected->GetFlag() == 1 && list && selected->GetValue() >= 1 &&
                size_t(selected->GetValue()) <= m_pages.size()) {
                // Value 13 shows m_pages[12]. The bounds check above covers an index with fewer
                // pages than the tree has captions.
                list->ResetContent();
                list->AddString(m_pages[size_t(selected->GetValue() - 1)].c_str(), 13, false, 0, 15);
            }
        }
    }
    return false;
}

bool CUIKavelGuideWindow::OnMouseWheel(int delta) {
    CUIControlBase* tree = GetControl(kTopicTree);
    return tree && tree->GetType() == CUIControlBase::kTree && tree->OnMouseWheel(delta);
}

// Images are drawn first so that the controls appear on top of them.
void CUIKavelGuideWindow::Show() {
    for (CUIControlBase* image : m_images) DrawControl(image);
    for (CUIControlBase* control : m_controls) DrawControl(control);
}
