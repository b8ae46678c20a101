#pragma once
// The launcher's three XML files, each loaded once into a document that stays in memory:
// LauncherSettingTable.xml (what to start, servers, patch checks), the interface table (look,
// buttons, links, login servers, texts) and the optional LauncherDevFlag.xml. The rest of the
// launcher reads them only through the accessors below; only the settings file is written back,
// to remember the chosen login server.
#include <tinyxml.h>

#include <cstdint>
#include <map>
#include <string>

// Root names of the three files (the settings root is spelt so in every shipped file).
inline constexpr const char* kLauncherSettingFile = "LauncherSettingTable.xml";
inline constexpr const char* kLauncherSettingRoot = "LaunCherSettingTable";
inline constexpr const char* kLauncherInterfaceFile = "LauncherInterfaceTable.xml";
inline constexpr const char* kLauncherInterfaceRoot = "LauncherInterface";
inline constexpr const char* kLauncherDevFile = "LauncherDevFlag.xml";
inline constexpr const char* kLauncherDevRoot = "DevLauncherTable";

// Files larger than this are refused: the real ones are a few kilobytes.
inline constexpr int64_t kLauncherXmlLimit = int64_t(1) << 20;
// Texts taken from the files are cut to this many bytes (on a character boundary).
inline constexpr size_t kLauncherTextLimit = 259;

// A settings document: TinyXML's document plus a check of the content once it is loaded.
class LauncherXmlDoc : public TiXmlDocument {
public:
    ~LauncherXmlDoc() override = default;
    // Called after a successful parse with the root held; true when the content is acceptable.
    virtual bool ParseLoaded() = 0;

    // Clears the document, parses the file (at most kLauncherXmlLimit bytes) and holds the first
    // top-level element named rootName exactly. False when the file is missing, unreadable,
    // malformed, has no such root, or ParseLoaded refuses it.
    bool LoadSettingsDocument(const std::string& path, const char* rootName);
    TiXmlElement* Root() const { return m_root; }

protected:
    virtual void ResetParsed() {}
    TiXmlElement* m_root = nullptr;
};

class LauncherSettingDoc : public LauncherXmlDoc {
public:
    bool ParseLoaded() override;
    uint8_t dirty = 0;
    uint8_t autoPatchDown = 0;
    int checkDownFlagType = 2;  // 0 web, 1 ftp, 2 invalid
    std::string loginSrvName;
    std::string patchSrvName;

protected:
    void ResetParsed() override;
};

class LauncherInterfaceDoc : public LauncherXmlDoc {
public:
    bool ParseLoaded() override;
    std::map<std::string, std::string> messages;

protected:
    void ResetParsed() override { messages.clear(); }
};

class LauncherDevDoc : public LauncherXmlDoc {
public:
    bool ParseLoaded() override;
    std::map<std::string, std::string> fakePages;
    uint8_t present = 0;

protected:
    void ResetParsed() override {
        fakePages.clear();
        present = 0;
    }
};

// The three library-wide documents; null until created.
extern LauncherSettingDoc* g_launcherSettingDoc;
extern LauncherInterfaceDoc* g_launcherInterfaceDoc;
extern LauncherDevDoc* g_launcherDevDoc;

// Creates each document that does not exist yet / deletes all three and clears the globals.
void CreateLauncherDocuments();
void DeleteLauncherDocuments();

// Where the settings file is read from and written to. The game folder may be read-only: a
// selection that could not be written there is kept in the user's configuration folder and laid
// over the game folder's file when it is loaded.
std::string LauncherUserSettingPath();

// ---- LauncherSettingTable.xml ----
bool GetRunProgram(std::string& out);
bool GetNationCode(std::string& out);
bool GetIsTestClient(uint8_t& out);
int GetLoaderRunType();  // 0 web_launching, 1 local_launching, 2 other or missing
int GetCheckDownFlagType();
bool GetCheckDownFlagData(std::string& out);
uint8_t GetAutoPatchDown();
void SetAutoPatchDown(uint8_t value);  // memory only
bool GetPatchSrvName(std::string& out);
bool GetLoginSrvName(std::string& out);
bool FindPatchServer(const std::string& name, std::string& address, std::string& remotePath, int& port);
bool SelectLoginServer(const std::string& name);
bool SaveSettingsIfDirty(const std::string& path);

// ---- interface table ----
struct LauncherRect {
    int x = 0, y = 0, width = 0, height = 0;
};
struct LauncherStaticButton {
    std::string normal, click, hover, disable;
    int x = 0, y = 0;
};
struct LauncherLinkButton {
    std::string name, link;  // link: LinkServerName or LinkPage
    std::string normal, click, hover, disable;
    int x = 0, y = 0;
    bool shown = false;
};
struct LauncherProgress {
    int x = 0, y = 0;
    std::string mask, bar;
};

bool GetWindowTitle(std::string& out);
bool GetWindowIcon(std::string& out);
bool FindLinkPage(const std::string& name, std::string& address);
bool FindLoginServer(const std::string& name, std::string& address);
bool GetShowMovie();
bool GetBaseSkinFolder(std::string& out);
bool GetBackSkin(std::string& fileName);
bool GetTransMode();
bool GetTransColor(uint32_t& rgb);  // red in the low byte
bool GetMainWebAddress(std::string& out);
bool GetMainWebRect(LauncherRect& out);
bool GetStatusRect(LauncherRect& out);
bool FindProgress(const std::string& name, LauncherProgress& out);
bool FindStaticButton(const std::string& name, LauncherStaticButton& out);
bool FindLoginSelectButton(const std::string& name, LauncherLinkButton& out);
bool FindWebLinkButton(const std::string& name, LauncherLinkButton& out);
bool CollectWebLinkButtons(std::map<std::string, LauncherLinkButton>& out);
bool CollectLoginSelectButtons(std::map<std::string, LauncherLinkButton>& out);
// Null when the key is absent.
const char* GetText(const std::string& key);
// The key's text, or empty.
std::string GetTextOrEmpty(const std::string& key);

// ---- LauncherDevFlag.xml ----
bool IsDevPresent();
bool GetDevArgCmd(std::string& out);
bool GetDevPatchDownFlag();
bool GetCurrentFakePage(std::string& out);
bool FindFakePage(const std::string& name, std::string& address);

// Automatic patching as the patching decisions see it: the developer file's PatchDownFlag while
// that file is present, else the settings' IsAutoPatchDown.
bool IsAutomaticPatching();

// A launcher message box (OK unless told otherwise) with the launcher's caption; returns the answer.
int LauncherMessageBox(const std::string& text, unsigned type = 0);
// The same with a caption of its own (the patch engine's boxes), also shown by the window's thread.
int LauncherMessageBox(const std::string& text, const std::string& caption, unsigned type);
