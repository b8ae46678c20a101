#pragma once
// The newer server-choice window: four columns (kind, name, description, status) and worlds hosted
// on another server shown with their host's gate, state and load.
#include "Sheet3/UISelectServer.h"

class CUISelectServer2 : public CUISelectServerBase {
public:
    static constexpr const char* kLayout = "SeverSelect_new.ui";
    static constexpr size_t kDescriptionShown = 30;
    explicit CUISelectServer2(SelectServerSheetClass2* owner) : CUISelectServerBase(owner, kLayout) {}
    // Hosted worlds take their host's gate, extra, kind, state and load; a host that lent its
    // values to at least one world leaves the list.
    static void MergeHostedWorlds(std::vector<CServerItem>& servers);

protected:
    ServerListForm Form() const override { return ServerListForm::kMerged; }
    void Store(std::vector<CServerItem> servers) override;
    Row MakeRow(CServerItem& server, bool recommended) override;
    int LastWorldRow() const override;
    void ReportMissingField(const char* description, int line) const override;
};
