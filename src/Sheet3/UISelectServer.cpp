/*
 * Fetches the web server list, turns it into coloured rows and sends the player on to the gate
 * with the chosen server. Data runs one way: Refresh asks the web, RequestServerList reads the
 * answer, ShowServers stores the records through the window's own Store, and Fill builds one row
 * per stored server before it picks a selection. Rows and servers share one index, so the
 * selection, the recommended row and the first visible row are plain row numbers that ClearServers
 * resets together. Mouse and keys change the selection; SelectServer copies the record and posts
 * the frame change. The sheet forwards its events to one of two windows.
 */
#include "Sheet3/UISelectServer.h"

#include "EngineLib/Src/render/NuvorException.h"
#include "EngineLib/Src/render/NuvorSoundSystem.h"
#include "Frame/SceneRequest.h"
#include "Frame/DocFrame.h"
#include "Frame/SheetManager.h"
#include "Interface/InputDeviceClass.h"
#include "EntityObject/MouseHandler.h"
#include "Interface/UIControlListBox.h"
#include "Interface/UIMsgBoxMgr.h"
#include "Interface3/UISelectServer2.h"
#include "Sheet3/LoginSheetClass3.h"
#include "Sheet3/SelectServerSheet.h"
#include "Text/FontClass.h"
#include "app/state/ClientLoginInfo.h"
#include "app/state/ContentsManager.h"
#include "app/state/DeveloperTrace.h"
#include "app/base/BugReport.h"
#include "platform/Http.h"
#include "tables/TextMgr.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

// Gives an empty string when the text table or the text itself is absent, so callers can join the
// result to other text without a null test.
std::string ServerText(int number) {
    CTextMgr* texts = CTextMgr::GetInstance();
    const char* text = texts ? texts->GetText(number) : nullptr;
    return text ? std::string(text) : std::string();
}

void PlayServerClick() {
    if (NuvorSoundSystem* sound = NuvorSoundSystem::GetInstance()) sound->PlaySound("click.wav", false, 0.0f);
}

// Controls 0 and 1 are the connect and back buttons tested in OnLButtonUp; this one only lends its
// rectangle to the rows, which Show draws itself.
constexpr int kListControl = 2;

}  // namespace

std::string ServerListAddress() {
    const CClientLoginInfo& v = ClientLoginInfo;
    // A mode above 0 picks the ServerListall5 page. Account, nation and version are
    // percent-encoded so that a character such as & inside them cannot start a new query field;
    // the test flag is a plain number.
    std::string address = LoginBaseAddress() +
                          (v.ServerListMode > 0 ? "/KavelAuth/ServerListall5.asp?id=" : "/KavelAuth/ServerList5.asp?id=") +
                          plat::PercentEncode(v.LoginId) + "&nation=" + plat::PercentEncode(v.NationCode) +
                          "&test=" + std::to_string(v.TestClient) + "&ver=" + plat::PercentEncode(v.ClientVersion);
    // An overlong address is cut at its end, one character short of the buffer size, so the
    // version field is the first to suffer.
    if (address.size() > kLoginAnswerBufferSize - 1) address.resize(kLoginAnswerBufferSize - 1);
    return address;
}

// ---- the shared window body ----

CUISelectServerBase::CUISelectServerBase(SelectServerSheetClass2* owner, const char* layout)
    : CUIBase(kInnerWindowId), m_owner(owner) {
    // The controls come from the layout, so it has to be loaded before their positions can be
    // updated.
    LoadLayout(layout);
    UpdateChildPositions();
}

// Row numbers mean nothing once the list changes, so they are reset with it. -1 stands for no
// selected and no recommended row.
void CUISelectServerBase::ClearServers() {
    m_servers.clear();
    m_rows.clear();
    m_records = 0;
    m_selected = -1;
    m_recommended = false;
    m_recommendedRow = -1;
    m_firstVisibleRow = 0;
}

void CUISelectServerBase::Refresh() {
    ClearServers();
    RequestServerList();
    m_firstVisibleRow = 0;
}

