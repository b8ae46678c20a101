// Feeds arbitrary bytes to the screens' smaller file readers; byte 0 picks one: 0 "charInfos.xml"
// (byte 1 picks the kind of character whose text is looked up), 1 "GateInfo.gat" through the
// packed-file system, 2 the same read from the disk before the packed-file system exists, 3 the
// board game's program checked against the digest its setting names (byte 1: bit 0 names the
// file's own digest, bit 1 in capitals). The rest is the file.
#include "FuzzScratch.h"
#include "FuzzWorld.h"
#include "Frame/GateInfoFile.h"
#include "Interface3/NpcService/UIKavelBaduki.h"
#include "Sheet3/CharInfoFile.h"
#include "app/base/TamFileSystem.h"
#include "platform/FileSystem.h"

#include <openssl/evp.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

enum ScreenFileReader : uint8_t { kCharInfos = 0, kPackedGateInfo = 1, kDiskGateInfo = 2, kBoardGame = 3 };
constexpr uint8_t kScreenReaderCount = 4;
constexpr uint8_t kOwnDigestBit = 0x01, kCapitalsBit = 0x02;
// Far below any size limit of the readers.
constexpr size_t kShortFile = 65536;

// The digest as the setting names it, computed apart from the client's reader.
std::string Sha256Hex(const uint8_t* data, size_t size, bool capitals) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(data, size, digest, &length, EVP_sha256(), nullptr) != 1) std::abort();
    const char* hex = capitals ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string text;
    for (unsigned int i = 0; i < length; ++i) {
        text += hex[digest[i] >> 4];
        text += hex[digest[i] & 15];
    }
    return text;
}

// The game folder in lower case (the packed-file system opens its paths so), with the board game's
// folder in it.
struct ScreenFilesFolder {
    std::string root;
    ScreenFilesFolder() {
        root = fuzzkit::Scratch("fuzz-screenfiles") + "-files";
        for (char& c : root) c = char(std::tolower(static_cast<unsigned char>(c)));
        std::error_code error;
        std::filesystem::create_directories(root + "/world/region", error);
        std::filesystem::create_directories(root + "/BoardGame/KavelBaduki", error);
        plat::SetGameFolderOverride(root);
    }
    ~ScreenFilesFolder() {
        std::error_code error;
        std::filesystem::remove_all(root, error);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzzkit::QuietReports quiet;
    static ScreenFilesFolder folder;
    static const bool sinkSet = (SetBugReportSink(&quiet), true);
    (void)sinkSet;
    if (size < 2) return 0;
    const uint8_t pick = data[0], option = data[1];
    switch (pick % kScreenReaderCount) {
        case kCharInfos: {
            const auto& kinds = CharacterKinds();
            // One past the table: a type word of no kind finds no text.
            const uint32_t type = option % (kinds.size() + 1) < kinds.size() ? kinds[option % (kinds.size() + 1)].typeWord : 0;
            std::string shown;
            const bool read = ReadCharInfoText(std::string(reinterpret_cast<const char*>(data + 2), size - 2), type, shown);
            if ((!read || type == 0) && !shown.empty()) std::abort();
            break;
        }
        case kPackedGateInfo:
        case kDiskGateInfo: {
            const std::string path = folder.root + "/world/region/gateinfo.gat";
            fuzzkit::WriteBytes(path, data + 1, size - 1);
            const bool packed = pick % kScreenReaderCount == kPackedGateInfo;
            bool read = false;
            if (packed) {
                CTamFileSystem files(false, true, folder.root.c_str(), false);
                read = ReadGateInfoFile(folder.root + "\\world\\region\\GateInfo.gat");
            } else {
                read = ReadGateInfoFile(folder.root + "\\world\\region\\GateInfo.gat");
            }
            // Only a file with the whole record is read, and one of a fuzz input's size always is.
            const size_t fileSize = size - 1;
            if (read != (fileSize >= kGateInfoFileSize) && fileSize <= kShortFile) std::abort();
            break;
        }
        default: {
            const std::string program = folder.root + "/BoardGame/KavelBaduki/KavelBaduki.exe";
            fuzzkit::WriteBytes(program, data + 2, size - 2);
            ::chmod(program.c_str(), 0700);
            const bool own = option & kOwnDigestBit;
            std::string wanted = Sha256Hex(data + 2, size - 2, option & kCapitalsBit);
            if (!own) wanted[0] = wanted[0] == '0' ? '1' : '0';
            ::setenv(CUIKavelBaduki::kDigestSetting, wanted.c_str(), 1);
            std::string why;
            const std::string checked = CUIKavelBaduki::CheckedBoardGamePath(&why);
            // The program runs only when its digest is the one named.
            if (checked.empty() == own) std::abort();
            break;
        }
    }
    return 0;
}
