#pragma once
// Small lookups the quest files share.
#include "app/ContentsManager.h"
#include "tables/TextMgr.h"

namespace questkit {

// Game text n; empty when the table or the entry is missing.
inline const char* Text(int number) {
    CTextMgr* texts = CTextMgr::GetInstance();
    const char* text = texts ? texts->GetText(number) : nullptr;
    return text ? text : "";
}

inline bool ContentOn(int content) {
    CContentsManager* contents = CContentsManager::GetInstance();
    return contents && contents->IsContentEnabled(content);
}

}  // namespace questkit
