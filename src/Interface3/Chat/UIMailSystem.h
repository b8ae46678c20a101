#pragma once
// The base of the two mail list windows (received mails 481, mailbox 482): two stored pages (one per
// sub-tab), paging, the six rows with their check boxes, the selection queue of a delete, and the
// operations every mail window shares (switching the three tabs, closing the mail system, the
// one-second click guard, the distance rule, refreshing the open list). Also the cell that shows an
// attached item in a mail window.
#include "EngineLib/Src/actor/NuvorBaseResource.h"
#include "Network/MailRecords.h"
#include "Interface/UIHelperBase.h"
#include "Interface/UIReportCtrl.h"

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CUIControlBase;
class NuvorItem;
namespace gfx { class Texture; }

namespace KavelUIHelper {

// One attached item shown at a control of a mail window.
class MailItemCell {
public:
    MailItemCell() = default;
    ~MailItemCell() { Release(); }
    MailItemCell(const MailItemCell&) = delete;
    MailItemCell& operator=(const MailItemCell&) = delete;

    // Owned cells keep a copy of the item; others refer to it.
    void Init(CUIControlBase* control, NuvorItem* item, bool owned, bool showInfo, bool pendingMode);
    void InitFromId(CUIControlBase* control, const NuvorID2& id, bool showInfo, bool pendingMode);
    void InitFromRecord(CUIControlBase* control, const QR_ITEM& record, bool showInfo, bool pendingMode);
    void Release();
    void ClearItemMark();
    // The icon over the control; in pending mode only while the item awaits its request, greyed.
    void Draw(int srcX, int srcY, int srcW, int srcH);

    NuvorItem* GetItem() const { return m_item; }
    CUIControlBase* GetControl() const { return m_control; }
    void SetControl(CUIControlBase* control) { m_control = control; }
    // The picture drawn in place of the item's icon (the several-items and money marks).
    void SetIcon(const ResHandle& icon) { m_icon = icon; }

private:
    bool m_owned = false;
    bool m_showInfo = false;
    bool m_pendingMode = false;
    NuvorItem* m_item = nullptr;
    CUIControlBase* m_control = nullptr;
    // The picture by its resource handle, never its texture: the resource manager may free an icon's
    // texture and make it again.
    ResHandle m_icon;
};

class CUIMailSystem : public UIHelperTableWindow<CUIMailSystem>, public UIHelperReportCtrl {
public:
    static constexpr int kReceiveWindow = 481, kBoxWindow = 482, kSendWindow = 483, kReadWindow = 484;
    static constexpr int kDeleteWindow = 486, kBoxDeleteWindow = 487;
    static constexpr int kRows = 6;
    static constexpr float kPostDistance = 1000.0f;
    using Handler = void (CUIMailSystem::*)(const UIEventRecord&);

    CUIMailSystem(int windowId, const char* layout);
    ~CUIMailSystem() override;

    // ---- the slots the two list windows fill ----
    virtual void OpenMail(int row);
    virtual int ClampPageLimit() { return 0; }
    virtual void CreateRowControls() {}
    virtual void ClearRows() {}
    virtual void RequestMailList() {}
    virtual void UpdateList() {}
    virtual void FillRow(int row, const std::string& attachmentText, const MailListPage& page) {
        (void)row, (void)attachmentText, (void)page;
    }

    // ---- shared operations ----
    void RequestMailListPage(int32_t listType);
    void RequestBothMailLists(int32_t first, int32_t second);
    void PreviousPage();
    void NextPage();
    // The page count of the sub-tab of the page's own list type.
    void SetPageCounts(int32_t total, int32_t listType);
    void SetPageCounts(int32_t total) { SetPageCounts(total, m_listType); }
    void ShowPageNumber();
    void SetTabButtons(int a, int b, int c, bool pressed);
    void SetSubTabButtons(int a, int b);
    void CollectCheckedRows(std::deque<int>& queue);
    void SetAllChecks(bool value);
    bool AreAllChecked();
    void ResetListWindow();
    bool SelectionHasAttachments(const std::deque<int>& queue) const;
    void DeleteNextSelected();
    void ConfirmDeleteSelected(int dialogId);
    // The delete button: refused while a mail is being read.
    void DeleteChecked(int dialogId);
    // The page answer for this window's list type: the page is kept in its sub-tab's buffer.
    MailListPage& PageOf(int32_t listType) { return (listType & kMailSecondTabBit) ? m_pages[1] : m_pages[0]; }
    MailListPage& ShownPage() { return m_pages[m_secondTab ? 1 : 0]; }

    static void SwitchMailTab(int windowId);
    static void SyncMailWindowPositions(int x, int y);
    static void CloseMailSystem();
    static void CloseMailSystemAndDialogs();
    static void RefreshOpenMailList();
    // The distance rule: true when the player walked away from the post NPC and the mail closed.
    static bool ApplyDistanceRule(const EntityKey& postNpc);
    // The one-second guard of the tab buttons: false while it runs, else it starts.
    static bool PassClickGuard();
    static IntervalTimer* ClickGuard();

    // ---- state read by the answers ----
    int32_t GetListType() const { return m_listType; }
    bool IsSecondTab() const { return m_secondTab; }
    int GetCurrentPage(bool second) const { return m_currentPage[second ? 1 : 0]; }
    int GetPageCount(bool second) const { return m_pageCount[second ? 1 : 0]; }
    void SetCurrentPage(bool second, int page) { m_currentPage[second ? 1 : 0] = page; }
    const std::vector<MailRecord>& Records() const { return m_records; }
    std::deque<int>& SelectionQueue() { return m_selection; }
    int CheckBoxIndex(int row) const { return m_checkBoxes[size_t(row)]; }

    void Update(float seconds) override;
    bool OnMouseMove() override;
    // Keeps the control of the event for handlers shared by a row of buttons.
    void OnButtonEvent(int index, int event, const UIEventRecord& record) override {
        m_eventControl = index;
        UIHelperTableWindow<CUIMailSystem>::OnButtonEvent(index, event, record);
    }

protected:
    void SetRowText(int control, const std::string& text, uint32_t colour);
    static uint32_t KindColour(int32_t kind);
    static int32_t DaysLeft(int32_t expiry);
    void RegisterButton(int index, Handler handler) { m_buttonHandlers.Register(index, kLButtonUp, handler); }

    std::array<MailListPage, 2> m_pages;
    int32_t m_listType = kMailReceived;
    bool m_secondTab = false;
    int m_currentPage[2] = {1, 1};
    int m_pageCount[2] = {1, 1};
    std::vector<MailRecord> m_records;
    std::map<int, std::array<int, kRows>> m_valueColumns, m_labelColumns;
    std::array<int, kRows> m_checkBoxes{};
    int m_pageBox = -1;
    std::deque<int> m_selection;
    int m_eventControl = -1;
};

}  // namespace KavelUIHelper
