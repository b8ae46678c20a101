// Feeds arbitrary bytes, as a file of the game folder, to the readers of the game's smaller files;
// byte 0 picks one: 0 an ".emp" image map (through the packed-file system, at a largest texture width
// of 256 or 2048 by bit 7, which halves 512-wide maps), 1 the action commands file, 2 a script value
// table (typed "type name = value;" statements, quoted texts), 3 a console-variable file
// ("setvariable name value" words). The rest is the file.
#include "FuzzScratch.h"
#include "FuzzWorld.h"
#include "EngineLib/Src/render/EmpImage.h"
#include "action/ActionMaster.h"
#include "app/state/ScriptText.h"
#include "app/base/ConsoleVariables.h"
#include "app/base/TamFileSystem.h"

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

enum GameFileReader : uint8_t { kEmpImage = 0, kActionCommands = 1, kScriptValues = 2, kConsoleVariables = 3 };
constexpr uint8_t kReaderCount = 4;
constexpr uint8_t kSmallTextureBit = 0x80;

// The packed-file system opens its paths in lower case; the scratch folder's name is mixed case, and
// each open then searched the whole temporary folder by listing. A lower-case sibling of it instead.
struct LowerCaseFolder {
    std::string path;
    LowerCaseFolder() {
        path = fuzzkit::Scratch("fuzz-gamefiles") + "-files";
        for (char& c : path) c = char(std::tolower(static_cast<unsigned char>(c)));
        std::error_code error;
        std::filesystem::create_directories(path, error);
        path += "/";
    }
    ~LowerCaseFolder() {
        std::error_code error;
        std::filesystem::remove_all(path, error);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzzkit::QuietReports quiet;
    static LowerCaseFolder folder;
    static const std::string& root = folder.path;
    static CTamFileSystem* files = [] {
        SetBugReportSink(&quiet);
        return new CTamFileSystem(false, true, root.c_str(), false);
    }();
    static CVariableManagerClass variables;
    (void)files;
    if (size < 1) return 0;
    const uint8_t pick = data[0];
    const std::string path = root + "in.emp";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
    }
    switch ((pick & ~kSmallTextureBit) % kReaderCount) {
        case kEmpImage: {
            EmpImage image(root, (pick & kSmallTextureBit) ? 256 : 2048);
            if (image.Load(path.c_str())) {
                // What was kept must be what the sizes say, whatever the file claimed.
                if (image.m_Width <= 0 || image.m_Height <= 0 ||
                    image.m_Data.size() != size_t(image.m_Width) * size_t(image.m_Height) * 3)
                    std::abort();
            }
            break;
        }
        case kActionCommands: {
            CActionMaster actions;
            actions.LoadCommands(path);
            break;
        }
        case kScriptValues: {
            ScriptValueTable table;
            if (table.LoadFile(path.c_str())) {
                int32_t number = 0;
                std::string text;
                table.GetInt("a", number);
                table.GetString("a", text);
            }
            break;
        }
        default: {
            CConfigLoader loader;
            loader.LoadConfigFile(path.c_str());
            break;
        }
    }
    return 0;
}
