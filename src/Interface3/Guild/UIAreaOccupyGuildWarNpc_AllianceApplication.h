#pragma once
// Page 208 of window 204 ("GuildWar_3.ui"): the guilds open to a war alliance, 60 to a page, with a
// search by name, a request per row and the break of the own alliance.
#include "Interface3/Guild/UIAreaOccupyGuildWarNpcPage.h"

#include <cstdint>
#include <string>

class CUIControlEditBox;
class CUIControlItemListBox;

class CUIAreaOccupyGuildWarNpc_AllianceApplication : public CUIAreaOccupyGuildWarNpcPage {
public:
    static constexpr int kWindowId = 208;
    static constexpr size_t kControlCount = 53;
    static constexpr int kRowSlots = 13, kFirstRowControl = 6, kBreak = 45, kSearch = 46, kSearchBox = 47, kList = 48,
                         kPrevious = 49, kNext = 50, kPreviousOff = 51, kNextOff = 52;
    // Row states: no row control, the request button, (never used), the allied-row control.
    static constexpr int kNoRow = -1, kAskRow = 0, kAlliedRow = 2;
    explicit CUIAreaOccupyGuildWarNpc_AllianceApplication(CUIAreaOccupyGuildWarNpcMgr* owner);
    ~CUIAreaOccupyGuildWarNpc_AllianceApplication() override;

    void Activate() override;
    void Deactivate() override;
    void Show() override;
    bool OnLButtonUp() override;

    void SetPage(int page, int pageCount);
    void RefreshList();
    void SelectSearchedGuild();
    void RequestAlliance(int index);
    void RequestPage();
    void UpdateRowStates();
    // Answers passed on by the manager (result 0 already checked there).
    void OnRequestSent(int32_t guild);
    void OnAllianceAnswer(bool accepted, int32_t askingGuild, int32_t otherGuild, const std::string& otherName);
    void OnAllianceBroken(int32_t formerAlly);

    int CurrentPage() const { return m_currentPage; }
    int RowState(int slot) const { return slot >= 0 && slot < kRowSlots ? m_rowStates[slot] : kNoRow; }
    CUIControlItemListBox* List() const;
    CUIControlEditBox* SearchBox() const;

private:
    int m_rowStates[kRowSlots];
    int m_currentPage = 1;
};