void CUISelectServerBase::RequestServerList() {
    const std::string address = ServerListAddress();
    std::string answer(kServerListBufferSize, '\0');
    const int result = PostLoginRequest(address.c_str(), answer.data(), uint32_t(answer.size()), "");
    // A failed request shows its error but does not return: the answer is still read, and
    // ShowServers replaces the old rows with whatever it yields.
    if (result < 0) {
        if (CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance()) boxes->ShowWebLoginError(result);
    }
    // The buffer was zero-filled to its full size; this shortens it to the text before the first
    // zero. A buffer filled to the end still works, because c_str() ends with a zero of its own.
    answer.resize(std::strlen(answer.c_str()));
    ServerListRead read = ReadServerList(answer, Form());
    for (int i = 0; i < read.missingFields; ++i) ReportMissingField("parse the server list error", __LINE__);
    if (read.missingLoad) ReportMissingField("parse the server use", __LINE__);
    // The record count travels beside the servers because Store may keep fewer of them, and
    // DefaultChoiceCount of the first window needs the number read.
    ShowServers(std::move(read.servers), read.records);
    const std::string line = "server list: " + std::to_string(m_rows.size()) + " rows";
    DeveloperTrace(line.c_str());
}

// The order matters: clearing also zeroes the record count, so the count is set after it, and Fill
// needs both the count and the stored servers.
void CUISelectServerBase::ShowServers(std::vector<CServerItem> servers, int records) {
    ClearServers();
    m_records = records;
    Store(std::move(servers));
    Fill();
}

void CUISelectServerBase::Fill() {
    m_rows.clear();
    // The recommended server: the first open one with the lowest load below 100.
    int recommended = -1;
    // The choice is made before any row is built, because MakeRow may change a server's state. The
    // strict comparison lets the earlier server win a tie: loads 40, 25, 25 give index 1.
    for (size_t i = 0; i < m_servers.size(); ++i) {
        const CServerItem& s = m_servers[i];
        if (s.state > 0 && s.load < 100 && (recommended < 0 || s.load < m_servers[size_t(recommended)].load))
            recommended = int(i);
    }
    for (size_t i = 0; i < m_servers.size(); ++i) {
        const bool isRecommended = int(i) == recommended;
        m_rows.push_back(MakeRow(m_servers[i], isRecommended));
    }
    if (m_servers.empty()) return;
    // Runs after the rows are built, so a server that MakeRow has just closed is not preselected.
    // Row 0 and -1 both go on to the default choice.
    const int last = LastWorldRow();
    if (last > 0 && IsSelectable(last)) m_selected = last;
    else SelectDefaultServer();
}

// Accepts every int: -1 and rows past the end give false, so m_selected can be passed without a
// test of its own.
bool CUISelectServerBase::IsSelectable(int row) const {
    // Only rows that are shown can be chosen.
    return row >= 0 && size_t(row) < m_servers.size() && m_servers[size_t(row)].state > 0;
}

// The pointer leads into m_servers and holds only until the list is next cleared or filled.
const CServerItem* CUISelectServerBase::FindServer(int row) const {
    return row >= 0 && size_t(row) < m_servers.size() ? &m_servers[size_t(row)] : nullptr;
}

// Takes the marked row if there is one, else searches from the middle and wraps round. Five rows
// are tried as 2, 3, 4, 0, 1. The count can exceed the stored servers in the first window: with 6
// records and 4 servers the order is 3, 4, 5, 0, 1, 2, and IsSelectable turns down 4 and 5. If no
// row is open the selection stays as it was.
void CUISelectServerBase::SelectDefaultServer() {
    const int count = DefaultChoiceCount();
    if (count == 0) return;
    if (m_recommended && m_recommendedRow < count && IsSelectable(m_recommendedRow)) {
        m_selected = m_recommendedRow;
        return;
    }
    for (int step = 0; step < count; ++step) {
        const int row = (count / 2 + step) % count;
        if (IsSelectable(row)) {
            m_selected = row;
            return;
        }
    }
}

// Moves up to the next open row, skipping closed ones, and stays put at the top instead of
// wrapping. A move by key also drops the recommended mark. With nothing selected it lands on row 0
// untested, which is why connecting checks IsSelectable again.
void CUISelectServerBase::SelectPrevServer() {
    m_recommended = false;
    m_recommendedRow = -1;
    if (m_selected < 0) {
        m_selected = 0;
        return;
    }
    for (int row = m_selected - 1; row >= 0; --row)
        if (IsSelectable(row)) {
            m_selected = row;
            // A row above the page becomes its first row.
            if (row < m_firstVisibleRow) m_firstVisibleRow = row;
            return;
        }
}

void CUISelectServerBase::SelectNextServer() {
    m_recommended = false;
    m_recommendedRow = -1;
    if (m_selected < 0) {
        m_selected = 0;
        return;
    }
    for (int row = m_selected + 1; row < int(m_servers.size()); ++row)
        if (IsSelectable(row)) {
            // With 10 visible rows and the page starting at 0, going to row 12 moves the start to
            // 3, so rows 3 to 12 are shown.
            m_selected = row;
            // A row below the page becomes its last row.
            if (row >= m_firstVisibleRow + VisibleRows()) m_firstVisibleRow = row - VisibleRows() + 1;
            return;
        }
}

