#pragma once
// Window 488, laid out by "post_list.ui": the list from which the player picks the recipient of a
// mail. Tab 0 lists friends and party members, tab 1 the guild's members; the answers of the
// friend, party and guild messages keep both lists whether the window is open or not. Picking a
// name writes it into the send-mail window's recipient box.
#include "Interface/UIHelperBase.h"
#include "Interface/UIReportCtrl.h"
#include "utility/ScreenPort.h"

#include <cstdint>
#include <string>
#include <vector>

class CUIMgr;

namespace KavelUIHelper {

class CUIFriendORGuildList : public UIHelperBase, public UIHelperReportCtrl, public screens::ModelListener {
public:
    static constexpr int kWindowId = 488;
    static constexpr int kSendMailWindow = 483;
    static constexpr int kRecipientBox = 18;
    enum Control { kDragHandle = 0, kClose = 1, kOk = 2, kCancel = 3, kFriendTab = 4, kGuildTab = 5, kList = 6 };
    static constexpr const char* kIdColumn = "ID";

    CUIFriendORGuildList(int windowId, const char* layout);

    // Window 488 of the window manager, null when there is none.
    static CUIFriendORGuildList* Find();

    void Activate() override;

    // An emptied list clears the rows when it is the one shown.
    void OnModelChanged(int change) override;

    void ShowNames(const std::vector<std::string>& names);
    // The chosen name into the send-mail window's recipient box, when that window has one.
    void HandOverName();

    const std::vector<std::string>& FriendNames() const;
    const std::vector<std::string>& GuildNames() const;
    int GetShownTab() const { return m_tab; }
    const std::string& GetChosenName() const { return m_chosen; }

    void OnTreeEvent(int, int, const UIEventRecord&) override {}
    void OnCheckBoxEvent(int, int, const UIEventRecord&) override {}
    void OnListBoxEvent(int index, int event, const UIEventRecord& record) override;
    void OnOtherEvent(int, int, const UIEventRecord&) override {}
    void OnEditBoxEvent(int, int, const UIEventRecord&) override {}
    void OnComboBoxEvent(int, int, const UIEventRecord&) override {}
    void OnButtonEvent(int index, int event, const UIEventRecord& record) override;

    // The text kept in a row's "ID" cell; false when the row has none.
    bool GetItemText(int row, std::string& out) const;

private:
    // Sets the row's "ID" cell once; false when it is set already.
    bool SetItemText(int row, const std::string& text);
    void SetTabButtons(int pressed, int released);
    void ShowTab(int tab);
    void Close();

    int m_tab = 0;
    std::string m_chosen;
};

}  // namespace KavelUIHelper
