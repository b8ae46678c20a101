#pragma once
// Window 49, the messenger: one window showing one of three pages at a time, the friend list (page
// 0, "Msn_Seach_1.ui"), the block list (page 1, "Msn_Seach_2.ui") and the player search (page 2,
// "Msn_Seach_3.ui"). The server owns the lists; the pages keep display copies rebuilt from its
// answers. The window also owns the two text-entry dialogs the pages share (a name and a memo).
#include "Interface/UIBase.h"
#include "Network/MessengerMessages.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

class CUIMgr;
class CUIChildDlg;
class CUIControlListBox;
class CPlayerFindMgr;

// The place of a region and room, or text 6118 when the region table knows none.
std::string MessengerPlaceText(uint32_t region, uint32_t room);
// Reading the pages' message records: a little-endian u32, and a zero-padded text field of width bytes.
uint32_t MessengerLe32(const uint8_t* at);
std::string MessengerField(const uint8_t* at, size_t width);
// A page's request through the network core; 1 when there is none.
// Whispering through the chat line: the chat input takes the name as its whisper partner.
void MessengerChatWhisper(const std::string& name);

// What the three pages share: the window back-pointer, dragging the whole messenger by control 0,
// the tabs, and the list box of rows.
class CMessengerPage : public CUIBase {
public:
    CMessengerPage(CPlayerFindMgr* owner, const char* layout, size_t controls);
    CPlayerFindMgr* GetOwner() const { return m_owner; }
    int GetSelected() const { return m_selected; }
    void SetPosition(int x, int y) override;
    void Deactivate() override { m_active = false; }

protected:
    // A press on the title bar keeps the grab offset; true when a control took the press.
    bool PressControls();
    // While the title bar is held the messenger follows the cursor; every control sees the move.
    bool DragMessenger();
    // Close window 49, switch to the page and open it again (which activates the page).
    void SwitchTo(int page);
    void CloseMessenger();
    CUIControlListBox* ListBox(int control) const;
    // A click on the list box: its current selection, when it has one, becomes the selected row.
    void TakeListSelection(int list);
    // Empties the list box, sets font 2 and the column widths of the head controls.
    CUIControlListBox* ResetList(int list, int firstHead, int columns);
    // One row of up to five columns, colour codes 13 and 15.
    static void AddRow(CUIControlListBox* list, const std::string* columns, int count);
    // Text 1626 and the system voice 09: an action that needs a selected row.
    static void ShowNoSelection();
    // Removes every row with the id (the others keep their order), posting its name followed by
    // the text for each; the new row count.
    template <typename Row>
    static int RemoveRowsWithId(Row* rows, int count, uint32_t id, int textNumber) {
        int kept = 0;
        for (int i = 0; i < count; ++i) {
            if (rows[i].id == id) {
                PostRowName(rows[i].name, textNumber);
                continue;
            }
            if (kept != i) rows[kept] = rows[i];
            ++kept;
        }
        for (int i = kept; i < count; ++i) rows[i] = Row();
        return kept;
    }
    // A list message (its row count in byte 1, then the records): every row emptied, then filled from
    // no more records than maxRows and than the message carries; the new row count.
    template <typename Row, typename Fill>
    static int FillRowsFromList(Row* rows, int maxRows, const uint8_t* message, size_t size, size_t recordSize, Fill fill) {
        for (int i = 0; i < maxRows; ++i) rows[i] = Row();
        if (!message || size < 2) return 0;
        const int count = std::min(std::min<int>(message[1], maxRows), int((size - 2) / recordSize));
        for (int i = 0; i < count; ++i) fill(rows[i], message + 2 + size_t(i) * recordSize);
        return count;
    }
    // Whole rows swapped, equal keys never: ascending (or descending) by order(a, b) < 0.
    template <typename Row, typename Order>
    static void SortRows(Row* rows, int count, bool descending, Order order) {
        for (int i = 0; i < count; ++i)
            for (int j = 0; j + 1 < count; ++j) {
                const int o = order(rows[i], rows[j]);
                if (descending ? o > 0 : o < 0) std::swap(rows[i], rows[j]);
            }
    }
    static void PostRowName(const std::string& name, int textNumber);

    CPlayerFindMgr* m_owner;
    int m_selected = -1;
    int m_grabX = 0, m_grabY = 0;
};

struct FriendEntry {
    uint32_t id = 0;
    std::string level, name, job, place, state;
};