// A list 200 high with a font height of 12 has rows of 16 and shows 12 whole ones. RowAtCursor and
// Show use the same font height plus 4; the three must change together, or clicks and scrolling no
// longer match the drawn rows.
int CUISelectServerBase::VisibleRows() const {
    const CUIControlBase* list = GetControl(kListControl);
    FontClass* fonts = FontClass::GetInstance();
    if (!list || !fonts) return 1;
    return std::max(1, list->GetHeight() / std::max(1, fonts->GetFontHeight(7) + 4));
}

// The record is copied into ChosenServer before the gate frame is posted, so the choice no longer
// depends on this window's list. LastWorldNo is what LastWorldRow looks for when a list is next
// filled.
void CUISelectServerBase::SelectServer(int row) {
    const CServerItem* server = FindServer(row);
    if (!server) return;
    CServerItem& chosen = ClientLoginInfo.ChosenServer;
    chosen = *server;
    BugReporter::Instance().ServerName = server->name;
    ClientLoginInfo.LastWorldNo = server->worldNo;
    SceneRequest.PostFrame(DOCFRAME_GATE);
}

int CUISelectServerBase::RowAtCursor() const {
    const CUIControlBase* list = GetControl(kListControl);
    InputDeviceClass* input = InputDeviceClass::GetInstance();
    FontClass* fonts = FontClass::GetInstance();
    if (!list || !input || !fonts) return -1;
    const int x = input->m_MouseX, y = input->m_MouseY;
    if (!list->HitTest(x, y)) return -1;
    const int rowHeight = std::max(1, fonts->GetFontHeight(7) + 4);
    // With the page starting at row 3 and rows 16 high, a cursor 40 below the list's top gives 3 +
    // 2 = 5. The space under the last row gives -1.
    const int row = m_firstVisibleRow + (y - list->GetY()) / rowHeight;
    return row >= 0 && size_t(row) < m_rows.size() ? row : -1;
}

bool CUISelectServerBase::OnLButtonDown() {
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    if (!IsMouseInRect() || (mouse && mouse->interfaceTookClick)) return false;
    // The click is claimed before the controls are asked, so a press on an empty part of the
    // window counts as taken too.
    if (mouse) mouse->interfaceTookClick = 1;
    for (size_t i = 0; i < GetControlCount(); ++i)
        if (CUIControlBase* control = GetControl(int(i)); control && control->OnLButtonDown()) return true;
    return false;
}

bool CUISelectServerBase::OnLButtonUp() {
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    if (!IsMouseInRect() || (mouse && mouse->interfaceTookClick)) return false;
    if (mouse) mouse->interfaceTookClick = 1;
    // The buttons are asked before the rows, and a release that a button takes never reaches the
    // row selection below.
    if (CUIControlBase* connect = GetControl(0); connect && connect->OnLButtonUp()) {
        PlayServerClick();
        if (IsSelectable(m_selected)) SelectServer(m_selected);
        // Box 67 is the one the back button opens under a token login; connecting closes it.
        if (ClientLoginInfo.TokenLogin)
            if (CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance()) boxes->CloseBoxes(kInnerWindowId, 67, false);
        return true;
    }
    if (CUIControlBase* back = GetControl(1); back && back->OnLButtonUp()) {
        // Under a token login the back button opens a message box with text 23; otherwise it
        // returns to the login sheet.
        if (ClientLoginInfo.TokenLogin) {
            if (CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance())
                if (CUIMsgBox* box = boxes->ShowMsgBox(kInnerWindowId, 67, 0, 0, 0, 0, 0, 0, ServerText(23).c_str(), true, false)) {
                    box->PlaceUpperQuarter();
                    // The box is moved 100 down from where PlaceUpperQuarter has put it, so that
                    // call has to come first.
                    box->MoveTo(box->GetX(), box->GetY() + 100, 'r');
                }
        } else {
            PlayServerClick();
            SceneRequest.PostSheet(SHEET_LOGIN, 1);
        }
        return true;
    }
    const int row = RowAtCursor();
    if (row < 0) return false;
    m_recommended = false;
    m_recommendedRow = -1;
    // A click on a closed row clears the selection instead of keeping the old one, so connect then
    // does nothing.
    m_selected = IsSelectable(row) ? row : -1;
    return true;
}

