#include "Interface3/MainInterface/UIKavelGuideWindow.h"

#include "EngineLib/Src/actor/EngineMemoryFile.h"
#include "EngineLib/Src/render/Nuvor3D.h"
#include "Interface/UIControlListBox.h"
#include "Interface/UIControlTree.h"
#include "Interface/UIMgr.h"
#include "platform/FileSystem.h"
#include "tables/TextMgr.h"

namespace {

constexpr int kCloseButton = 1, kTopicTree = 2, kPageList = 3;

std::string DataRoot() { return g_pNuvor3D ? std::string(g_pNuvor3D->GetRootPath()) : plat::GameFolder(); }

bool ReadFile(const std::string& path, std::string& out) {
    EngineMemoryFile file;
    if (!file.Open(path.c_str(), true)) return false;
    const uint8_t* data = file.Data();
    out.assign(data ? reinterpret_cast<const char*>(data) : "", data ? size_t(file.m_BufSize) : 0);
    return true;
}

}  // namespace

const int CUIKavelGuideWindow::kPagesPerTopic[kTopicCount] = {12, 2, 4, 2, 4, 1, 6, 7, 3, 1, 1, 3, 8, 2, 1, 1, 1, 7};

CUIKavelGuideWindow::CUIKavelGuideWindow(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    LoadLayout("07_Guide.ui");
    ApplyAnchor(4);
    UpdateChildPositions();
    ReadIndex(DataRoot());
    FillTree();
}

void CUIKavelGuideWindow::ReadIndex(const std::string& root) {
    m_pages.assign(kMaxPages, std::string());
    std::string index;
    if (!ReadFile(root + kIndexFile, index)) return;
    size_t slot = 0;
    std::string folder;
    size_t at = 0;
    while (at < index.size() && slot < kMaxPages) {
        size_t end = index.find_first_of("\r\n", at);
        if (end == std::string::npos) end = index.size();
        const std::string line = index.substr(at, end - at);
        at = end + 1;
        if (line.size() <= 1 || line[0] == '#' || line[0] == '@') continue;
        if (line[0] == '$') {
            folder = line.substr(1);
            continue;
        }
        if (line.size() < 5) continue;
        // Index lines name files below the data root; one that would leave it is not read.
        const std::string relative = folder + "\\" + line;
        std::string forward = relative;
        for (char& c : forward)
            if (c == '\\') c = '/';
        if (!plat::IsContainedRelativePath(forward)) continue;
        std::string text;
        if (!ReadFile(root + "\\" + relative, text)) continue;
        m_pages[slot++] = text.size() >= 1 && text.size() <= kMaxPageBytes ? text : std::string();
    }
}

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
        for (int i = 0; i < kPagesPerTopic[topic]; ++i, ++number, ++page)
            if (title) tree->InsertItem(title->GetItemId(), texts ? texts->GetText(number) : "", intptr_t(page + 1), 1);
    }
    tree->Refresh();
}

bool CUIKavelGuideWindow::OnLButtonUp() {
    for (size_t i = 0; i < m_controls.size(); ++i) {
        if (!m_controls[i]->OnLButtonUp()) continue;
        if (int(i) == kCloseButton) {
            if (CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance()) ui->CloseWindowLater(kWindowId);
        } else if (int(i) == kTopicTree) {
            auto* tree = static_cast<CUIControlTree*>(m_controls[i]);
            const CUITreeItem* selected = tree->GetSelectedItem();
            auto* list = dynamic_cast<CUIControlListBox*>(GetControl(kPageList));
            // Only a caption holds a page; a topic title leaves the list as it is.
            if (selected && selected->GetFlag() == 1 && list && selected->GetValue() >= 1 &&
                size_t(selected->GetValue()) <= m_pages.size()) {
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

void CUIKavelGuideWindow::Show() {
    for (CUIControlBase* image : m_images) DrawControl(image);
    for (CUIControlBase* control : m_controls) DrawControl(control);
}
