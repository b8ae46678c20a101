#pragma once
// Window 341, the loot manager: it owns the seven loot pages (all items, personal, guild, record,
// help, automatic with switch 197, assassin with switch 198), shows one of them and forwards the
// window operations to it. It keeps what the pages share (the keeper's key, the one-request flag,
// the hovered item) and takes the group-0x24 answers for them.
#include "Interface/UIBase.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"
#include "Interface3/NpcService/NpcServiceWindow.h"
#include "Network/LootRequests.h"
#include "Network/LootMessages.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CUIMgr;
class CMoneyExplain;
class NuvorItem;
class CUIBootyMgr;

// A loot result code turned into its chat line (type 6); the text alone for tests.
std::string LootResultText(int code);
void ShowLootResult(int code);

namespace loot {
// The time columns: "%d/%d,%d:%d" in local time (0/0,-1:-1 when it cannot be converted).
std::string StampText(uint32_t seconds);
}  // namespace loot

// One row of a loot list.
struct LootEntry {
    int32_t value[4] = {};
    std::string text[4];
    uint32_t firstStamp = 0, secondStamp = 0;
    uint8_t state = 0;
    std::unique_ptr<NuvorItem> item;
    void Clear();
    // Reads the 164-byte wire entry; the texts stop at their field's end.
    void Read(const uint8_t* bytes);
};

// What every loot page shares: the owner, the layout with its control-count rule, the close and tab
// buttons, dragging by the title bar and the keeper's distance.
class CUIBootyPage : public CUIBase {
public:
    struct Tab {
        int control, page;
        bool guild;
    };
    CUIBootyPage(CUIBootyMgr* owner, const char* layout, int fullCount, int closeA, int closeB,
                 std::vector<Tab> tabs);
    bool LaidOut() const { return m_laidOut; }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    void Update(float seconds) override;
    void SetPosition(int x, int y) override;

protected:
    // The page's own click of control index; false when it is no control of the page's.
    virtual bool OnControlClick(int index) = 0;
    bool FrameClick(int index);
    void Drag();
    void SetText(int control, const std::string& text, uint32_t colour = 0);
    static void Click();

    CUIBootyMgr* m_owner;
    int m_grabX = 0, m_grabY = 0;

private:
    bool m_laidOut = false;
    int m_close[2];
    std::vector<Tab> m_tabs;
};

// Page 0: the items in every loot box (30 cells).
class CUIBooty_All : public CUIBootyPage {
public:
    explicit CUIBooty_All(CUIBootyMgr* owner);
    ~CUIBooty_All() override;
    void Activate() override;
    bool OnMouseMove() override;
    void Show() override;
    void ClearItems();
    void SetItems(const uint8_t* answer);
    void DrawItems();
    int ItemCount() const { return m_count; }
    NuvorItem* Item(int i) const { return i >= 0 && i < loot::kAllItems ? m_items[i].get() : nullptr; }

protected:
    bool OnControlClick(int index) override { return FrameClick(index); }

private:
    int m_count = 0;
    std::unique_ptr<NuvorItem> m_items[loot::kAllItems];
};

// The list pages (personal, guild, automatic, assassin): one or two lists of six rows.
class CUIBootyListPage : public CUIBootyPage {
public:
    struct Columns {
        int time = -1;
        int texts[3][2] = {{-1, 0}, {-1, 0}, {-1, 0}};  // {first control, text index}
        int fee = -1;
        int emptyFrom = -1, emptyTo = -1;
    };
    struct Spec {
        const char* layout;
        int fullCount;
        int closeA, closeB;
        std::vector<Tab> tabs;
        int lists;
        uint8_t kind[2];
        int claimButton;       // -1: none
        int claimState[2];     // -1: none
        int rows[2];           // first row button of each list
        int prev[2], next[2], counter[2];
        Columns columns[2];
        int dimState;          // -1: never
        bool selection;
        const char* reason;    // null: no claims
    };
    struct List {
        LootEntry rows[loot::kEntries];
        int16_t page = 0, pageCount = 0;
    };

    CUIBootyListPage(CUIBootyMgr* owner, const Spec& spec);
    ~CUIBootyListPage() override;
    void Activate() override;
    bool OnMouseMove() override;
    void Show() override;

    void RequestLists(bool fromStart);
    bool RequestListPage(uint8_t kind, int page);
    void PrevList(int list);
    void NextList(int list);
    void PrevFirstList() { PrevList(0); }
    void NextFirstList() { NextList(0); }
    void PrevSecondList() { PrevList(1); }
    void NextSecondList() { NextList(1); }
    void FillList(int list, const uint8_t* answer);
    void FillFirstList(const uint8_t* answer) { FillList(0, answer); }
    void FillSecondList(const uint8_t* answer) { FillList(1, answer); }
    void ClearList(int list);
    void ClearFirstList() { ClearList(0); }
    void ClearSecondList() { ClearList(1); }
    void ClaimSelected();
    bool SendGetItem(uint32_t itemId);
    void OnGetItemResult(const uint8_t* answer);
    void DrawLists();
    // The fee column: trunc(rate x 0.01 x attribute 3 of the item's script).
    static int64_t Fee(const NuvorItem* item, bool secondList);