// Selects and connects in one step; on a closed row it only clears the selection.
bool CUISelectServerBase::OnLButtonDblClk() {
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    if (!IsMouseInRect() || (mouse && mouse->interfaceTookClick)) return false;
    if (mouse) mouse->interfaceTookClick = 1;
    const int row = RowAtCursor();
    if (row < 0) return false;
    if (IsSelectable(row)) {
        m_selected = row;
        PlayServerClick();
        SelectServer(m_selected);
    } else {
        m_selected = -1;
    }
    return true;
}

// Passes the move to the controls without stopping at the first, so one that the cursor has left
// can notice it too.
bool CUISelectServerBase::OnMouseMove() {
    for (size_t i = 0; i < GetControlCount(); ++i)
        if (CUIControlBase* control = GetControl(int(i))) control->OnMouseMove();
    return false;
}

// The codes are 13 for Enter, 27 for Escape, 38 for up and 40 for down. Only Escape reports the
// key as handled.
bool CUISelectServerBase::OnKeyDown(int vk, int) {
    switch (vk) {
        case 13:
            if (IsSelectable(m_selected)) SelectServer(m_selected);
            return false;
        case 27:
            SceneRequest.PostSheet(SHEET_LOGIN, 1);
            return true;
        case 38: SelectPrevServer(); return false;
        case 40: SelectNextServer(); return false;
        default: return false;
    }
}

// Scrolls one row per call whatever the size of delta. The last row may become the first visible
// one: with 5 rows the start stops at 4.
bool CUISelectServerBase::OnMouseWheel(int delta) {
    if (delta > 0 && m_firstVisibleRow > 0) --m_firstVisibleRow;
    else if (delta < 0 && size_t(m_firstVisibleRow + 1) < m_rows.size()) ++m_firstVisibleRow;
    return true;
}

void CUISelectServerBase::Show() {
    // Images go first so that the controls, and then the rows, lie on top of them.
    for (size_t i = 0; i < GetImageCount(); ++i) DrawControl(GetImageControl(int(i)));
    for (size_t i = 0; i < GetControlCount(); ++i) DrawControl(GetControl(int(i)));
    // The rows, in the list control's rectangle.
    const CUIControlBase* list = GetControl(kListControl);
    FontClass* fonts = FontClass::GetInstance();
    if (!list || !fonts) return;
    const int rowHeight = std::max(1, fonts->GetFontHeight(7) + 4);
    const int left = list->GetX(), right = list->GetX() + list->GetWidth();
    // The status column is as wide as its widest word ("Recommended" and the like), at least 56.
    int statusWidth = 56;
    for (const Row& r : m_rows)
        if (!r.status.empty()) statusWidth = std::max(statusWidth, fonts->GetTextWidth(r.status.c_str(), 7) + 2);
    // The cap of a third keeps room for the name: in a list 300 wide, a status word of 120 asks
    // for 122 and gets 100. It can also push the width below 56 in a narrow list.
    statusWidth = std::min(statusWidth, (right - left) / 3);
    const int statusLeft = right - 4 - statusWidth;
    int y = list->GetY();
    for (size_t row = size_t(m_firstVisibleRow); row < m_rows.size(); ++row) {
        // A row that would reach past the list's lower edge is left out whole, in step with the
        // rounding down in VisibleRows.
        if (y + rowHeight > list->GetY() + list->GetHeight()) break;
        const Row& r = m_rows[row];
        const uint32_t colour = int(row) == m_selected ? 0xFFFFFF00 : r.colour;
        std::string text = r.kindText.empty() ? r.text : r.kindText + " " + r.text;
        if (!r.description.empty()) text += "  " + r.description;
        fonts->DrawText(7, gfx::Rect{left + 4, y, statusLeft, y + rowHeight}, 1, colour, 3, 0, text.c_str());
        fonts->DrawText(7, gfx::Rect{statusLeft, y, right - 4, y + rowHeight}, 1, colour, 3, 0, r.status.c_str());
        y += rowHeight;
    }
}

// ---- the first window ----

int CUISelectServer::FindServerRow(int serverNo) const {
    for (size_t i = 0; i < m_servers.size(); ++i)
        if (m_servers[i].serverNo == serverNo) return int(i);
    return -1;
}

// Relies on ShowServers having emptied m_servers first; otherwise servers from the old list would
// make the new ones count as duplicates.
void CUISelectServer::Store(std::vector<CServerItem> servers) {
    // One row per server number, in order of first appearance; later duplicates are dropped.
    for (CServerItem& server : servers)
        if (FindServerRow(server.serverNo) < 0) m_servers.push_back(std::move(server));
}

