#pragma once
// The five pages of the guild-war window (196): guilds information (197), reject (199), application
// (198), situation (200) and alliance situation (201). They share one skeleton (title bar, close
// button, tabs to the other pages, a guild list filled on activation) and differ in their layout,
// list request, columns and action buttons, given by one table.
#include "Interface/UIBase.h"

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

class CUIGuildWarNpcMgr;
class CUIControlItemListBox;
class CUIListBoxItem2;
struct GuildRecord;

class CUIGuildWarNpcPage : public CUIBase {
public:
    static constexpr int kTitle = 0, kClose = 1;
    // Entry sizes of the war list (0x1C21) and war situation (0x1C22) answers; entries start at 3.
    static constexpr int kWarListEntry = 77, kSituationEntry = 83, kEntriesAt = 3;

    struct Setup {
        int windowId;
        const char* layout;
        int controls;
        int listControl;
        int (*request)();  // the page's list request
        bool masterOnly;   // the guild list is the master's alone
        std::vector<std::pair<int, int>> tabs;  // control -> page id
    };

    CUIGuildWarNpcPage(const Setup& setup, CUIGuildWarNpcMgr* owner);

    CUIControlItemListBox* List() const;
    // The data value of the selected row; false without one.
    bool SelectedGuild(int32_t& guild) const;

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    bool OnMouseWheel(int delta) override;
    void Show() override;
    void Activate() override;
    void SetPosition(int x, int y) override { MoveAndPlace(x, y); }

protected:
    // An action button's release; false for controls without a role on this page.
    virtual bool OnAction(int control) { (void)control; return false; }
    // A row with the three guild cells every list starts with; null when the list cannot take it.
    CUIListBoxItem2* AddGuildRow(const GuildRecord& record);
    // A list rebuilt from a war answer's entries: a row for each entry whose guild the model knows,
    // its further cells added by fill.
    using RowFiller = std::function<void(CUIListBoxItem2& row, const GuildRecord& record, const uint8_t* entry)>;
    void FillFromAnswer(const uint8_t* answer, int count, int entrySize, const RowFiller& fill);
    // The record of an answer entry's guild, null when the model has none.
    static const GuildRecord* EntryGuild(const uint8_t* entry);

    CUIGuildWarNpcMgr* owner;
    Setup m_setup;
};

class CUIGuildWarNpc_GuildsInfoPage : public CUIGuildWarNpcPage {
public:
    static constexpr int kWindowId = 197;
    static constexpr int kMoneyText = 2, kChallenge = 7, kAlliance = 8, kEndAlliance = 10;
    explicit CUIGuildWarNpc_GuildsInfoPage(CUIGuildWarNpcMgr* owner);
    void FillGuildsInfoList();
    void Show() override;
    void Activate() override;

protected:
    bool OnAction(int control) override;
};

class CUIGuildWarNpc_RejectPage : public CUIGuildWarNpcPage {
public:
    static constexpr int kWindowId = 199;
    static constexpr int kMoneyText = 2, kAccept = 7, kRefuse = 8, kTimeText = 9;
    explicit CUIGuildWarNpc_RejectPage(CUIGuildWarNpcMgr* owner);
    void FillRejectList(const uint8_t* answer, int count);
    void Update(float seconds) override;
    void Show() override;

protected:
    bool OnAction(int control) override;
};

class CUIGuildWarNpc_ApplicationPage : public CUIGuildWarNpcPage {
public:
    static constexpr int kWindowId = 198;
    explicit CUIGuildWarNpc_ApplicationPage(CUIGuildWarNpcMgr* owner);
    void FillApplicationList(const uint8_t* answer, int count);
};

class CUIGuildWarNpc_SituationPage : public CUIGuildWarNpcPage {
public:
    static constexpr int kWindowId = 200;
    static constexpr int kFirstRowButton = 7, kLastRowButton = 18;
    static constexpr uint32_t kHostileThroughAllyColour = 0xFFFF8000u;
    explicit CUIGuildWarNpc_SituationPage(CUIGuildWarNpcMgr* owner);
    void FillSituationList(const uint8_t* answer, int count);

protected:
    bool OnAction(int control) override;
};

class CUIGuildWarNpc_AllianceSituationPage : public CUIGuildWarNpcPage {
public:
    static constexpr int kWindowId = 201;
    explicit CUIGuildWarNpc_AllianceSituationPage(CUIGuildWarNpcMgr* owner);
    void FillAllianceSituationList(const uint8_t* answer, int count);
};