class CFriendList : public CMessengerPage {
public:
    static constexpr const char* kLayoutFile = "Msn_Seach_1.ui";
    static constexpr size_t kControls = 21;
    static constexpr int kMaxRows = 80, kRecordSize = messenger::kFriendRecordSize, kListSize = messenger::kFriendListSize;
    enum Control { kTitle = 0, kClose = 1, kBlockTab = 2, kSearchTab = 3, kAdd = 4, kDelete = 5, kWhisper = 6,
                   kParty = 7, kChatWhisper = 8, kRefresh = 9, kList = 10, kFirstHead = 11, kFirstSort = 16 };
    static constexpr uint32_t kListOpcode = messenger::kFriendListOpcode,
                              kAddByNameOpcode = messenger::kAddFriendByNameOpcode,
                              kAddByIdOpcode = messenger::kAddFriendByIdOpcode,
                              kDeleteOpcode = messenger::kDeleteFriendOpcode;

    explicit CFriendList(CPlayerFindMgr* owner);

    void RequestFriendList();
    static void RequestAddFriendByName(const std::string& name);
    static void RequestAddFriendById(uint32_t playerId);
    void RequestDeleteFriend();
    void OpenAddFriendDialog();
    // The 3202-byte list (fewer bytes hold fewer records): result, count, 80 records of 40 bytes.
    void SetFriendList(const uint8_t* message, size_t size);
    void OnFriendAdded(const uint8_t* record);  // 40 bytes
    void OnFriendDeleted(uint32_t playerId);
    const char* FindNameById(uint32_t playerId) const;
    void OnFriendInvite(uint32_t inviterId, const std::string& name);
    bool IsSelectedOnline() const;
    void RefreshList();
    void SortBy(int column);
    void WhisperSelected();
    void InviteSelectedToParty();
    void ChatWhisperSelected();

    int GetRowCount() const { return m_count; }
    const FriendEntry& GetRow(int index) const { return m_rows[size_t(index)]; }

    void Activate() override;
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    bool OnMouseWheel(int delta) override;
    void Update(float seconds) override;
    void Show() override;

private:
    void FillRow(FriendEntry& row, const uint8_t* record) const;
    // The checks of the row actions 6, 7 and 8: a selected row that is online.
    bool SelectedOnlineOrSay() const;
    // The name dialog's OK or Cancel, once it has one.
    void TakeDialogAnswer();

    FriendEntry m_rows[kMaxRows];
    int m_count = 0;
    bool m_descending[5] = {};
};

struct BlockEntry {
    uint32_t id = 0;
    std::string name, memo;
};

class CInterception : public CMessengerPage {
public:
    static constexpr const char* kLayoutFile = "Msn_Seach_2.ui";
    static constexpr size_t kControls = 12;
    static constexpr int kMaxRows = 50, kRecordSize = messenger::kBlockRecordSize, kListSize = messenger::kBlockListSize,
                         kMemoMax = 40;
    enum Control { kTitle = 0, kClose = 1, kFriendTab = 2, kSearchTab = 3, kBlock = 4, kUnblock = 5, kMemo = 6,
                   kList = 7, kFirstHead = 8, kSortName = 10, kSortMemo = 11 };
    static constexpr uint32_t kBlockByNameOpcode = messenger::kBlockByNameOpcode,
                              kBlockByIdOpcode = messenger::kBlockByIdOpcode, kUnblockOpcode = messenger::kUnblockOpcode,
                              kMemoOpcode = messenger::kMemoOpcode;

    explicit CInterception(CPlayerFindMgr* owner);

    bool IsBlocked(uint32_t playerId) const;
    static void RequestBlockByName(const std::string& name);
    static void RequestBlockById(uint32_t playerId);
    void RequestUnblock();
    void EditMemo();
    // Filtered, sent as 45 bytes; the row shows it only after the server's answer of 0.
    void RequestSetMemo(std::string memo);
    void OnMemoAnswer(int result);
    void OpenBlockDialog();
    void SetBlockList(const uint8_t* message, size_t size);
    void OnBlocked(const uint8_t* record);  // 66 bytes
    void OnUnblocked(uint32_t playerId);
    void RefreshList();
    void SortByName();
    void SortByMemo();

    int GetRowCount() const { return m_count; }
    const BlockEntry& GetRow(int index) const { return m_rows[size_t(index)]; }

    void Activate() override { m_active = true; }
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    bool OnMouseWheel(int delta) override;
    void Update(float seconds) override;
    void Show() override;

private:
    static void FillRow(BlockEntry& row, const uint8_t* record);
    void AddListRow(const BlockEntry& row, CUIControlListBox* list);
    void TakeDialogAnswers();

