#pragma once
// What the two level notice windows (464 and 570) share: the level in large digits for six
// seconds, then every six seconds the three-line introduction of one quest the level opens (the
// level's first list, then the second list's quests not yet completed), then the window closes.
#include "quest/QuestInfo.h"

#include <memory>
#include <string>

class CUIBase;

class QuestLevelNotice {
public:
    static constexpr float kStep = 6.0f;
    static constexpr int kFirstDigitImage = 3;
    static constexpr int kHundreds = 7, kTens = 17, kOnes = 27;

    QuestLevelNotice();

    // Fills the lists for level and shows shownLevel's digits; the first quest at once.
    void Start(CUIBase& window, int level, int shownLevel, bool hideAllAtZero);
    void ShowNextQuest(CUIBase& window);
    // Show's clock step: the digits end after six seconds (controls 3 to lastDigitControl hidden).
    void StepDigits(CUIBase& window, int lastDigitControl);
    // Update: done and the digits gone, the window closes itself.
    void CloseWhenDone(CUIBase& window);
    // The three lines of a dialog file under the quest dialog folder; empty lines when unreadable.
    static void LoadQuestText(const std::string& dialogFile, std::string lines[3]);
    static void SortByKey(CQuestLevelTextList& list);
    // At the window's place: centred on a 1024-wide screen, a fifth down.
    static void PlaceOnScreen(CUIBase& window);
    static float CurrentSeconds();

    int phase = 2;
    int nextIndex = 0;
    bool digitsShown = false;
    float showUntil = 0.0f, nextChangeAt = 0.0f, now = 0.0f;
    std::unique_ptr<CQuestLevelTextList> first, second;

private:
    // The next entry of list from nextIndex for the player's race (and not completed when
    // skipCompleted); -1 when the list is exhausted.
    int NextEntry(const CQuestLevelTextList& list, bool skipCompleted) const;
    void ShowEntry(CUIBase& window, const CQuestLevelTextList& list, int entry);
    static void SetLines(CUIBase& window, const std::string lines[3]);
};
