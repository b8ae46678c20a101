#pragma once
// The text tables: every visible text is looked up by number.
#include "app/base/Singleton.h"

#include <map>
#include <string>

class CTextMgr : public Singleton<CTextMgr> {
public:
    // Loads dataFolder + "\Text.bin", then dataFolder + "\UIText.bin".
    explicit CTextMgr(const char* dataFolder);
    virtual ~CTextMgr();

    // The text of a number; the empty text for an unknown number.
    const char* GetText(int number);

    // The last voiced text number looked up; -1 when none. The main loop plays it and resets it.
    int PendingVoiceNumber = -1;

private:
    std::map<int, std::string> m_texts;
    std::string m_empty;
};
