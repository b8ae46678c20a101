/*
 * Prepares a received server list for display. Store merges hosted worlds with their hosts before
 * it keeps the list, so LastWorldRow searches the merged entries. MakeRow turns one entry into
 * texts and a colour, and may change that entry's state as it does so. Texts are fetched by
 * number, and a missing table or text gives an empty string.
 */
#include "Interface3/UISelectServer2.h"

#include "EngineLib/Src/render/NuvorException.h"
#include "app/state/ClientLoginInfo.h"
#include "tables/TextMgr.h"

namespace {
std::string Text(int number) {
    CTextMgr* texts = CTextMgr::GetInstance();
    const char* text = texts ? texts->GetText(number) : nullptr;
    return text ? std::string(text) : std::string();
}
}  // namespace

void CUISelectServer2::MergeHostedWorlds(std::vector<CServerItem>& servers) {
    // The index moves on only when nothing was erased, because erasing shifts the next entry into
    // the same place. With entries (server 3, world 3) and (server 3, world 4), the second takes
    // the first one's gate and the first disappears; without the second, the first stays.
    for (size_t host = 0; host < servers.size();) {
        const CServerItem& h = servers[host];
        bool lent = false;
        if (h.serverNo == h.worldNo) {
            for (size_t i = 0; i < servers.size(); ++i) {
                CServerItem& world = servers[i];
                if (i == host || world.serverNo != h.serverNo || world.worldNo == h.worldNo) continue;
                world.address = h.address;
                world.port = h.port;
                world.extra = h.extra;
                world.kind = h.kind;
                world.state = h.state;
                world.load = h.load;
                lent = true;
            }
        }
        if (lent) servers.erase(servers.begin() + std::ptrdiff_t(host));
        else ++host;
    }
}

void CUISelectServer2::Store(std::vector<CServerItem> servers) {
    MergeHostedWorlds(servers);
    m_servers = std::move(servers);
}

CUISelectServerBase::Row CUISelectServer2::MakeRow(CServerItem& server, bool recommended) {
    Row row;
    int kindText = 93;
    switch (server.kind) {
        case 1: kindText = 98; break;
        case 2: kindText = 94; break;
        case 3: kindText = 95; break;
        default: break;
    }
    row.kindText = Text(kindText);
    if (server.worldNo != server.serverNo) row.kindText += Text(99);
    row.text = server.name;
    row.description = server.description.size() > kDescriptionShown
                          ? server.description.substr(0, kDescriptionShown) + "..."
                          : server.description;
    if (server.state > 0) {
        row.colour = server.kind == 1 || recommended ? 0xFF00FF00 : 0xFFFFFFFF;
        // A load of 60 keeps the colour chosen above, 61 to 95 turns the row orange and 96 or more
        // red. At 100 the entry itself is set to state 0, so this row still shows text 129 but a
        // later row made from the same entry shows text 74.
        if (server.load <= 60) {
            row.status = Text(92);
        } else if (server.load <= 95) {
            row.status = Text(73);
            row.colour = 0xFFFF8000;
        } else {
            row.status = Text(129);
            row.colour = 0xFFFF0000;
            if (server.load >= 100) server.state = 0;
        }
    } else {
        row.colour = 0xFFFF0000;
        row.status = Text(74);
    }
    // The recommendation replaces the status text but keeps the load colour. The row is not in
    // m_rows yet, so the current size is the index it gets when appended next.
    if (recommended) {
        m_recommended = true;
        m_recommendedRow = int(m_rows.size());
        row.status = Text(123);
    }
    return row;
}

int CUISelectServer2::LastWorldRow() const {
    for (size_t i = 0; i < m_servers.size(); ++i)
        if (m_servers[i].worldNo == ClientLoginInfo.LastWorldNo) return int(i);
    return -1;
}

void CUISelectServer2::ReportMissingField(const char* description, int line) const {
    NuvorException(10, description, "no function info", "Interface3/UISelectServer2", line);
}