    BlockEntry m_rows[kMaxRows];
    int m_count = 0;
    bool m_descendingName = false, m_descendingMemo = false;
    bool m_memoPending = false;
    uint32_t m_pendingMemoId = 0;
    std::string m_pendingMemo;
};

struct FoundPlayerEntry {
    uint32_t id = 0;
    std::string name, job, place;
};

class CPlayerFind : public CMessengerPage {
public:
    static constexpr const char* kLayoutFile = "Msn_Seach_3.ui";
    static constexpr size_t kControls = 21;
    static constexpr int kMaxRows = 50, kRecordSize = messenger::kFoundRecordSize,
                         kResultSize = messenger::kSearchResultSize, kRequestSize = messenger::kSearchRequestSize;
    enum Control { kTitle = 0, kClose = 1, kBlockTab = 2, kFriendTab = 3, kAddFriend = 4, kBlock = 5,
                   kChatWhisper = 6, kWhisper = 7, kList = 8, kFirstHead = 9, kSearch = 12, kOption = 13,
                   kCount = 14, kNameBox = 15, kJobBox = 16, kTextBox = 17, kFirstSort = 18 };
    static constexpr uint32_t kOptionOpcode = messenger::kSearchOptionOpcode,
                              kOptionSetOpcode = messenger::kSearchOptionSetOpcode, kSearchOpcode = messenger::kSearchOpcode;

    explicit CPlayerFind(CPlayerFindMgr* owner);

    void RequestSearchOption();
    void ToggleSearchOption();
    void OnSearchOption(int value);
    void OnSearchOptionChanged(int value);
    // Reads and empties the three boxes; sends the search unless all three are empty.
    void Search();
    static bool MatchJobName(const std::string& typed, int textNumber, int& out, int code);
    static int JobCodeOf(const std::string& typed);
    void SetSearchResult(const uint8_t* message, size_t size);
    void RefreshList();
    void SortBy(int column);

    int GetRowCount() const { return m_count; }
    const FoundPlayerEntry& GetRow(int index) const { return m_rows[size_t(index)]; }
    bool GetSearchOption() const { return m_option; }
    int32_t GetStoredValue() const { return m_value; }

    void Activate() override;
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    bool OnMouseWheel(int delta) override;
    void Show() override;

private:
    // The selected row for the actions 4-7, or null after the refusal texts.
    const FoundPlayerEntry* ActionRow() const;
    std::string TakeBoxText(int control, size_t maxLength);

    FoundPlayerEntry m_rows[kMaxRows];
    int m_count = 0;
    int32_t m_value = 0;
    bool m_option = false;
    bool m_descending[3] = {};
};

class CPlayerFindMgr : public CUIBase, public screens::ModelListener {
public:
    static constexpr int kWindowId = screens::kMessengerWindow;
    static constexpr int kDialogId = 134, kNameMax = 20;
    enum Page { kFriendPage = 0, kBlockPage = 1, kSearchPage = 2 };

    explicit CPlayerFindMgr(CUIMgr* manager);
    ~CPlayerFindMgr() override;
    CUIMgr* GetManager() const { return m_manager; }
    // Window 49 of the window manager; null without it.
    static CPlayerFindMgr* Find();

    void SwitchPage(int page);
    int GetPageIndex() const { return m_page; }
    CMessengerPage* GetCurrentPage() const;
    CFriendList* GetFriendList() const { return m_friends.get(); }
    CInterception* GetInterception() const { return m_blocks.get(); }
    CPlayerFind* GetPlayerFind() const { return m_search.get(); }
    // The chat asks with the sender of every chat line.
    bool IsBlocked(uint32_t playerId) const { return m_blocks && m_blocks->IsBlocked(playerId); }

    void OpenNameDialog(const char* title);
    void OpenMemoDialog();
    void CloseDialogs();
    CUIChildDlg* GetNameDialog() const { return m_nameDialog.get(); }
    CUIChildDlg* GetMemoDialog() const { return m_memoDialog.get(); }
    // The messenger answers kept for the window go to their pages.
    void OnModelChanged(int change) override;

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
    bool CanOpen() override;
    void OnResolutionChanged() override;
    void ResetPosition() override;

private:
    std::unique_ptr<CUIChildDlg> MakeDialog(const char* title, int maxLength);

    CUIMgr* m_manager;
    std::unique_ptr<CFriendList> m_friends;
    std::unique_ptr<CInterception> m_blocks;
    std::unique_ptr<CPlayerFind> m_search;
    int m_page = kFriendPage;
    std::unique_ptr<CUIChildDlg> m_nameDialog, m_memoDialog;
    CUIChildDlg* m_modal = nullptr;
};
