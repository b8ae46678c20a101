/*
 * Holds three parsed XML documents, the settings, the interface table and the developer flags, and
 * answers the launcher's questions from them. CreateLauncherDocuments makes them empty,
 * LoadSettingsDocument fills each one, and the getters then walk the element tree or read values
 * cached at load. A getter reports failure or a default when the document, element or attribute is
 * missing. The getters share one recursive lock, which GetText does not take. A changed login
 * selection goes into both the tree and the cache, and SaveSettingsIfDirty later writes the whole
 * tree out.
 */
#include "Launcher/LauncherSettings.h"

#include "Launcher/Skin/SkinDialog.h"

#include "platform/CodePage.h"
#include "platform/FileSystem.h"
#include "platform/MessageBox.h"
#include "utility/XmlText.h"

#include <cctype>
#include <climits>
#include <cstdio>
#include <mutex>
#include <vector>

#include <unistd.h>

// Null before CreateLauncherDocuments and after DeleteLauncherDocuments. The root helpers below
// turn a null document into a null root, so a lookup then fails instead of dereferencing it.
LauncherSettingDoc* g_launcherSettingDoc = nullptr;
LauncherInterfaceDoc* g_launcherInterfaceDoc = nullptr;
LauncherDevDoc* g_launcherDevDoc = nullptr;

