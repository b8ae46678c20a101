// kavel-makesound SRC GAME: writes the sample sounds listed in SRC/sound/sounds.txt into the game
// folder. Each line (blank lines and "#" comments aside):
//   <folder> <path> <hertz> <milliseconds> [channels]
// folder is "interface" (GAME/sound/interface/), "entity" (GAME/sound/entity/) or "music"
// (GAME/music/background/); path uses '/' between sub-folders and its extension (wav, ogg, mp3)
// picks the encoding. Every sound is a sine tone of that pitch and length.
#include "platform/FileSystem.h"
#include "platform/FileTree.h"
#include "platform/Sound.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The result ends in '/', so main can append the path directly: "interface" with "ui/click.wav"
// becomes GAME/sound/interface/ui/click.wav. An unknown kind gives nullptr, which main must test
// before joining the strings.
const char* FolderOf(const std::string& kind) {
    if (kind == "interface") return "sound/interface/";
    if (kind == "entity") return "sound/entity/";
    if (kind == "music") return "music/background/";
    return nullptr;
}

// Looks for ".." anywhere in the text, not just as a whole path part, so a name like "a..b.wav" is
// refused too.
bool SafeRelative(const std::string& path) {
    return !path.empty() && path[0] != '/' && path.find("..") == std::string::npos && path.find('\\') == std::string::npos;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: kavel-makesound SRC_DIR GAME_DIR\n");
        return 2;
    }
    const std::string list = std::string(argv[1]) + "/sound/sounds.txt";
    const std::string game = argv[2];
    std::ifstream in(list);
    if (!in) {
        std::fprintf(stderr, "kavel-makesound: cannot read %s\n", list.c_str());
        return 1;
    }
    int failures = 0, written = 0, lineNumber = 0;
    std::string line;
    while (std::getline(in, line)) {
        ++lineNumber;
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string kind, path;
        double hertz = 0.0;
        int milliseconds = 0, channels = 1;
        if (!(fields >> kind >> path >> hertz >> milliseconds)) {
            std::fprintf(stderr, "kavel-makesound: %s:%d: expected folder, path, hertz, milliseconds\n", list.c_str(),
                         lineNumber);
            ++failures;
            continue;
        }
        // When the line ends here the read fails without touching channels, which stays 1. A word
        // that is no number sets it to 0 instead, and the range check below then rejects the line.
        fields >> channels;
        const char* folder = FolderOf(kind);
        // The last dot decides: "ui/a.b.OGG" gives "ogg". Only this copy is lowered; the file
        // written keeps the spelling of the list.
        const size_t dot = path.find_last_of('.');
        const std::string format = dot == std::string::npos ? "" : path.substr(dot + 1);
        std::string lower;
        // tolower is undefined for negative values, which a plain char may hold, hence the cast.
        for (char c : format) lower += char(std::tolower(static_cast<unsigned char>(c)));
        if (!folder || !SafeRelative(path) || hertz <= 0.0 || milliseconds <= 0 || milliseconds > 600000 ||
            channels < 1 || channels > 2) {
            std::fprintf(stderr, "kavel-makesound: %s:%d: bad line\n", list.c_str(), lineNumber);
            ++failures;
            continue;
        }
        const int rate = 22050;
        // The product needs 64 bits: at the limit of 600000 ms it is 13,230,000,000, while the
        // quotient, 13,230,000 samples, fits an int again. The division rounds down, so 500 ms
        // gives 11025 samples and 1 ms gives 22.
        const plat::SoundClip clip = plat::MakeTone(channels, rate, int(int64_t(rate) * milliseconds / 1000), hertz);
        std::vector<uint8_t> bytes;
        std::string error;
        if (!plat::EncodeSound(clip, lower, bytes, error)) {
            std::fprintf(stderr, "kavel-makesound: %s:%d: %s\n", list.c_str(), lineNumber, error.c_str());
            ++failures;
            continue;
        }
        const std::string target = game + "/" + folder + path;
        if (!plat::WriteFileExactly(target, bytes)) {
            std::fprintf(stderr, "kavel-makesound: cannot write %s\n", target.c_str());
            ++failures;
            continue;
        }
        ++written;
        std::printf("kavel-makesound: %s (%zu bytes)\n", target.c_str(), bytes.size());
    }
    // A list that yields no sound at all also ends with 1, even if no line failed.
    return failures == 0 && written > 0 ? 0 : 1;
}
