#pragma once
// The server choice: the web server list fetched for the logged-in account, shown as rows with the
// server's kind, state and load; a recommended server is marked, the player picks a row by mouse or
// keys, and the choice becomes ChosenServer before the gate frame is asked for. Two window
// versions read the same list: CUISelectServer keeps one row per server number, CUISelectServer2
// (Interface3/UISelectServer2.h) merges worlds hosted on another server into their host's values.
#include "Interface/UIBase.h"
#include "Sheet3/LoginAnswers.h"
#include "app/ServerItem.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

class SelectServerSheetClass2;

// The list's web address: the login base address with the account, nation, test flag and version.
std::string ServerListAddress();

class CUISelectServerBase : public CUIBase {
public:
    struct Row {
        std::string kindText;
        std::string text;         // the row text (first window) or the name (second)
        std::string description;  // second window only
        std::string status;
        uint32_t colour = 0xFFFFFFFF;
    };

    CUISelectServerBase(SelectServerSheetClass2* owner, const char* layout);

    // Empties the list and fetches it anew (nothing while the window is not enabled).
    virtual void Refresh();
    // Fetches, reads and shows the list; a failed request shows its web-login error.
    void RequestServerList();
    // Takes a list read elsewhere (the account link's list answer) and shows it.
    void ShowServers(std::vector<CServerItem> servers, int records);
    void ClearServers();

    bool IsSelectable(int row) const;
    const CServerItem* FindServer(int row) const;
    void SelectDefaultServer();
    void SelectPrevServer();
    void SelectNextServer();
    // Stores the server of a row as ChosenServer and asks for the gate frame.
    void SelectServer(int row);

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnLButtonDblClk() override;
    bool OnMouseMove() override;
    bool OnKeyDown(int vk, int flags) override;
    bool OnMouseWheel(int delta) override;
    void Show() override;

    int GetSelected() const { return m_selected; }
    int GetRecommendedRow() const { return m_recommendedRow; }
    bool HasRecommendedMark() const { return m_recommended; }
    const std::vector<CServerItem>& GetServers() const { return m_servers; }
    const std::vector<Row>& GetRows() const { return m_rows; }
    int GetRecordCount() const { return m_records; }
    int GetFirstVisibleRow() const { return m_firstVisibleRow; }

protected:
    // The rows the default choice counts: the shown servers here, every record read in the first window.
    virtual int DefaultChoiceCount() const { return int(m_servers.size()); }
    // How many rows the list control shows at once (at least 1).
    int VisibleRows() const;
    virtual ServerListForm Form() const = 0;
    // Stores the records read in the window's own way.
    virtual void Store(std::vector<CServerItem> servers) = 0;
    // The row of one server.
    virtual Row MakeRow(CServerItem& server, bool recommended) = 0;
    // The row the last chosen world lies in, -1 when none.
    virtual int LastWorldRow() const = 0;
    virtual void ReportMissingField(const char* description, int line) const = 0;
    void Fill();
    int RowAtCursor() const;
    void Select(int row) { m_selected = row; }

    SelectServerSheetClass2* m_owner;
    std::vector<CServerItem> m_servers;  // in row order
    std::vector<Row> m_rows;
    int m_records = 0;
    int m_selected = -1;
    bool m_recommended = false;
    int m_recommendedRow = -1;
    int m_firstVisibleRow = 0;
};

class CUISelectServer : public CUISelectServerBase {
public:
    static constexpr const char* kLayout = "SeverSelect.ui";
    explicit CUISelectServer(SelectServerSheetClass2* owner) : CUISelectServerBase(owner, kLayout) {}
    // The row of the first server with that number, -1 when none.
    int FindServerRow(int serverNo) const;

protected:
    ServerListForm Form() const override { return ServerListForm::kGrouped; }
    void Store(std::vector<CServerItem> servers) override;
    Row MakeRow(CServerItem& server, bool recommended) override;
    int LastWorldRow() const override;
    // A repeated server number is dropped from the rows but still counted.
    int DefaultChoiceCount() const override { return std::max(m_records, int(m_servers.size())); }
    void ReportMissingField(const char* description, int line) const override;
};
