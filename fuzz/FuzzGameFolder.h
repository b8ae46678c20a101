#pragma once
// The game folder scripts/fuzz-seeds.sh lays beside the seed folders (".game"), for targets whose
// windows take their layouts from it: found beside a corpus folder given on the command line.
#include <filesystem>
#include <string>
#include <system_error>

namespace fuzzkit {

// The ".game" folder beside one of the folders among the arguments that holds PROBE (a path inside
// it); empty when there is none.
inline std::string SeedGameFolder(int argc, char** argv, const char* probe) {
    namespace fs = std::filesystem;
    for (int i = 1; i < argc; ++i) {
        std::error_code ec;
        fs::path corpus = fs::path(argv[i]);
        if (!corpus.has_filename()) corpus = corpus.parent_path();  // "dir/"
        const fs::path game = corpus.parent_path() / ".game";
        if (fs::exists(game / probe, ec)) return game.string();
    }
    return {};
}

}  // namespace fuzzkit
