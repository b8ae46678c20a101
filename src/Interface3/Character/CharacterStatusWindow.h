#pragma once
// The status page of the character window (339), laid out by "Characterstatus_Hcs.ui" (79 controls):
// level, name, race, class and guild lines, the six base stats with their raise buttons, the values
// of the status record with a bonus column, movement speed, weight and the title selector. Entry 0
// of the selector is "no title"; entry i + 1 is the title window's completed title i.
#include "EntityObject/CharacterStatSheet.h"
#include "Interface/UIBase.h"

#include <cstdint>
#include <string>
#include <vector>

class CCharacterWindowManager;
class CPlayer;
struct CharacterStatusRecord;

class CCharacterStatusWindow : public CUIBase {
public:
    static constexpr size_t kControlCount = 79;
    static constexpr int kClose = 1, kFirstRaise = 2, kLastRaise = 7, kFirstValue = 14, kLastBaseValue = 19;
    static constexpr int kTitleSelector = 50, kFrameOrigin = 51, kFirstTab = 52, kLastTab = 55;
    static constexpr int kFirstHighlight = 64, kLastHighlight = 71;
    static constexpr int kCurrentTitleList = 75, kPreviewTitleList = 76, kCurrentTitleName = 77, kPreviewTitleName = 78;
    static constexpr int kNoTitleText = 2851, kFirstTooltipText = 90110;

    explicit CCharacterStatusWindow(CCharacterWindowManager* owner);
    // The page of window 339, null without that window.
    static CCharacterStatusWindow* Find();

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Show() override;
    void Deactivate() override;
    int GetControlIndexByName(std::string name) override;

    // The record's eight 16-bit values (points, skill points, then the six base values b0..b5):
    // the sheet takes b0..b5 as stats 0, 3, 2, 4, 1, 5 with the player's type word and level.
    void SetBaseStats(uint32_t typeWord, int16_t level, const int16_t record[8]);
    const CharacterStatSheet& GetStatSheet() const { return m_sheet; }
    static int GetLifeBonusAtLevel(int level);
    static int GetManaBonusAtLevel(int level);
    // Control 51's position: the place of the pages beside this one.
    bool GetFrameOrigin(int& x, int& y) const;
    // The movement speed the page shows (truncated there).
    static float GetMoveSpeed();
    // The record value at byte n of the status record the player last applied (n a multiple of 4
    // below 108; 74 gives the 16-bit value there); 0 outside.
    static int32_t RecordValue(const CharacterStatusRecord& status, int byte);

    struct TitleChoice {
        int32_t titleId = -1;
        std::string name;
    };
    // Makes the title current (-1 none): the selector shows its entry and list 75 its effects; an
    // id no entry holds changes nothing but the stored id.
    void SelectTitle(int32_t titleId);
    // A title gained: one more selector entry.
    void AddTitleName(const std::string& name, int32_t titleId);
    // Titles lost or reloaded: the selector is refilled from the title window's completed list.
    void RebuildTitleList();
    // Sends 0x1A2A for selector entry n (0: no title); nothing without the title window.
    bool RequestTitle(int entry);

    int32_t GetCurrentTitleId() const { return s_currentTitleId; }
    int GetSelectedEntry() const { return m_selectedEntry; }
    const std::string& GetCurrentTitleName() const { return m_currentName; }
    const std::vector<TitleChoice>& GetChoices() const { return m_choices; }

    // A one-point raise went out and waits for its answer; the answer, a refused send and closing
    // window 339 clear it.
    bool IsPending() const { return m_pending; }
    void ClearPending() { m_pending = false; }
    int GetHoveredStat() const { return m_hoveredStat; }
    // The tab highlight pair of tab control c shows, the other images 64..71 hide.
    void ShowTabHighlight(int tabControl);

private:
    void FillTexts(CPlayer* player);
    void FillTitleList(int list, int titleEntry);
    void ShowBaseStatTooltip(CPlayer* player);
    bool OnRaise(int stat);

    CCharacterWindowManager* m_owner;
    int m_dragX = 0, m_dragY = 0;
    bool m_pending = false;
    int m_hoveredStat = -1;
    CharacterStatSheet m_sheet;
    std::vector<TitleChoice> m_choices;
    int m_selectedEntry = 0;
    std::string m_currentName;
    // The current title survives closing the window (and the window itself).
    static int32_t s_currentTitleId;
};
