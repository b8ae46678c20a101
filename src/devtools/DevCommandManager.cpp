#include "devtools/DevCommandManager.h"

#include "Interface/UIMgr.h"
#include "Interface3/MainInterface/UITestPreview.h"
#include "Frame/GameDocFrame.h"
#include "Interface3/Chat/ChatWindows.h"
#include "Interface3/Quest/TutorialMgr.h"
#include "app/GameClientManager.h"
#include "tables/TextMgr.h"

#include <climits>
#include <cstdlib>
#include <string>

#include <string_view>

namespace {

std::string_view NextWord(std::string_view& rest) {
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
    size_t end = 0;
    while (end < rest.size() && rest[end] != ' ' && rest[end] != '\t') ++end;
    const std::string_view word = rest.substr(0, end);
    rest.remove_prefix(end);
    return word;
}

}  // namespace

bool CDevCommandManager::Execute(const char* line, CUIBase*) {
    if (!line || !m_manager) return false;
    std::string_view rest = line;
    if (!rest.empty() && rest.front() == '/') rest.remove_prefix(1);
    const std::string_view word = NextWord(rest);
    if (word == kPreviewWord) {
        const std::string_view file = NextWord(rest);
        return !file.empty() && PreviewLayout(std::string(file));
    }
    if (word == kResetWord) {
        m_manager->ResetAllWindowPositions();
        return true;
    }
    if (word == kTutorialWord) {
        if (CChatWindows* chat = CChatWindows::GetInstance()) chat->AddMessage("Tutorial Test", 12);
        if (GameDocFrameClass* frame = g_pGameDocFrame) {
            if (frame->GetTutorialMgr()) frame->DeleteTutorialMgr();
            else frame->CreateTutorialMgr();
        }
        return true;
    }
    if (word == kMenuWord) {
        m_manager->ToggleMainMenuBar();
        return true;
    }
    CTextMgr* texts = CTextMgr::GetInstance();
    const char* frameRateWord = texts ? texts->GetText(kFrameRateWordText) : nullptr;
    if (frameRateWord && *frameRateWord && word == frameRateWord) {
        g_ShowFrameRate = !g_ShowFrameRate;
        return true;
    }
    if (word == kSetFrameWord) {
        const std::string_view number = NextWord(rest);
        if (number.empty()) return false;
        const long rate = std::strtol(std::string(number).c_str(), nullptr, 10);
        g_TargetFrameRate = rate < kLowestFrameRate ? kLowestFrameRate : rate > INT_MAX ? INT_MAX : int(rate);
        return true;
    }
    return false;
}

bool CDevCommandManager::PreviewLayout(const std::string& layoutFile) {
    if (CUIBase* old = m_manager->FindWindowById(CUITestPreview::kWindowId)) {
        m_manager->CloseWindow(CUITestPreview::kWindowId);
        m_manager->RemoveWindow(old);
        delete old;
    }
    m_manager->AddWindow(new CUITestPreview(layoutFile));
    m_manager->OpenWindow(CUITestPreview::kWindowId, 0);
    return m_manager->IsWindowOpen(CUITestPreview::kWindowId);
}
