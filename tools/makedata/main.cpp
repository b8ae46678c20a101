// kavel-makedata SRC_DIR GAME_DIR: builds the client's data folder from the readable sources.
// Every SRC_DIR/text/*.tsv and SRC_DIR/tables/*.tsv whose name is a known table ("Text.tsv" ->
// "text.bin") becomes GAME_DIR/data/<name>.bin (GAME_DIR/skilltree.bin for the skill tree), written
// with the same layout the client reads; every SRC_DIR/collision/*.txt becomes the collision file
// GAME_DIR/collision/<name>.col.
#include "CollisionData.h"
#include "platform/FileSystem.h"
#include "ActionData.h"
#include "IefData.h"
#include "PortalData.h"
#include "QuestData.h"
#include "SiegeCastleData.h"
#include "tables/RuleTableSchemas.h"
#include "tables/TableSchemas.h"
#include "tables/TableText.h"
#include "tables/WorldTableSchemas.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

// Buffered bytes may reach the disk only when the file is closed, so a failing fclose counts as a
// failed write too. The file is closed whether or not fwrite succeeded. Empty data still creates
// an empty file.
static bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* f = std::fopen(plat::ResolvePath(path).c_str(), "wb");
    if (!f) return false;
    bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

// The regular files of dir with the extension, sorted; none when dir is not a folder.
static std::vector<fs::path> SourcesIn(const fs::path& dir, const char* extension) {
    // The order of a directory walk is unspecified; sorting makes the order of conversion and of
    // the printed lines repeatable.
    std::vector<fs::path> found;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return found;
    for (const auto& entry : fs::directory_iterator(dir, ec))
        if (entry.is_regular_file() && entry.path().extension() == extension) found.push_back(entry.path());
    std::sort(found.begin(), found.end());
    return found;
}

using Converter = std::function<bool(const std::string& text, std::vector<uint8_t>& bytes, std::string& err)>;

// Reads one readable source, converts it and writes the game file; a failure is named and counted.
// The converted bytes stay in bytes for the caller's own summary line.
static bool ConvertSource(const std::string& source, const std::string& target, const Converter& convert,
                          std::vector<uint8_t>& bytes, int& written, int& failures) {
    std::vector<uint8_t> text;
    std::string err;
    // The same buffer serves one source after another, so the bytes of the previous one are
    // dropped first.
    bytes.clear();
    if (!plat::ReadWholeFile(source, text) ||
        !convert(std::string(reinterpret_cast<const char*>(text.data()), text.size()), bytes, err)) {
        // The message is still empty when the read failed, because convert did not run; that is
        // how the two causes are told apart.
        std::fprintf(stderr, "kavel-makedata: %s: %s\n", source.c_str(), err.empty() ? "cannot read" : err.c_str());
        ++failures;
        return false;
    }
    if (!WriteBytes(target, bytes)) {
        std::fprintf(stderr, "kavel-makedata: cannot write %s\n", target.c_str());
        ++failures;
        return false;
    }
    ++written;
    return true;
}

