#include "Interface3/MainInterface/BeginAdviser.h"

#include "tables/TextMgr.h"

CBeginAdviser::CBeginAdviser(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    LoadLayout("Start_Help.ui");
    m_lists[0] = HelpTexts(kFirstList[0], kFirstList[1]);
    m_lists[1] = HelpTexts(kSecondList[0], kSecondList[1]);
}

std::vector<std::string> CBeginAdviser::HelpTexts(int first, int last) {
    std::vector<std::string> texts;
    CTextMgr* manager = CTextMgr::GetInstance();
    if (!manager) return texts;
    for (int id = first; id <= last; ++id) {
        const char* text = manager->GetText(id);
        if (text && *text) texts.emplace_back(text);
    }
    return texts;
}
