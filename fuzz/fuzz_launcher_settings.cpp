// Feeds arbitrary bytes to the launcher's readers: one of the three settings documents (then every
// accessor over it) or the download-permission answer, as the first byte chooses.
#include "FuzzScratch.h"
#include "Launcher/LauncherSettings.h"
#include "Launcher/PatchWorker.h"
#include "platform/MessageBox.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace {

// Answers OK to whatever box is put to it, so an input that raises one does not wait for a user.
class Silent : public plat::MessageBoxResponder {
public:
    int Answer(const std::string&, const std::string&, unsigned) override { return plat::IDOK; }
};

// The path is built once per process, so each input overwrites the same file.
const std::string& ScratchFile() {
    static const std::string path = fuzzkit::Scratch("fuzz-launcher-settings") + "/settings.xml";
    return path;
}

// Results are mostly dropped: the calls matter for running each accessor over whatever was loaded.
// Only one document was given the input, so the accessors of the other two meet them as they were
// created.
void ReadEverything() {
    std::string s, a, r;
    int port = 0;
    uint8_t b = 0;
    uint32_t colour = 0;
    GetRunProgram(s);
    GetNationCode(s);
    GetIsTestClient(b);
    GetLoaderRunType();
    GetCheckDownFlagData(s);
    GetPatchSrvName(s);
    // The added letter makes the selection ask for a different name than the one just read.
    if (GetLoginSrvName(s)) SelectLoginServer(s + "x");
    FindPatchServer("P", a, r, port);
    GetWindowTitle(s);
    GetWindowIcon(s);
    FindLinkPage("Home", a);
    FindLoginServer("L", a);
    GetShowMovie();
    GetBaseSkinFolder(s);
    GetBackSkin(s);
    GetTransMode();
    GetTransColor(colour);
    GetMainWebAddress(s);
    LauncherRect rect;
    GetMainWebRect(rect);
    GetStatusRect(rect);
    LauncherProgress progress;
    FindProgress("Main", progress);
    LauncherStaticButton button;
    FindStaticButton("Exit", button);
    LauncherLinkButton link;
    FindLoginSelectButton("A", link);
    FindWebLinkButton("A", link);
    std::map<std::string, LauncherLinkButton> buttons;
    CollectWebLinkButtons(buttons);
    CollectLoginSelectButtons(buttons);
    GetText("IDS_WAIT");
    GetDevArgCmd(s);
    GetDevPatchDownFlag();
    if (GetCurrentFakePage(s)) FindFakePage(s, a);
    IsAutomaticPatching();
    // The permission request's address is made of the settings' values: they stay inside its fields.
    std::string auth, nation;
    if (GetCheckDownFlagData(auth) && GetNationCode(nation)) {
        GetIsTestClient(b);
        const std::string url = DownFlagUrl(auth, nation, b);
        // Offset where the nation value starts, taking the address to begin with auth and this
        // path: an 8-character auth gives 8 + 22 = 30. Separators inside auth itself are thereby
        // not searched.
        const size_t encoded = auth.size() + std::string("/DownFlag2.asp?nation=").size();
        // The first separator after that offset must be the one opening the last "&test=". A
        // nation "a&b" left raw would stop the search at 31, while "&test=" stands at 33, and
        // trap.
        if (url.find_first_of(" &?#\r\n", encoded) != url.rfind("&test=")) __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Static because the registered pointer is kept beyond this call.
    static Silent silent;
    plat::SetMessageBoxResponder(&silent);
    if (size == 0) return 0;
    const std::string body(reinterpret_cast<const char*>(data) + 1, size - 1);
    // The low two bits choose the reader and the upper six become the answer parser's second
    // argument: 0x0B gives 3 and 2.
    if (data[0] % 4 == 3) {
        std::string address;
        ParseDownFlagAnswer(body, data[0] >> 2, address);
        return 0;
    }
    {
        // The enclosing block closes the stream, so the bytes are flushed before the document is
        // loaded; truncation drops the tail of a longer earlier input.
        std::ofstream out(ScratchFile(), std::ios::binary | std::ios::trunc);
        out << body;
    }
    // Created and deleted around each input, so values loaded from one do not reach the next
    // through the documents.
    CreateLauncherDocuments();
    switch (data[0] % 4) {
    case 0: g_launcherSettingDoc->LoadSettingsDocument(ScratchFile(), kLauncherSettingRoot); break;
    case 1: g_launcherInterfaceDoc->LoadSettingsDocument(ScratchFile(), kLauncherInterfaceRoot); break;
    default: g_launcherDevDoc->LoadSettingsDocument(ScratchFile(), kLauncherDevRoot); break;
    }
    // Runs even when loading failed, since the load's result is not looked at.
    ReadEverything();
    DeleteLauncherDocuments();
    return 0;
}