// Runs the groups of sources one after another. A source that fails is reported and counted while
// the rest go on, so one run shows the problems of many files. The exit code is 2 for wrong
// arguments, 1 when something failed or nothing was written, and 0 otherwise.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: kavel-makedata SRC_DIR GAME_DIR\n");
        return 2;
    }
    std::string src = argv[1], game = argv[2];
    std::string outDir = game + "/data";
    std::error_code ec;
    // The error code is not examined here; a missing folder shows up later as "cannot write" for
    // each target.
    fs::create_directories(plat::ResolvePath(outDir), ec);

    std::vector<fs::path> sources;
    for (const char* sub : {"text", "tables"}) {
        const std::vector<fs::path> found = SourcesIn(fs::path(plat::ResolvePath(src)) / sub, ".tsv");
        sources.insert(sources.end(), found.begin(), found.end());
    }
    // Each folder's list is sorted already; sorting the joined list puts the sources of "tables"
    // before those of "text".
    std::sort(sources.begin(), sources.end());

    int failures = 0, written = 0;
    for (const fs::path& source : sources) {
        std::string stem = source.stem().string();
        // The file name alone picks the layout: "Text.tsv" is looked up as "Text.bin", whichever
        // of the two folders it came from.
        const TableLayout* layout = FindTableLayout(stem + ".bin");
        // The accessory change's file is read through another table's layout.
        if (!layout && strcasecmp(stem.c_str(), "ChangeAccessory") == 0) layout = &TranscendenceAuthorityTableLayout();
        if (!layout) {
            std::fprintf(stderr, "kavel-makedata: %s: no table of that name\n", source.string().c_str());
            ++failures;
            continue;
        }
        std::vector<uint8_t> text, bytes;
        std::string err;
        if (!plat::ReadWholeFile(source.string(), text)) {
            std::fprintf(stderr, "kavel-makedata: cannot read %s\n", source.string().c_str());
            ++failures;
            continue;
        }
        // The string view refers to the bytes in text, which stay alive and unchanged until the
        // end of this round.
        if (!ImportTableText(*layout, std::string_view(reinterpret_cast<const char*>(text.data()), text.size()), bytes,
                             err)) {
            std::fprintf(stderr, "kavel-makedata: %s: %s\n", source.string().c_str(), err.c_str());
            ++failures;
            continue;
        }
        // Taken before the player records grow below, while the length still divides by the record
        // size of the layout.
        const size_t records = bytes.size() / layout->recordSize;
        // The layout is recognised by its address, not by comparing its contents or name.
        if (layout == &PlayerEntityTableLayout()) {
            // Every player record is followed by its animation sub-record count; the samples have none.
            std::vector<uint8_t> withCounts;
            // Rebuilds the data as record, four zero bytes, record, four zero bytes. With two
            // records of size S the result is 2 * S + 8 bytes long.
            for (size_t r = 0; r < records; ++r) {
                withCounts.insert(withCounts.end(), bytes.begin() + long(r * layout->recordSize),
                                  bytes.begin() + long((r + 1) * layout->recordSize));
                withCounts.insert(withCounts.end(), 4, uint8_t(0));
            }
            bytes.swap(withCounts);
        }
        // The skill tree is read from the game folder itself, every other table from its data folder.
        const bool inRoot = strcasecmp(layout->fileName.c_str(), "skilltree.bin") == 0;
        // The target keeps the spelling of the source name, while the test for the skill tree
        // above ignores upper and lower case.
        std::string target = (inRoot ? game : outDir) + "/" + stem + ".bin";
        if (!WriteBytes(target, bytes)) {
            std::fprintf(stderr, "kavel-makedata: cannot write %s\n", target.c_str());
            ++failures;
            continue;
        }
        ++written;
        std::printf("kavel-makedata: %s (%zu records)\n", target.c_str(), records);
    }
    // The quest and achievement definitions: SRC_DIR/quest/quest.tsv and questAch.tsv.
    std::vector<uint8_t> bytes;
    for (const auto& [name, kind] : {std::pair<const char*, int>{"quest", 1}, {"questAch", 2}}) {
        const std::string source = src + "/quest/" + name + ".tsv";
        // These sources are optional: a missing one is skipped and not counted as a failure.
        if (!plat::FileExists(source)) continue;
        const std::string target = outDir + "/" + name + ".bin";
        // A plain copy for the lambda below, since C++17 does not let a lambda capture a
        // structured binding.
        const int questKind = kind;
        auto convert = [questKind](const std::string& text, std::vector<uint8_t>& out, std::string& err) {
            return MakeQuestData(text, questKind, out, err);
        };
        if (ConvertSource(source, target, convert, bytes, written, failures))
            std::printf("kavel-makedata: %s\n", target.c_str());
    }
    // Collision files: SRC_DIR/collision/<name>.txt -> GAME_DIR/collision/<name>.col.
    const std::vector<fs::path> shapes = SourcesIn(fs::path(plat::ResolvePath(src)) / "collision", ".txt");
    // The folder is created only when there is something to put into it.
    if (!shapes.empty()) fs::create_directories(plat::ResolvePath(game + "/collision"), ec);
    for (const fs::path& source : shapes) {
        const std::string target = game + "/collision/" + source.stem().string() + ".col";
        // The summary derives the triangle count from the length, with 4 bytes ahead of 36 for
        // each triangle: 76 bytes make 2 triangles. ConvertSource leaves the converted bytes in
        // the shared buffer for this.
        if (ConvertSource(source.string(), target, MakeCollisionFile, bytes, written, failures))
            std::printf("kavel-makedata: %s (%zu triangles)\n", target.c_str(), (bytes.size() - 4) / 36);
    }
    // The equipment mesh tables: SRC_DIR/ief/NAME.txt -> GAME_DIR/model/player/ief/NAME.ief.
    const fs::path iefDir = fs::path(plat::ResolvePath(src)) / "ief";
    if (fs::is_directory(iefDir, ec)) {
        const std::string folder = game + "/model/player/ief";
        fs::create_directories(plat::ResolvePath(folder), ec);
        // SourcesIn alone would cope with a missing folder; the test above also avoids creating an
        // empty target folder.
        for (const fs::path& source : SourcesIn(iefDir, ".txt")) {
            const std::string target = folder + "/" + source.stem().string() + ".ief";
            if (ConvertSource(source.string(), target, MakeIefData, bytes, written, failures))
                std::printf("kavel-makedata: %s\n", target.c_str());
        }
    }
    // The animation events: SRC_DIR/action/actions.txt -> GAME_DIR/data/KavelActionMaster.act.
    const std::string actionSource = src + "/action/actions.txt";
    if (plat::FileExists(actionSource)) {
        const std::string target = outDir + "/KavelActionMaster.act";
        // Counts commands from the length as well: 4 bytes ahead, then 352 for each command.
        if (ConvertSource(actionSource, target, MakeActionFile, bytes, written, failures))
            std::printf("kavel-makedata: %s (%zu commands)\n", target.c_str(), (bytes.size() - 4) / 352);
    }
    // The world's portals: SRC_DIR/world/region/portals.txt -> GAME_DIR/world/region/portals.ptl.
    const std::string portalSource = src + "/world/region/portals.txt";
    if (plat::FileExists(portalSource)) {
        fs::create_directories(plat::ResolvePath(game + "/world/region"), ec);
        const std::string target = game + "/world/region/portals.ptl";
        // A portal takes 76 bytes, 64 of name and 12 of position, after the 4-byte count: a file
        // of 156 bytes holds 2 portals. A change of the record in MakePortalFile has to be
        // repeated here.
        if (ConvertSource(portalSource, target, MakePortalFile, bytes, written, failures))
            std::printf("kavel-makedata: %s (%zu portals)\n", target.c_str(), (bytes.size() - 4) / 76);
    }
    // The siege castles: SRC_DIR/world/siegecastle/NAME.bei.txt and NAME.sbi.txt -> GAME_DIR/world/siegecastle/NAME.bei
    // and NAME.sbi.
    const std::vector<fs::path> siege = SourcesIn(fs::path(plat::ResolvePath(src)) / "world" / "siegecastle", ".txt");
    if (!siege.empty()) fs::create_directories(plat::ResolvePath(game + "/world/siegecastle"), ec);
    for (const fs::path& source : siege) {
        // Only the last extension is removed: "gate.bei.txt" becomes "gate.bei", which is the
        // target name, and its remaining extension selects the converter.
        const std::string name = source.stem().string();
        const bool placements = fs::path(name).extension() == ".bei";
        // Other text files in this folder are passed over without a message and do not count as
        // failures.
        if (!placements && fs::path(name).extension() != ".sbi") continue;
        const std::string target = game + "/world/siegecastle/" + name;
        if (ConvertSource(source.string(), target, placements ? MakeSiegePlacementFile : MakeSiegeStatusFile, bytes,
                          written, failures))
            std::printf("kavel-makedata: %s\n", target.c_str());
    }
    // A run that found no sources at all also ends with 1, so a mistyped SRC_DIR does not pass as
    // success.
    return failures ? 1 : (written ? 0 : 1);
}
