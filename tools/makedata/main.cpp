// kavel-makedata SRC_DIR GAME_DIR: builds the client's data folder from the readable sources.
// Every SRC_DIR/text/*.tsv and SRC_DIR/tables/*.tsv whose name is a known table ("Text.tsv" ->
// "text.bin") becomes GAME_DIR/data/<name>.bin (GAME_DIR/skilltree.bin for the skill tree), written
// with the same layout the client reads; every SRC_DIR/collision/*.txt becomes the collision file
// GAME_DIR/collision/<name>.col.
#include "CollisionData.h"
#include "platform/FileSystem.h"
#include "IefData.h"
#include "QuestData.h"
#include "tables/TableSchemas.h"
#include "tables/TableText.h"
#include "tables/WorldTableSchemas.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

static bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* f = std::fopen(plat::ResolvePath(path).c_str(), "wb");
    if (!f) return false;
    bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: kavel-makedata SRC_DIR GAME_DIR\n");
        return 2;
    }
    std::string src = argv[1], game = argv[2];
    std::string outDir = game + "/data";
    std::error_code ec;
    fs::create_directories(plat::ResolvePath(outDir), ec);

    std::vector<fs::path> sources;
    for (const char* sub : {"text", "tables"}) {
        fs::path dir = fs::path(plat::ResolvePath(src)) / sub;
        if (!fs::is_directory(dir, ec)) continue;
        for (const auto& entry : fs::directory_iterator(dir, ec))
            if (entry.is_regular_file() && entry.path().extension() == ".tsv") sources.push_back(entry.path());
    }
    std::sort(sources.begin(), sources.end());

    int failures = 0, written = 0;
    for (const fs::path& source : sources) {
        std::string stem = source.stem().string();
        const TableLayout* layout = FindTableLayout(stem + ".bin");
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
        if (!ImportTableText(*layout, std::string_view(reinterpret_cast<const char*>(text.data()), text.size()), bytes,
                             err)) {
            std::fprintf(stderr, "kavel-makedata: %s: %s\n", source.string().c_str(), err.c_str());
            ++failures;
            continue;
        }
        const size_t records = bytes.size() / layout->recordSize;
        if (layout == &PlayerEntityTableLayout()) {
            // Every player record is followed by its animation sub-record count; the samples have none.
            std::vector<uint8_t> withCounts;
            for (size_t r = 0; r < records; ++r) {
                withCounts.insert(withCounts.end(), bytes.begin() + long(r * layout->recordSize),
                                  bytes.begin() + long((r + 1) * layout->recordSize));
                withCounts.insert(withCounts.end(), 4, uint8_t(0));
            }
            bytes.swap(withCounts);
        }
        // The skill tree is read from the game folder itself, every other table from its data folder.
        const bool inRoot = strcasecmp(layout->fileName.c_str(), "skilltree.bin") == 0;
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
    for (const auto& [name, kind] : {std::pair<const char*, int>{"quest", 1}, {"questAch", 2}}) {
        const std::string source = src + "/quest/" + name + ".tsv";
        if (!plat::FileExists(source)) continue;
        std::vector<uint8_t> text, bytes;
        std::string err;
        if (!plat::ReadWholeFile(source, text) ||
            !MakeQuestData(std::string(reinterpret_cast<const char*>(text.data()), text.size()), kind, bytes, err)) {
            std::fprintf(stderr, "kavel-makedata: %s: %s\n", source.c_str(), err.empty() ? "cannot read" : err.c_str());
            ++failures;
            continue;
        }
        const std::string target = outDir + "/" + name + ".bin";
        if (!WriteBytes(target, bytes)) {
            std::fprintf(stderr, "kavel-makedata: cannot write %s\n", target.c_str());
            ++failures;
            continue;
        }
        ++written;
        std::printf("kavel-makedata: %s\n", target.c_str());
    }
    // Collision files: SRC_DIR/collision/<name>.txt -> GAME_DIR/collision/<name>.col.
    std::vector<fs::path> shapes;
    const fs::path shapeDir = fs::path(plat::ResolvePath(src)) / "collision";
    if (fs::is_directory(shapeDir, ec))
        for (const auto& entry : fs::directory_iterator(shapeDir, ec))
            if (entry.is_regular_file() && entry.path().extension() == ".txt") shapes.push_back(entry.path());
    std::sort(shapes.begin(), shapes.end());
    if (!shapes.empty()) fs::create_directories(plat::ResolvePath(game + "/collision"), ec);
    for (const fs::path& source : shapes) {
        std::vector<uint8_t> text, bytes;
        std::string err;
        if (!plat::ReadWholeFile(source.string(), text) ||
            !MakeCollisionFile(std::string(reinterpret_cast<const char*>(text.data()), text.size()), bytes, err)) {
            std::fprintf(stderr, "kavel-makedata: %s: %s\n", source.string().c_str(),
                         err.empty() ? "cannot read" : err.c_str());
            ++failures;
            continue;
        }
        const std::string target = game + "/collision/" + source.stem().string() + ".col";
        if (!WriteBytes(target, bytes)) {
            std::fprintf(stderr, "kavel-makedata: cannot write %s\n", target.c_str());
            ++failures;
            continue;
        }
        ++written;
        std::printf("kavel-makedata: %s (%zu triangles)\n", target.c_str(), (bytes.size() - 4) / 36);
    }
    // The equipment mesh tables: SRC_DIR/ief/NAME.txt -> GAME_DIR/model/player/ief/NAME.ief.
    const fs::path iefDir = fs::path(plat::ResolvePath(src)) / "ief";
    if (fs::is_directory(iefDir, ec)) {
        const std::string target = game + "/model/player/ief";
        fs::create_directories(plat::ResolvePath(target), ec);
        std::vector<fs::path> iefSources;
        for (const auto& entry : fs::directory_iterator(iefDir, ec))
            if (entry.is_regular_file() && entry.path().extension() == ".txt") iefSources.push_back(entry.path());
        std::sort(iefSources.begin(), iefSources.end());
        for (const fs::path& source : iefSources) {
            std::vector<uint8_t> text, bytes;
            std::string err;
            if (!plat::ReadWholeFile(source.string(), text) ||
                !MakeIefData(std::string(reinterpret_cast<const char*>(text.data()), text.size()), bytes, err)) {
                std::fprintf(stderr, "kavel-makedata: %s: %s\n", source.string().c_str(),
                             err.empty() ? "cannot read" : err.c_str());
                ++failures;
                continue;
            }
            const std::string file = target + "/" + source.stem().string() + ".ief";
            if (!WriteBytes(file, bytes)) {
                std::fprintf(stderr, "kavel-makedata: cannot write %s\n", file.c_str());
                ++failures;
                continue;
            }
            ++written;
            std::printf("kavel-makedata: %s\n", file.c_str());
        }
    }
    return failures ? 1 : (written ? 0 : 1);
}
