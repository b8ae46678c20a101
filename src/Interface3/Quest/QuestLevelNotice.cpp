/*
 * Runs a timed level notice: digits first, with quest texts changing beside them. Start fills two
 * quest lists and lights the digit images, then ShowNextQuest walks the lists, one entry per kStep
 * seconds. The phase member tells where the walk is: 0 the first list, 1 the second, 2 finished.
 * ShowNextQuest measures time by the now member, which StepDigits refreshes, so a window has to
 * keep calling both. CloseWhenDone acts once the walk has finished and the digits are hidden.
 */
#include "Interface3/Quest/QuestLevelNotice.h"

#include "EngineLib/Src/actor/EngineMemoryFile.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/UIBase.h"
#include "Interface/UIControlBase.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "quest/QuestSystemManager.h"
#include "Interface3/MainInterface/EventWindowKit.h"
#include "tables/RegionMgr.h"
#include "utility/ClientRoot.h"
#include "utility/ScreenPort.h"

#include <cstdio>
#include <utility>

namespace {

constexpr const char* kDialogFolder = "\\bitmaps\\interface4\\QuestDialog\\";
constexpr int32_t kMaxDialogBytes = 2047;

// A dialog name is a file of the dialog folder, never a path out of it.
bool IsBareDialogName(const std::string& name) {
    return !name.empty() && name.find_first_of("\\/:") == std::string::npos && name.find("..") == std::string::npos;
}

// Fills at most three entries and leaves the rest untouched, so callers pass cleared strings. With
// "a\r\nb" the first cut ends at 1, start moves to 3, and "b" is taken as the last line because no
// separator follows. A text ending in the separator adds one empty line, since start may equal the
// size.
void CutLines(const std::string& text, const std::string& separator, std::string lines[3]) {
    size_t start = 0;
    for (int i = 0; i < 3 && start <= text.size(); ++i) {
        const size_t end = text.find(separator, start);
        lines[i] = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (end == std::string::npos) break;
        start = end + separator.size();
    }
}

}  // namespace

QuestLevelNotice::QuestLevelNotice()
    : first(std::make_unique<CQuestLevelTextList>()), second(std::make_unique<CQuestLevelTextList>()) {}

float QuestLevelNotice::CurrentSeconds() { return float(plat::TickCount()) * 0.001f; }

// Exchange sort, ascending by level. The four arrays are parallel, so each swap must move all of
// them or a quest would get another quest's text. The count is clamped to 0..kSlots to keep the
// indexes inside the arrays.
void QuestLevelNotice::SortByKey(CQuestLevelTextList& list) {
    const int count = list.count < 0 ? 0 : (list.count > CQuestLevelTextList::kSlots ? CQuestLevelTextList::kSlots : list.count);
    for (int i = 0; i < count; ++i)
        for (int j = i + 1; j < count; ++j)
            if (list.level[j] < list.level[i]) {
                std::swap(list.level[i], list.level[j]);
                std::swap(list.questId[i], list.questId[j]);
                std::swap(list.classMask[i], list.classMask[j]);
                std::swap(list.text[i], list.text[j]);
            }
}

void QuestLevelNotice::Start(CUIBase& window, int level, int shownLevel, bool hideAllAtZero) {
    nextIndex = 0;
    digitsShown = true;
    phase = 0;
    // Everything is made visible first because an earlier run hid the digit images; the loop
    // further down then hides the digits that do not belong to the number.
    for (size_t i = 0; i < window.GetControlCount(); ++i) window.GetControl(int(i))->SetVisible(true);
    *first = CQuestLevelTextList();
    *second = CQuestLevelTextList();
    if (QuestSystemManager* quests = QuestSystemManager::GetInstance()) {
        quests->GetQuestInfoMap().CopyMinLevelTexts(int16_t(level), *first);
        quests->GetQuestInfoMap().CopyMaxLevelTexts(int16_t(level), *second);
    }
    SortByKey(*second);
    const int places[3] = {100, 10, 1};
    const int firstImage[3] = {kHundreds, kTens, kOnes};
    for (int p = 0; p < 3; ++p) {
        // A place larger than the number gives -1, which matches no image, so there are no leading
        // zeros: 42 shows nothing, 4, 2, while 105 shows 1, 0, 5.
        const int digit = shownLevel >= places[p] ? (shownLevel / places[p]) % 10 : -1;
        for (int d = 0; d < 10; ++d) {
            const bool on = d == digit && !(hideAllAtZero && shownLevel == 0);
            eventui::SetControlVisible(window, firstImage[p] + d, on);
        }
    }
    // Making now equal to nextChangeAt lets the time test in ShowNextQuest pass at once, so the
    // first quest appears without a wait. Until StepDigits runs, now therefore lies six seconds
    // ahead of the clock.
    showUntil = nextChangeAt = now = CurrentSeconds() + kStep;
    ShowNextQuest(window);
}