namespace {

// The window's thread changes the login selection while the worker reads other settings.
std::recursive_mutex g_docLock;
using Guard = std::lock_guard<std::recursive_mutex>;

// Addresses, names and file names longer than this are refused rather than cut: a cut address
// would silently name another place.
constexpr size_t kAttributeLimit = 1023;

std::string Lower(std::string s) {
    // The cast matters: tolower on a negative char, such as a UTF-8 byte where char is signed, is
    // undefined.
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// A display text: cut to the text limit on a character boundary.
std::string BoundedText(const char* text) {
    // A missing attribute gives an empty text, not a failure.
    if (!text) return {};
    std::string_view view(text);
    return std::string(view.substr(0, plat::CharBoundaryPrefix(plat::CP_UTF8, view, kLauncherTextLimit)));
}

// Accepts a null element, so a chain of Child and FindEntry calls can be passed in unchecked. On
// false, out keeps its old value. An empty attribute counts as present, and a value of 1023 bytes
// is taken while one of 1024 is refused.
bool Attr(const TiXmlElement* e, const char* name, std::string& out) {
    if (!e) return false;
    const char* v = e->Attribute(name);
    if (!v) return false;
    std::string_view view(v);
    if (view.size() > kAttributeLimit) return false;
    out.assign(view);
    return true;
}

// Decimal from the leading digits (after blanks and a sign); missing or no digits read as 0.
int IntAttr(const TiXmlElement* e, const char* name) {
    const char* v = e ? e->Attribute(name) : nullptr;
    if (!v) return 0;
    while (*v == ' ' || *v == '\t' || *v == '\n' || *v == '\r') ++v;
    bool negative = false;
    // The sign character is consumed in either case, but negative is set for a minus only.
    if (*v == '+' || *v == '-') negative = *v++ == '-';
    long long value = 0;
    for (; *v >= '0' && *v <= '9'; ++v) {
        value = value * 10 + (*v - '0');
        // Stopping here keeps the long long from overflowing on a long digit string. "99999999999"
        // reads as 2147483647 and "-99999999999" as -2147483647, while "12px" reads as 12 because
        // the loop ends at the first non-digit.
        if (value > INT_MAX) {
            value = INT_MAX;
            break;
        }
    }
    return int(negative ? -value : value);
}

const char* ElementText(const TiXmlElement* e) {
    return e ? e->GetText() : nullptr;
}

// Null in, null out: nested calls such as Child(Child(root, a), b) need one check at the end.
TiXmlElement* Child(TiXmlNode* parent, const char* name) {
    return parent ? parent->FirstChildElement(name) : nullptr;
}

// A list: the first child with the entry's name, then every following sibling element whatever
// its name. Visit returns false to stop.
template <class Visit>
void ForEachEntry(TiXmlNode* list, const char* entryName, Visit visit) {
    if (!list) return;
    for (TiXmlNode* n = list->FirstChild(entryName); n; n = n->NextSibling()) {
        // ToElement is null for comments and text between the entries, which are skipped without
        // ending the walk.
        TiXmlElement* e = n->ToElement();
        if (e && !visit(e)) return;
    }
}

// Returns the first entry whose attribute equals name exactly, including case; later duplicates
// are never reached. Entries without the attribute are passed over, and a null list gives null.
TiXmlElement* FindEntry(TiXmlNode* list, const char* entryName, const char* nameAttr, const std::string& name) {
    TiXmlElement* found = nullptr;
    ForEachEntry(list, entryName, [&](TiXmlElement* e) {
        const char* v = e->Attribute(nameAttr);
        if (v && name == v) {
            found = e;
            return false;
        }
        return true;
    });
    return found;
}

TiXmlElement* SettingRoot() {
    return g_launcherSettingDoc ? g_launcherSettingDoc->Root() : nullptr;
}
TiXmlElement* InterfaceRoot() {
    return g_launcherInterfaceDoc ? g_launcherInterfaceDoc->Root() : nullptr;
}
TiXmlElement* DevRoot() {
    return g_launcherDevDoc ? g_launcherDevDoc->Root() : nullptr;
}
// Skin entries sit one level deeper than the others, under the root's Interface element.
TiXmlElement* SkinElement(const char* name) {
    return Child(Child(InterfaceRoot(), "Interface"), name);
}

// Fails only when the element is missing. An absent coordinate or size reads as 0, so callers can
// receive an empty rectangle together with true.
bool ReadRect(TiXmlElement* e, LauncherRect& out) {
    if (!e) return false;
    out.x = IntAttr(e, "PosX");
    out.y = IntAttr(e, "PosY");
    out.width = IntAttr(e, "Width");
    out.height = IntAttr(e, "Height");
    return true;
}

// linkAttr names the attribute that holds the target, since web-link and login-server buttons
// store it differently. The button is built in a local and moved out whole, so nothing from an
// earlier use of out survives; absent or overlong attributes become empty strings.
bool ReadLinkButton(TiXmlElement* e, const char* linkAttr, LauncherLinkButton& out) {
    if (!e) return false;
    LauncherLinkButton b;
    Attr(e, "Name", b.name);
    Attr(e, linkAttr, b.link);
    Attr(e, "Normal", b.normal);
    Attr(e, "Click", b.click);
    Attr(e, "Hover", b.hover);
    Attr(e, "Disable", b.disable);
    b.x = IntAttr(e, "PosX");
    b.y = IntAttr(e, "PosY");
    b.shown = IntAttr(e, "Show") != 0;
    out = std::move(b);
    return true;
}

// False means that no interface table is loaded; a table without this list returns true and adds
// nothing. The map orders the buttons by name, not by their place in the file.
bool CollectButtons(const char* listName, const char* entryName, const char* linkAttr,
                    std::map<std::string, LauncherLinkButton>& out) {
    Guard g(g_docLock);
    if (!InterfaceRoot()) return false;
    ForEachEntry(SkinElement(listName), entryName, [&](TiXmlElement* e) {
        std::string name;
        // The count test comes first because out[name] creates the entry. The first button of a
        // name wins, also over one already in the caller's map, and nameless entries are skipped.
        if (Attr(e, "Name", name) && !out.count(name)) ReadLinkButton(e, linkAttr, out[name]);
        return true;
    });
    return true;
}

bool WriteTextFile(const std::string& realPath, const std::string& text) {
    // Written beside the target and renamed over it, so a failed write leaves the old file whole.
    const std::string temp = realPath + ".tmp";
    FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    // fclose stands on the left so that it runs even after a short write. Its result counts too,
    // because buffered data may fail to reach the disk only at closing.
    ok = std::fclose(f) == 0 && ok;
    if (ok && std::rename(temp.c_str(), realPath.c_str()) == 0) return true;
    std::remove(temp.c_str());
    return false;
}

// A login selection kept in the user's folder because the game folder could not be written.
std::string g_rememberedLogin;

}  // namespace

int LauncherMessageBox(const std::string& text, unsigned type) {
    return LauncherMessageBox(text, "Kavel Launcher", type);
}

int LauncherMessageBox(const std::string& text, const std::string& caption, unsigned type) {
    // The worker and transfer threads ask too: their box is shown by the window's thread, over the window.
    int answer = 0;
    // The lambda writes to a local by reference, so this depends on RunForTheWindows returning
    // after the box was answered. If the lambda does not run, the result is 0.
    CSkinDialog::RunForTheWindows([&] { answer = plat::ShowMessageBox(text, caption, type); });
    return answer;
}

// Old content is dropped before the file is read, so a file that cannot be read or parsed leaves
// the document without a root. No lock is taken here, so loading must be finished before other
// threads use the getters.
bool LauncherXmlDoc::LoadSettingsDocument(const std::string& path, const char* rootName) {
    Clear();
    ClearError();
    ResetParsed();
    // Clear has freed the nodes m_root pointed into, so the pointer must not outlive it.
    m_root = nullptr;
    std::vector<uint8_t> bytes;
    if (!plat::ReadWholeFile(path, bytes, kLauncherXmlLimit)) return false;
    ParseXmlText(*this, std::string(bytes.begin(), bytes.end()), TIXML_ENCODING_UTF8);
    if (Error()) {
        Clear();
        return false;
    }
    // The root is the first top-level element with the expected name; a declaration, comments or
    // other elements before it are passed over.
    for (TiXmlNode* n = FirstChild(); n; n = n->NextSibling()) {
        if (TiXmlElement* e = n->ToElement(); e && std::string(e->Value()) == rootName) {
            m_root = e;
            break;
        }
    }
    if (!m_root) return false;
    return ParseLoaded();
}

// Type 2 means neither web nor ftp, the same value GetCheckDownFlagType gives when there is no
// document.
void LauncherSettingDoc::ResetParsed() {
    dirty = 0;
    autoPatchDown = 0;
    checkDownFlagType = 2;
    loginSrvName.clear();
    patchSrvName.clear();
}

// Checks the parts in order and stops at the first missing one with a message box, so values after
// that point keep their reset defaults.
bool LauncherSettingDoc::ParseLoaded() {
    const char* invalid = "Invalid LauncherSettingTable.xml";
    TiXmlElement* constant = Child(m_root, "Constant");
    if (!constant) {
        LauncherMessageBox(invalid);
        return false;
    }
    autoPatchDown = IntAttr(constant, "IsAutoPatchDown") != 0 ? 1 : 0;

    TiXmlElement* flag = Child(m_root, "CheckDownFlag");
    if (!flag) {
        LauncherMessageBox(invalid);
        return false;
    }
    std::string type;
    if (!Attr(flag, "Type", type)) {
        LauncherMessageBox("Invalid LauncherSettingTable.xml CheckDownFlag Type!!");
        return false;
    }
    type = Lower(type);
    // "Web" is lowered to "web" and gives 0, "FTP" gives 1, anything else 2. Since 2 is refused
    // just below, a successful load leaves 0 or 1.
    checkDownFlagType = type == "web" ? 0 : type == "ftp" ? 1 : 2;
    if (checkDownFlagType == 2) {
        LauncherMessageBox("Invalid LauncherSettingTable.xml CheckDownFlag Type!!");
        return false;
    }

    TiXmlElement* select = Child(m_root, "SelectServer");
    if (!select) {
        LauncherMessageBox(invalid);
        return false;
    }
    if (!Attr(select, "PatchSrvName", patchSrvName)) {
        LauncherMessageBox("Invalid LauncherSettingTable.xml SelectPatchSrvName!!");
        return false;
    }
    if (!Attr(select, "LoginSrvName", loginSrvName)) {
        LauncherMessageBox("Invalid LauncherSettingTable.xml SelectLoginSrvName!!");
        return false;
    }

    // A selection remembered in the user's folder; taken once the login servers are known.
    g_rememberedLogin.clear();
    std::vector<uint8_t> bytes;
    // An absent or unreadable user file is no error. SaveSettingsIfDirty writes the whole table
    // there, but only the login selection is read back; the other settings come from the file
    // being loaded.
    if (plat::ReadWholeFile(LauncherUserSettingPath(), bytes, kLauncherXmlLimit)) {
        TiXmlDocument user;
        ParseXmlText(user, std::string(bytes.begin(), bytes.end()), TIXML_ENCODING_UTF8);
        TiXmlElement* root = user.Error() ? nullptr : user.FirstChildElement(kLauncherSettingRoot);
        std::string name;
        if (Attr(Child(root, "SelectServer"), "LoginSrvName", name)) g_rememberedLogin = name;
    }
    return true;
}

bool LauncherInterfaceDoc::ParseLoaded() {
    ForEachEntry(Child(m_root, "ProcessMessageTable"), "message", [&](TiXmlElement* e) {
        std::string key;
        // The first entry of a key wins. An entry without a value is stored as an empty text, so
        // GetText returns "" for it rather than null.
        if (Attr(e, "name", key) && !messages.count(key)) messages.emplace(key, BoundedText(e->Attribute("value")));
        return true;
    });
    return true;
}

bool LauncherDevDoc::ParseLoaded() {
    ForEachEntry(Child(m_root, "WebRegistFakePageList"), "WebRegistFake", [&](TiXmlElement* e) {
        std::string name, address;
        if (Attr(e, "Name", name) && Attr(e, "Address", address) && !fakePages.count(name))
            fakePages.emplace(name, address);
        return true;
    });
    // Set even when the file lists no fake pages: having loaded the file is what makes
    // IsDevPresent true and lets its flag decide on patching.
    present = 1;
    return true;
}

// Can be called again without harm, since documents that exist are kept. New ones have no content
// until they are loaded.
void CreateLauncherDocuments() {
    Guard g(g_docLock);
    if (!g_launcherSettingDoc) g_launcherSettingDoc = new LauncherSettingDoc;
    if (!g_launcherInterfaceDoc) g_launcherInterfaceDoc = new LauncherInterfaceDoc;
    if (!g_launcherDevDoc) g_launcherDevDoc = new LauncherDevDoc;
}

// Ends the life of the texts GetText handed out, so no such pointer may be used afterwards.
void DeleteLauncherDocuments() {
    Guard g(g_docLock);
    delete g_launcherSettingDoc;
    delete g_launcherInterfaceDoc;
    delete g_launcherDevDoc;
    g_launcherSettingDoc = nullptr;
    g_launcherInterfaceDoc = nullptr;
    g_launcherDevDoc = nullptr;
    g_rememberedLogin.clear();
}

std::string LauncherUserSettingPath() {
    return plat::UserConfigDir() + "/" + kLauncherSettingFile;
}

// ---- LauncherSettingTable.xml ----

bool GetRunProgram(std::string& out) {
    Guard g(g_docLock);
    return Attr(Child(SettingRoot(), "Constant"), "RunProgram", out);
}

bool GetNationCode(std::string& out) {
    Guard g(g_docLock);
    return Attr(Child(SettingRoot(), "Constant"), "NationCode", out);
}

bool GetIsTestClient(uint8_t& out) {
    Guard g(g_docLock);
    TiXmlElement* constant = Child(SettingRoot(), "Constant");
    if (!constant) return false;
    out = IntAttr(constant, "IsTestClient") != 0 ? 1 : 0;
    return true;
}

// 0 is web launching, 1 local launching; a missing or unknown type gives 2, with no message.
int GetLoaderRunType() {
    Guard g(g_docLock);
    std::string type;
    if (!Attr(Child(SettingRoot(), "Constant"), "LoaderRunType", type)) return 2;
    type = Lower(type);
    return type == "web_launching" ? 0 : type == "local_launching" ? 1 : 2;
}

int GetCheckDownFlagType() {
    Guard g(g_docLock);
    return g_launcherSettingDoc ? g_launcherSettingDoc->checkDownFlagType : 2;
}

bool GetCheckDownFlagData(std::string& out) {
    Guard g(g_docLock);
    return Attr(Child(SettingRoot(), "CheckDownFlag"), "Data", out);
}

// With no document the answer is 1, whereas a document that is reset but not filled answers 0.
uint8_t GetAutoPatchDown() {
    Guard g(g_docLock);
    return g_launcherSettingDoc ? g_launcherSettingDoc->autoPatchDown : 1;
}

// Changes the cached value alone. The element and the dirty mark stay as they were, so
// SaveSettingsIfDirty does not carry this change to the file.
void SetAutoPatchDown(uint8_t value) {
    Guard g(g_docLock);
    if (g_launcherSettingDoc) g_launcherSettingDoc->autoPatchDown = value;
}

bool GetPatchSrvName(std::string& out) {
    Guard g(g_docLock);
    // Finding the element also proves that the document exists, which the next line dereferences.
    if (!Child(SettingRoot(), "SelectServer")) return false;
    out = g_launcherSettingDoc->patchSrvName;
    return true;
}

// Reading can change the selection: a remembered login replaces the file's one if the interface
// table lists it. With "A" in the file and "B" remembered, the result is "B" when B is listed,
// otherwise "A". FindLoginServer takes the same lock again, which is why the lock is recursive.
bool GetLoginSrvName(std::string& out) {
    Guard g(g_docLock);
    TiXmlElement* select = Child(SettingRoot(), "SelectServer");
    if (!select) return false;
    std::string address;
    if (!g_rememberedLogin.empty() && FindLoginServer(g_rememberedLogin, address)) {
        // Taken over as if loaded from the file: nothing to write back yet.
        select->SetAttribute("LoginSrvName", g_rememberedLogin.c_str());
        g_launcherSettingDoc->loginSrvName = g_rememberedLogin;
    }
    // Until the interface table is loaded no name can be checked, so the remembered one is kept
    // for a later call. Once it is loaded the name has been either taken or found unknown, and is
    // dropped.
    if (InterfaceRoot()) g_rememberedLogin.clear();
    out = g_launcherSettingDoc->loginSrvName;
    return true;
}

bool FindPatchServer(const std::string& name, std::string& address, std::string& remotePath, int& port) {
    Guard g(g_docLock);
    TiXmlElement* e = FindEntry(Child(SettingRoot(), "PatchServers"), "PatchServer", "Name", name);
    std::string a, r;
    // Read into locals so that the caller's strings change only when both are present. The port is
    // not required: a missing one is returned as 0.
    if (!e || !Attr(e, "Address", a) || !Attr(e, "RemotePath", r)) return false;
    address = a;
    remotePath = r;
    port = IntAttr(e, "Port");
    return true;
}

bool SelectLoginServer(const std::string& name) {
    Guard g(g_docLock);
    TiXmlElement* select = Child(SettingRoot(), "SelectServer");
    if (!select) return false;
    // An explicit choice replaces the remembered one, which the next GetLoginSrvName could
    // otherwise put back over it.
    g_rememberedLogin.clear();
    if (name == g_launcherSettingDoc->loginSrvName) return true;
    // The attribute is what gets printed to the file and the field is what the getters return, so
    // both must change together. The name is not checked against the server list here.
    select->SetAttribute("LoginSrvName", name.c_str());
    g_launcherSettingDoc->loginSrvName = name;
    g_launcherSettingDoc->dirty = 1;
    return true;
}

bool SaveSettingsIfDirty(const std::string& path) {
    Guard g(g_docLock);
    if (!g_launcherSettingDoc) return false;
    if (!g_launcherSettingDoc->dirty) return true;
    TiXmlPrinter printer;
    printer.SetIndent("\t");
    // Prints the tree, not the cached fields, so a setting has to be in an attribute to be saved.
    g_launcherSettingDoc->Accept(&printer);
    const std::string text = printer.Str();
    const std::string userCopy = LauncherUserSettingPath();
    bool ok = WriteTextFile(plat::ResolvePath(path), text);
    if (ok) {
        // A leftover user copy would be remembered at the next load and override the selection
        // just saved.
        std::remove(userCopy.c_str());
    } else {
        // A game folder installed read-only: the choice is kept in the user's folder instead.
        plat::MakeDirectories(plat::UserConfigDir());
        ok = WriteTextFile(userCopy, text);
    }
    // After a failure the mark stays set, so a later call tries again.
    if (ok) g_launcherSettingDoc->dirty = 0;
    return ok;
}

// ---- interface table ----

bool GetWindowTitle(std::string& out) {
    Guard g(g_docLock);
    TiXmlElement* window = Child(InterfaceRoot(), "Window");
    // Unlike names and addresses read through Attr, a title that is too long is cut rather than
    // refused.
    if (!window || !window->Attribute("Title")) return false;
    out = BoundedText(window->Attribute("Title"));
    return true;
}

bool GetWindowIcon(std::string& out) {
    Guard g(g_docLock);
    return Attr(Child(InterfaceRoot(), "Window"), "Icon", out);
}

bool FindLinkPage(const std::string& name, std::string& address) {
    Guard g(g_docLock);
    return Attr(FindEntry(Child(InterfaceRoot(), "LinkPageList"), "LinkPage", "Name", name), "Address", address);
}

bool FindLoginServer(const std::string& name, std::string& address) {
    Guard g(g_docLock);
    return Attr(FindEntry(Child(InterfaceRoot(), "LoginServers"), "LoginServer", "Name", name), "Address", address);
}

bool GetShowMovie() {
    Guard g(g_docLock);
    const char* text = ElementText(Child(InterfaceRoot(), "ShowMovie"));
    // Only the exact text "1" turns the movie on; "true" or "01" leaves it off.
    return text && std::string(text) == "1";
}

bool GetBaseSkinFolder(std::string& out) {
    Guard g(g_docLock);
    const char* text = ElementText(SkinElement("BaseSkinFolder"));
    if (!text || std::string_view(text).size() > kAttributeLimit) return false;
    out = text;
    return true;
}

bool GetBackSkin(std::string& fileName) {
    Guard g(g_docLock);
    return Attr(SkinElement("BackSkin"), "FileName", fileName);
}

bool GetTransMode() {
    Guard g(g_docLock);
    return IntAttr(SkinElement("BackSkin"), "TransMode") != 0;
}

bool GetTransColor(uint32_t& rgb) {
    Guard g(g_docLock);
    TiXmlElement* e = SkinElement("BackSkin");
    if (!e) return false;
    // Keeps the low eight bits, so 256 becomes 0 and -1 becomes 255. Red goes in the lowest byte:
    // R 16, G 32, B 48 give 0x302010.
    auto channel = [&](const char* name) { return uint32_t(IntAttr(e, name)) & 0xFFu; };
    rgb = channel("TransColorR") | channel("TransColorG") << 8 | channel("TransColorB") << 16;
    return true;
}

bool GetMainWebAddress(std::string& out) {
    Guard g(g_docLock);
    return Attr(SkinElement("MainWebBrowse"), "Address", out);
}

bool GetMainWebRect(LauncherRect& out) {
    Guard g(g_docLock);
    return ReadRect(SkinElement("MainWebBrowse"), out);
}

bool GetStatusRect(LauncherRect& out) {
    Guard g(g_docLock);
    return ReadRect(SkinElement("ProcessMessage"), out);
}

bool FindProgress(const std::string& name, LauncherProgress& out) {
    Guard g(g_docLock);
    TiXmlElement* e = FindEntry(SkinElement("StaticProgressList"), "Progress", "Name", name);
    // The entry itself is the only requirement; a missing picture name stays empty and a missing
    // position is 0.
    if (!e) return false;
    LauncherProgress p;
    p.x = IntAttr(e, "PosX");
    p.y = IntAttr(e, "PosY");
    Attr(e, "Mask", p.mask);
    Attr(e, "Bar", p.bar);
    out = std::move(p);
    return true;
}

bool FindStaticButton(const std::string& name, LauncherStaticButton& out) {
    Guard g(g_docLock);
    // The list name must match the table's element letter for letter, so its spelling here is part
    // of the file format.
    TiXmlElement* e = FindEntry(SkinElement("StaicButtonList"), "StaticButton", "Name", name);
    if (!e) return false;
    LauncherStaticButton b;
    Attr(e, "Normal", b.normal);
    Attr(e, "Click", b.click);
    Attr(e, "Hover", b.hover);
    Attr(e, "Disable", b.disable);
    b.x = IntAttr(e, "PosX");
    b.y = IntAttr(e, "PosY");
    out = std::move(b);
    return true;
}

bool FindLoginSelectButton(const std::string& name, LauncherLinkButton& out) {
    Guard g(g_docLock);
    return ReadLinkButton(FindEntry(SkinElement("LoginSelectButtonList"), "LoginSelectButton", "Name", name),
                          "LinkServerName", out);
}

bool FindWebLinkButton(const std::string& name, LauncherLinkButton& out) {
    Guard g(g_docLock);
    return ReadLinkButton(FindEntry(SkinElement("WebLinkButtonList"), "WebLinkButton", "Name", name), "LinkPage",
                          out);
}

bool CollectWebLinkButtons(std::map<std::string, LauncherLinkButton>& out) {
    return CollectButtons("WebLinkButtonList", "WebLinkButton", "LinkPage", out);
}

bool CollectLoginSelectButtons(std::map<std::string, LauncherLinkButton>& out) {
    return CollectButtons("LoginSelectButtonList", "LoginSelectButton", "LinkServerName", out);
}

// Null means an unknown key or no document, while an empty text is a valid answer. The pointer
// leads into the table and lasts as long as the loaded document does; GetTextOrEmpty returns a
// copy instead.
const char* GetText(const std::string& key) {
    // The text table never changes after loading.
    if (!g_launcherInterfaceDoc) return nullptr;
    auto it = g_launcherInterfaceDoc->messages.find(key);
    return it == g_launcherInterfaceDoc->messages.end() ? nullptr : it->second.c_str();
}

std::string GetTextOrEmpty(const std::string& key) {
    const char* text = GetText(key);
    return text ? text : "";
}

// ---- LauncherDevFlag.xml ----

bool IsDevPresent() {
    Guard g(g_docLock);
    return g_launcherDevDoc && g_launcherDevDoc->present;
}

bool GetDevArgCmd(std::string& out) {
    Guard g(g_docLock);
    std::string value;
    // An empty ArgCmd counts as not given, and out is left alone.
    if (!Attr(Child(DevRoot(), "LauncherDll"), "ArgCmd", value) || value.empty()) return false;
    out = value;
    return true;
}

bool GetDevPatchDownFlag() {
    Guard g(g_docLock);
    TiXmlElement* e = Child(DevRoot(), "LauncherDll");
    // No LauncherDll element means yes, but an element without PatchDownFlag reads as 0 and means
    // no.
    return !e || IntAttr(e, "PatchDownFlag") != 0;
}

bool GetCurrentFakePage(std::string& out) {
    Guard g(g_docLock);
    const char* text = ElementText(Child(DevRoot(), "CurrentFakePage"));
    if (!text || std::string_view(text).size() > kAttributeLimit) return false;
    out = text;
    return true;
}

bool FindFakePage(const std::string& name, std::string& address) {
    Guard g(g_docLock);
    if (!g_launcherDevDoc) return false;
    auto it = g_launcherDevDoc->fakePages.find(name);
    if (it == g_launcherDevDoc->fakePages.end()) return false;
    address = it->second;
    return true;
}

// A loaded developer file overrides the setting entirely: with PatchDownFlag 0 the result is false
// even if IsAutoPatchDown is 1, and SetAutoPatchDown then has no influence on it.
bool IsAutomaticPatching() {
    return IsDevPresent() ? GetDevPatchDownFlag() : GetAutoPatchDown() != 0;
}
