#pragma once
// Small helpers the status windows of the game screen share: game texts, chat lines, interface
// sounds, content switches and the local player's sends.
#include "EngineLib/Src/render/NuvorSoundSystem.h"
#include "Interface3/Chat/ChatWindows.h"
#include "app/ContentsManager.h"
#include "tables/TextMgr.h"

#include <string>

namespace hud {

inline bool ContentOn(int content) {
    CContentsManager* contents = CContentsManager::GetInstance();
    return contents && contents->IsContentEnabled(content);
}

inline const char* GameText(int number) {
    CTextMgr* texts = CTextMgr::GetInstance();
    const char* text = texts ? texts->GetText(number) : nullptr;
    return text ? text : "";
}

// A line in the chat windows (type 6 refusals and errors, 12 information).
inline void ChatLine(const std::string& text, short type) {
    if (CChatWindows* chat = CChatWindows::GetInstance()) chat->AddMessage(text, type);
}

inline void PlayUiSound(const char* name) {
    if (NuvorSoundSystem* sound = NuvorSoundSystem::GetInstance()) sound->PlaySound(name, false, 0.0f);
}

}  // namespace hud
