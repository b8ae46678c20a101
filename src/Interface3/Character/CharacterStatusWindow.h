#pragma once
// The status page of the character window (339): the part the title messages and the title window
// reach, the selector of the shown title. Entry 0 of the selector is "no title"; entry i + 1 is the
// title window's completed title i.
#include <cstdint>
#include <string>
#include <vector>

class CCharacterStatusWindow {
public:
    static constexpr uint32_t kSetTitleOpcode = 0x1A2A;
    // The page of window 339, null without that window.
    static CCharacterStatusWindow* Find();

    struct TitleChoice {
        int32_t titleId = -1;
        std::string name;
    };
    // Makes the title current (-1 none): the selector shows its entry and the current title's name;
    // an id no entry holds changes nothing but the stored id.
    void SelectTitle(int32_t titleId);
    // A title gained: one more selector entry.
    void AddTitleName(const std::string& name, int32_t titleId);
    // Titles lost or reloaded: the selector is refilled from the title window's completed list.
    void RebuildTitleList();
    // Sends 0x1A2A for selector entry n (0: no title); nothing without the title window.
    bool RequestTitle(int entry);

    int32_t GetCurrentTitleId() const { return m_currentTitleId; }
    int GetSelectedEntry() const { return m_selectedEntry; }
    const std::string& GetCurrentTitleName() const { return m_currentName; }
    const std::vector<TitleChoice>& GetChoices() const { return m_choices; }

private:
    std::vector<TitleChoice> m_choices;
    int32_t m_currentTitleId = -1;
    int m_selectedEntry = 0;
    std::string m_currentName;
};
