#include "Interface3/PetParty/UIPositionList.h"

#include "EntityObject/PlayerEntity.h"
#include "Interface/UIControlListBox.h"
#include "Interface/UIMgr.h"
#include "app/state/ClientLoginInfo.h"
#include "platform/CodePage.h"
#include "platform/FileSystem.h"
#include "utility/XmlText.h"

#include <cstdio>

namespace {

constexpr int64_t kListFileLimit = int64_t(16) << 20;

// The client's code page to UTF-8 and back, through at most the list's count of UTF-16 characters.
std::string ToUtf8(const std::string& text) {
    const std::u16string wide = plat::CodePageToUtf16(plat::AnsiCodePage(), text);
    return plat::Utf16ToUtf8(wide.substr(0, CUIPositionList::kNameCharacters));
}

std::string FromUtf8(const std::string& text) {
    const std::u16string wide = plat::Utf8ToUtf16(text);
    return plat::Utf16ToCodePage(plat::AnsiCodePage(), wide.substr(0, CUIPositionList::kNameCharacters));
}

}  // namespace

CUIPositionList::CUIPositionList(CUIMgr*) : UIHelperTableWindow(kWindowId, "Developer_PositionList.ui") {
    m_buttonHandlers.Register(kClose, kLButtonUp, &CUIPositionList::OnCloseClick);
    m_dragButton = kTitle;
    m_draggable = true;
    ReadBack();
}

CUIPositionList::~CUIPositionList() = default;

std::string CUIPositionList::FilePath() {
    char name[64];
    std::snprintf(name, sizeof name, "\\data\\%d%u.xml", int(ClientLoginInfo.ChosenServer.serverNo),
                  g_pPlayerEntity ? g_pPlayerEntity->GetCharacterId() : 0u);
    // Without an engine (tools, fuzzing) the game folder, never whatever folder the program runs in.
    return CUIBase::ClientRoot() + name;
}

void CUIPositionList::ResetDocument() {
    m_document = std::make_unique<TiXmlDocument>();
    m_document->LinkEndChild(new TiXmlElement(kRootName));
}

void CUIPositionList::ReadBack() {
    std::vector<uint8_t> bytes;
    if (!plat::ReadWholeFile(plat::SavedCopyOrPath(FilePath()), bytes, kListFileLimit)) {
        ResetDocument();
        Refresh();
        return;
    }
    ReadBackText(std::string(bytes.begin(), bytes.end()));
}

void CUIPositionList::ReadBackText(const std::string& text) {
    auto document = std::make_unique<TiXmlDocument>();
    ParseXmlText(*document, text, TIXML_DEFAULT_ENCODING);
    // A file that is no list starts a new one; it is replaced at the next save.
    if (document->Error() || !document->RootElement()) ResetDocument();
    else m_document = std::move(document);
    Refresh();
}

bool CUIPositionList::AddCurrentPosition(const std::string& name) {
    TiXmlElement* root = m_document->RootElement();
    if (!g_pPlayerEntity || name.empty() || !root) return false;
    TiXmlElement item("Item");
    item.SetAttribute("name", ToUtf8(name).c_str());
    const Vector3& at = g_pPlayerEntity->position;
    item.SetAttribute("x", XmlDecimal(at.x).c_str());
    item.SetAttribute("y", XmlDecimal(at.y).c_str());
    item.SetAttribute("z", XmlDecimal(at.z).c_str());
    root->InsertEndChild(item);
    Save();
    Refresh();
    return true;
}

void CUIPositionList::Save() const {
    // A failed save is not reported; the entry stays in the list.
    SaveXmlDocument(*m_document, FilePath());
}

void CUIPositionList::Refresh() {
    auto* list = dynamic_cast<CUIControlListBox*>(GetControl(kList));
    if (!list) return;
    list->ResetContent();
    const TiXmlElement* root = m_document->RootElement();
    if (!root) return;
    for (const TiXmlElement* item = root->FirstChildElement(); item; item = item->NextSiblingElement()) {
        // An entry without a name has no row.
        if (const char* name = item->Attribute("name")) list->AddString(FromUtf8(name).c_str());
    }
}

void CUIPositionList::OnCloseClick(const KavelUIHelper::UIEventRecord&) {
    if (CUIMgr* ui = CUIMgr::GetInstance()) ui->CloseWindow(kWindowId);
}