// Builds the row and also writes back: it may set the recommended mark and may close the server.
// An open server of kind 2 with load 30 gets text 92 and colour 13; with load 75 it gets text 75
// and colour 19 and can still be chosen.
CUISelectServerBase::Row CUISelectServer::MakeRow(CServerItem& server, bool recommended) {
    Row row;
    int kindText = 93;
    switch (server.kind) {
        case 1: kindText = 96; break;
        case 2: kindText = 94; break;
        case 3: kindText = 95; break;
        default: break;
    }
    row.text = ServerText(kindText) + " " + server.name;
    int colour = 14;
    if (server.state > 0 && server.load < 60) {
        row.status = ServerText(92);
        // The mark is given only below load 60, so when the lowest load is between 60 and 99 no
        // row is marked.
        if (recommended) {
            m_recommended = true;
            // Fill appends this row right after the return, so the present size is the row's
            // index.
            m_recommendedRow = int(m_rows.size());
            row.text += " " + ServerText(81);
            colour = 15;
        } else {
            colour = server.kind == 1 ? 15 : 13;
        }
    } else if (server.state > 0) {
        row.status = ServerText(75);
        colour = 19;
        // A full server is closed here so that IsSelectable refuses it, yet it keeps the status
        // text and colour set just above.
        if (server.load > 99) server.state = 0;
    } else {
        row.status = ServerText(server.state == -1 ? 90 : 74);
    }
    row.colour = CUIMsgBox::ColourOf(colour);
    return row;
}

int CUISelectServer::LastWorldRow() const {
    const int row = FindServerRow(ClientLoginInfo.LastWorldNo);
    return row > 0 && size_t(row) < m_servers.size() ? row : -1;
}

// The line is handed in by the caller, so the report points to the place where the field was found
// missing.
void CUISelectServer::ReportMissingField(const char* description, int line) const {
    NuvorException(10, description, "no function info", "Sheet3/UISelectServer", line);
}

// ---- the sheet ----

SelectServerSheetClass2::SelectServerSheetClass2(int sheetId)
    : SheetClass(sheetId), m_first(std::make_unique<CUISelectServer>(this)), m_second(std::make_unique<CUISelectServer2>(this)) {}

// The two windows are deleted here, where both of their types are complete.
SelectServerSheetClass2::~SelectServerSheetClass2() = default;

// The window is chosen anew at each call from content 94. The two keep separate lists, so the one
// not in use when a list arrives stays as it was.
CUISelectServerBase* SelectServerSheetClass2::Window() const {
    CContentsManager* contents = CContentsManager::GetInstance();
    if (contents && contents->IsContentEnabled(94)) return m_second.get();
    return m_first.get();
}

void SelectServerSheetClass2::ShowServers(std::vector<CServerItem> servers, int records) {
    Window()->ShowServers(std::move(servers), records);
}

// Entering the sheet fetches the list again, so states and loads are not carried over from an
// earlier visit.
void SelectServerSheetClass2::Enter() { Window()->Refresh(); }
uint16_t SelectServerSheetClass2::Update(double stepSeconds) {
    Window()->Update(float(stepSeconds));
    return 0;
}
void SelectServerSheetClass2::Render(double) { Window()->Show(); }
bool SelectServerSheetClass2::OnKeyDown(uintptr_t w, intptr_t l) { return Window()->OnKeyDown(int(w), int(l)); }
bool SelectServerSheetClass2::OnKeyUp(uintptr_t w, intptr_t l) { return Window()->OnKeyUp(int(w), int(l)); }
bool SelectServerSheetClass2::OnSysKey(uintptr_t w, intptr_t l) { return Window()->OnSysKey(int(w), int(l)); }
bool SelectServerSheetClass2::OnReservedKey(uintptr_t w, intptr_t l) { return Window()->OnReservedKey(int(w), int(l)); }
bool SelectServerSheetClass2::OnChar(uintptr_t w, intptr_t l) { return Window()->OnChar(int(w), int(l)); }
bool SelectServerSheetClass2::OnLButtonDown() { return Window()->OnLButtonDown(); }
bool SelectServerSheetClass2::OnLButtonUp() { return Window()->OnLButtonUp(); }
bool SelectServerSheetClass2::OnLButtonDblClk() { return Window()->OnLButtonDblClk(); }
bool SelectServerSheetClass2::OnMouseMove() { return Window()->OnMouseMove(); }
bool SelectServerSheetClass2::OnMouseWheel(int delta) { return Window()->OnMouseWheel(delta); }