// Bits 8 to 15 of the player's type word are matched against the entry's mask: 0x0200 passes a
// mask of 0x0300 but not 0x0100. Without a player the value is 0, no entry matches and the result
// is -1.
int QuestLevelNotice::NextEntry(const CQuestLevelTextList& list, bool skipCompleted) const {
    const uint32_t race = g_pPlayerEntity ? (g_pPlayerEntity->GetTypeWord() & 0xFF00u) : 0u;
    QuestSystemManager* quests = QuestSystemManager::GetInstance();
    const int count = list.count > CQuestLevelTextList::kSlots ? CQuestLevelTextList::kSlots : list.count;
    for (int i = nextIndex; i < count; ++i) {
        if ((uint32_t(uint16_t(list.classMask[i])) & race) == 0) continue;
        if (skipCompleted && quests && quests->IsQuestCompleted(list.questId[i])) continue;
        return i;
    }
    return -1;
}

void QuestLevelNotice::SetLines(CUIBase& window, const std::string lines[3]) {
    for (int i = 0; i < 3; ++i) eventui::SetControlText(window, i, lines[i]);
}

void QuestLevelNotice::ShowEntry(CUIBase& window, const CQuestLevelTextList& list, int entry) {
    std::string lines[3];
    LoadQuestText(list.text[entry], lines);
    SetLines(window, lines);
    // Taken from the clock and not from now, which is still ahead of it during Start.
    nextChangeAt = CurrentSeconds() + kStep;
    nextIndex = entry + 1;
}

void QuestLevelNotice::ShowNextQuest(CUIBase& window) {
    if (g_pPlayerEntity) {
        CRegionMgr* regions = CRegionMgr::GetInstance();
        // Checked before the timer, so entering one of these rooms ends the walk at once, whatever
        // phase it is in.
        if (regions && regions->GetRoom191To194Group(g_pPlayerEntity->position) != 0) {
            phase = 2;
            return;
        }
    }
    if (now < nextChangeAt || phase == 2) return;
    const std::string empty[3];
    if (phase == 0) {
        const int entry = NextEntry(*first, false);
        if (entry >= 0) {
            ShowEntry(window, *first, entry);
            return;
        }
        nextIndex = 0;
        phase = 1;
        SetLines(window, empty);
        // Takes back the wait, so the second list starts on the next call: an entry shown at
        // second 10 set the change to 16, and this returns it to 10.
        nextChangeAt -= kStep;
        return;
    }
    const int entry = NextEntry(*second, true);
    if (entry >= 0) {
        ShowEntry(window, *second, entry);
        return;
    }
    nextIndex = 0;
    phase = 2;
    SetLines(window, empty);
}

void QuestLevelNotice::StepDigits(CUIBase& window, int lastDigitControl) {
    now = CurrentSeconds();
    if (digitsShown && now >= showUntil) {
        digitsShown = false;
        // The range begins at control 3 because controls 0 to 2 hold the text lines, which stay
        // visible.
        for (int i = kFirstDigitImage; i <= lastDigitControl; ++i) eventui::SetControlVisible(window, i, false);
    }
}

void QuestLevelNotice::CloseWhenDone(CUIBase& window) {
    // Both conditions are needed: with no matching quest the walk finishes within a few calls,
    // while the digits still have most of their six seconds left.
    if (phase != 2 || digitsShown) return;
    screens::CloseWindowLater(window.GetId());
}

void QuestLevelNotice::LoadQuestText(const std::string& dialogFile, std::string lines[3]) {
    for (int i = 0; i < 3; ++i) lines[i].clear();
    if (!IsBareDialogName(dialogFile)) return;
    const std::string path = ClientRoot() + kDialogFolder + dialogFile;
    EngineMemoryFile file;
    if (file.Open(path.c_str())) {
        const int32_t size = file.m_BufSize;
        // Larger files do not fit the dialog buffer: three empty lines.
        if (size >= 1 && size <= kMaxDialogBytes) {
            std::string text(size_t(size), '\0');
            if (file.Read(text.data(), size)) {
                // Cuts the text at the first zero byte, so padding after it does not end up in a
                // line.
                text.resize(std::char_traits<char>::length(text.c_str()));
                CutLines(text, "\r\n", lines);
            }
        }
        // A packed file that opened settles the result, even when its size was refused or the read
        // failed; the loose file is tried only when Open fails.
        file.Close();
        return;
    }
    FILE* plain = plat::OpenFile(path, "rb");
    if (!plain) return;
    std::string text;
    char buffer[1024];
    size_t got = 0;
    // Only the first three lines are wanted; the rest of a long file is not read.
    while (text.size() < 64 * 1024 && (got = std::fread(buffer, 1, sizeof buffer, plain)) > 0) text.append(buffer, got);
    std::fclose(plain);
    CutLines(text, "\n", lines);
    // The loose copy is cut at "\n" alone, so it may use either line ending; the "\r" left over
    // from "\r\n" is removed here.
    for (int i = 0; i < 3; ++i)
        if (!lines[i].empty() && lines[i].back() == '\r') lines[i].pop_back();
}

void QuestLevelNotice::PlaceOnScreen(CUIBase& window) {
    window.SetPosition((CUIBase::GetScreenWidth() - 1024) / 2, CUIBase::GetScreenHeight() / 5);
    window.UpdateChildPositions();
}
