/*
 * Keeps named positions in a map, mirrors their names in a list box and stores them as XML.
 * Buttons and double clicks do not touch the map themselves: they call the free functions at the
 * end, which check the player's authority, find the window, change or look up the mark and save
 * after a change. Loading runs once from the constructor and goes through Add, so the map and the
 * list box are filled together. Names are converted between the system code page and UTF-8 at the
 * file boundary only.
 */
#include "Interface3/MainInterface/UIBookMark.h"

#include "EntityObject/PlayerEntity.h"
#include "Interface/UIControlListBox.h"
#include "Interface/UIMgr.h"
#include "Interface/UIShortcuts.h"
#include "Interface3/MiniMap/KavelMapManager.h"
#include "PathFind/PathFindProtocols.h"
#include "platform/CodePage.h"
#include "platform/FileSystem.h"
#include "Interface/UIHelper.h"
#include "utility/XmlText.h"

#include <vector>

namespace KavelUIHelper {

namespace {

// 16 shifted left by 20 is 16777216 bytes, the size limit handed to the file read.
constexpr int64_t kBookMarkFileLimit = int64_t(16) << 20;

// With no local player the answer is false, so every operation is refused then too.
bool IsPrivileged() { return g_pPlayerEntity && g_pPlayerEntity->authorityLevel != 0; }

CUIBookMark* BookMarkWindow() {
    CUIMgr* ui = CUIMgr::GetInstance();
    return ui ? dynamic_cast<CUIBookMark*>(ui->FindWindowById(CUIBookMark::kWindowId)) : nullptr;
}

// The window of every operation, or null when the operation is refused.
CUIBookMark* AllowedWindow() { return IsPrivileged() ? BookMarkWindow() : nullptr; }

}  // namespace

std::string OemToUtf8(const std::string& oem) {
    const std::string utf8 = plat::Utf16ToUtf8(plat::CodePageToUtf16(plat::AnsiCodePage(), oem));
    // The limit counts bytes of the converted text, not of the input, and the cut is made at a
    // character boundary so that no multi-byte character is split.
    return utf8.substr(0, plat::CharBoundaryPrefix(plat::CP_UTF8, utf8, kBookMarkNameBytes));
}

std::string Utf8ToOem(const std::string& utf8) {
    // Read once, so that the conversion and the cut work with the same code page.
    const int page = plat::AnsiCodePage();
    const std::string oem = plat::Utf16ToCodePage(page, plat::Utf8ToUtf16(utf8));
    return oem.substr(0, plat::CharBoundaryPrefix(page, oem, kBookMarkNameBytes));
}

CUIBookMark::CUIBookMark() : UIHelperTableWindow(kWindowId, "Developer_Bookmark.ui") {
    CUIBase* self = this;
    SetButtonText(self, kTitle, "BookMark");
    SetButtonText(self, kAppend, "Append");
    SetButtonText(self, kRemove, "Remove");
    InitListBox(self, kList, 1);
    m_buttonHandlers.Register(kClose, kLButtonUp, &CUIBookMark::OnCloseClick);
    m_buttonHandlers.Register(kAppend, kLButtonUp, &CUIBookMark::OnAppendClick);
    m_buttonHandlers.Register(kRemove, kLButtonUp, &CUIBookMark::OnRemoveClick);
    m_dragButton = kTitle;
    m_draggable = true;
    // Has to come after InitListBox, because each loaded mark adds a line to the list box.
    Load();
}

std::string CUIBookMark::FilePath() {
    // Without an engine (tools, fuzzing) the game folder, never whatever folder the program runs in.
    return CUIBase::ClientRoot() + kFileName;
}

bool CUIBookMark::Add(const std::string& name, float x, float y, float z) {
    // Refusing a held name before anything is changed keeps one list line for each map entry.
    // Saving is left to the caller, since loading also comes through here and would otherwise
    // rewrite the file while its marks are being added.
    if (m_entries.count(name)) return false;
    m_entries.emplace(name, BookMarkEntry{x, y, z});
    CUIBase* self = this;
    AddListBoxString(self, kList, kLineColour, name.c_str());
    return true;
}

bool CUIBookMark::Remove(const std::string& name) {
    if (!m_entries.erase(name)) return false;
    CUIBase* self = this;
    RemoveListBoxString(self, kList, name.c_str());
    return true;
}

const BookMarkEntry* CUIBookMark::Find(const std::string& name) const {
    auto found = m_entries.find(name);
    // The pointer leads into the map: it stays valid while other marks come and go, but not after
    // this one is removed.
    return found == m_entries.end() ? nullptr : &found->second;
}

bool CUIBookMark::Save() const {
    TiXmlDocument document;
    document.LinkEndChild(new TiXmlDeclaration("1.0", "UTF-8", ""));
    auto* list = new TiXmlElement("BookMarkList");
    // LinkEndChild hands the node to its parent, so the document frees all the elements created
    // here.
    document.LinkEndChild(list);
    // The map runs in name order, so the file does too. Marks added as B, then A are listed that
    // way now, but as A, B after the next load.
    for (const auto& [name, place] : m_entries) {
        auto* mark = new TiXmlElement("BookMark");
        mark->SetAttribute("NAME", OemToUtf8(name).c_str());
        mark->SetAttribute("X", XmlDecimal(place.x).c_str());
        mark->SetAttribute("Y", XmlDecimal(place.y).c_str());
        mark->SetAttribute("Z", XmlDecimal(place.z).c_str());
        list->LinkEndChild(mark);
    }
    // A failed write is not reported: the marks stay in the window.
    SaveXmlDocument(document, FilePath());
    return true;
}

bool CUIBookMark::Load() {
    std::vector<uint8_t> bytes;
    // Marks already held are not cleared by a load; the file's marks are added to them.
    if (!plat::ReadWholeFile(plat::SavedCopyOrPath(FilePath()), bytes, kBookMarkFileLimit)) return false;
    return LoadText(std::string(bytes.begin(), bytes.end()));
}

bool CUIBookMark::LoadText(const std::string& text) {
    TiXmlDocument document;
    ParseXmlText(document, text, TIXML_DEFAULT_ENCODING);
    // A parse error is treated like a missing list: nothing is added.
    const TiXmlElement* list = document.Error() ? nullptr : document.FirstChildElement("BookMarkList");
    if (!list) return false;
    // Child elements are taken whatever their tag is; only the NAME attribute decides whether one
    // counts.
    for (const TiXmlElement* mark = list->FirstChildElement(); mark; mark = mark->NextSiblingElement()) {
        const char* name = mark->Attribute("NAME");
        if (!name) continue;
        // A coordinate that is missing or no number reads 0.
        double x = 0, y = 0, z = 0;
        mark->QueryDoubleAttribute("X", &x);
        mark->QueryDoubleAttribute("Y", &y);
        mark->QueryDoubleAttribute("Z", &z);
        // The name is converted and cut before Add compares it, so two names that become equal
        // keep only the first mark.
        Add(Utf8ToOem(name), float(x), float(y), float(z));
    }
    return true;
}

void CUIBookMark::OnCloseClick(const UIEventRecord&) { CloseBookmarkWindows(); }

void CUIBookMark::OnAppendClick(const UIEventRecord&) { OpenBookmarkAddWindow(); }

void CUIBookMark::OnRemoveClick(const UIEventRecord&) {
    CUIBase* self = this;
    std::string line;
    // BookMarkRemove checks the authority again and saves, so the button needs no steps of its
    // own.
    if (GetListBoxSelText(self, kList, line)) BookMarkRemove(line);
}

void CUIBookMark::OnLineDoubleClick(const UIEventRecord& record) {
    auto* list = dynamic_cast<CUIControlListBox*>(GetControl(kList));
    // Word 6 carries the row; a negative row means no line and goes nowhere.
    const char* line = list && record.word[6] >= 0 ? list->GetItemText(record.word[6]) : nullptr;
    if (line) BookMarkGoTo(line);
}

bool CUIBookMark::OnLButtonDblClk() {
    auto* list = dynamic_cast<CUIControlListBox*>(GetControl(kList));
    int x = 0, y = 0;
    CUIControlBase::CursorPos(x, y);
    // Double clicks outside the list keep the base window's handling.
    if (!list || !list->HitTest(x, y)) return UIHelperTableWindow::OnLButtonDblClk();
    UIEventRecord record;
    // A record with just the selected row lets this share OnLineDoubleClick. With nothing selected
    // the click is still reported as handled.
    record.word[6] = list->GetCurSel();
    OnLineDoubleClick(record);
    return true;
}

bool BookMarkOpenWindow() {
    if (!AllowedWindow()) return false;
    // The manager cannot be null here, because AllowedWindow found the window through it.
    CUIMgr::GetInstance()->OpenWindow(CUIBookMark::kWindowId, 0);
    return true;
}

bool BookMarkAddHere(const std::string& name) {
    CUIBookMark* window = AllowedWindow();
    if (!window) return false;
    // The player needs no null check: AllowedWindow gives a window only when a local player
    // exists.
    const Vector3& at = g_pPlayerEntity->position;
    // A name already held ends here, so the old position stays and the file is not written.
    if (!window->Add(name, at.x, at.y, at.z)) return false;
    window->Save();
    return true;
}

bool BookMarkRemove(const std::string& name) {
    CUIBookMark* window = AllowedWindow();
    if (!window || !window->Remove(name)) return false;
    window->Save();
    return true;
}

bool BookMarkGoTo(const std::string& name) {
    CUIBookMark* window = AllowedWindow();
    const BookMarkEntry* mark = window ? window->Find(name) : nullptr;
    // An unknown name gives false before the mark is read; otherwise the answer is that of the
    // warp.
    return mark && WarpToPosition(Vector3(mark->x, mark->y, mark->z), 1);
}

}  // namespace KavelUIHelper