    const List& GetList(int list) const { return m_lists[list]; }
    int Selected(int list) const { return m_selected[list]; }
    uint8_t Kind(int list) const { return m_spec.kind[list]; }
    int Lists() const { return m_spec.lists; }

protected:
    bool OnControlClick(int index) override;

private:
    Spec m_spec;
    List m_lists[2];
    int m_selected[2] = {-1, -1};
};

class CUIBooty_Person : public CUIBootyListPage {
public:
    explicit CUIBooty_Person(CUIBootyMgr* owner);
};
class CUIBooty_Guild : public CUIBootyListPage {
public:
    explicit CUIBooty_Guild(CUIBootyMgr* owner);
};
class CUIBooty_Auto : public CUIBootyListPage {
public:
    explicit CUIBooty_Auto(CUIBootyMgr* owner);
    void PrevPage() { PrevList(0); }
    void NextPage() { NextList(0); }
};
class CUIBooty_Assassin : public CUIBootyListPage {
public:
    explicit CUIBooty_Assassin(CUIBootyMgr* owner);
};

// Page 4: the help text.
class CUIBooty_Help : public CUIBootyPage {
public:
    explicit CUIBooty_Help(CUIBootyMgr* owner);
    void Activate() override { m_active = true; }
    bool OnMouseMove() override;
    bool OnMouseWheel(int delta) override;
    void Show() override;

protected:
    bool OnControlClick(int index) override { return FrameClick(index); }
};

// Page 3: the record of past entries with money amounts, ten rows a page.
class CUIBooty_Record : public CUIBootyPage {
public:
    struct Row {
        uint32_t key = 0, unread = 0, itemType = 0, kept = 0, flagPresent = 0, flagCode = 0;
        uint32_t firstStamp = 0, secondStamp = 0;
        uint64_t amount = 0;
    };
    explicit CUIBooty_Record(CUIBootyMgr* owner);
    ~CUIBooty_Record() override;
    void Activate() override;
    bool OnMouseMove() override;
    void Show() override;

    void FillRecords(const uint8_t* answer);
    void ClearRecords();
    void PrevPage();
    void NextPage();
    void ClaimRecords();
    void OnGetRecordDone();
    bool RequestRecordPage(int page);
    void DrawRecords();

    int RowCount() const { return m_rowCount; }
    int Page() const { return m_page; }
    int PageCount() const { return m_pageCount; }
    const Row& GetRow(int i) const { return m_rows[i]; }
    uint64_t Total() const { return m_total; }
    bool TipShown() const { return m_tip != 0; }

protected:
    bool OnControlClick(int index) override;

private:
    int16_t m_rowCount = 0, m_page = 0, m_pageCount = 0;
    Row m_rows[loot::kRecordRows];
    std::unique_ptr<CMoneyExplain> m_money;
    uint8_t m_tip = 0;
    uint64_t m_total = 0;
};

class CUIBootyMgr : public CUIBase, public NpcServiceWindow, public screens::ModelListener {
public:
    static constexpr int kWindowId = screens::kLootWindow;
    // What the model kept for this window, read when it is told.
    void OnModelChanged(int change) override;
    static constexpr int kPages = 7;
    enum Page : int { kAll = 0, kPerson = 1, kGuild = 2, kRecord = 3, kHelp = 4, kAuto = 5, kAssassin = 6 };

    explicit CUIBootyMgr(CUIMgr* manager);
    ~CUIBootyMgr() override;
    CUIMgr* GetManager() const { return m_manager; }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    bool OnMouseWheel(int delta) override;
    void Update(float seconds) override;
    void Show() override;
    void Activate() override;
    void Deactivate() override;
    void SetPosition(int x, int y) override;
    bool HitTest() override;

    void SelectPage(int index);
    bool IsNearLootNpc() const;
    bool CheckGuildMember();

    void OnListAnswer(const uint8_t* body);
    void OnRecordAnswer(const uint8_t* body);
    void OnAllListAnswer(const uint8_t* body);
    void OnGetItemAnswer(const uint8_t* body);
    void OnGetRecordAnswer(const uint8_t* body);

    CUIBase* ShownPage() const { return m_shown; }
    int ShownIndex() const { return m_shownIndex; }
    CUIBase* GetPage(int index) const { return index >= 0 && index < kPages ? m_pages[index].get() : nullptr; }
    CUIBooty_All* AllPage() const;
    CUIBootyListPage* ListPage(int index) const;
    CUIBooty_Record* RecordPage() const;

    uint8_t isBusy = 0;
    NuvorItem* hoveredItem = nullptr;
    int16_t missingTabs = 0;

private:
    CUIMgr* m_manager;
    CUIBase* m_shown = nullptr;
    int16_t m_shownIndex = -1;
    std::unique_ptr<CUIBase> m_pages[kPages];
};
