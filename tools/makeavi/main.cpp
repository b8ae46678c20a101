// kavel-makeavi SRC GAME: writes the clips described in SRC/video/clips.txt into GAME/avi/ (see that
// file for its lines): each frame one colour, optionally another in its bottom quarter, and a sine
// tone as the clip's sound.
#include "platform/FileTree.h"
#include "platform/Sound.h"
#include "support/AviWriter.h"

#include <cctype>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Clip {
    std::string name;
    kit::AviVideoStream video;
    std::vector<kit::AviAudioStream> audio;
};

bool BareName(const std::string& name) {
    if (name.empty()) return false;
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    return true;
}

bool Write(const Clip& clip, const std::string& game) {
    const std::string bytes = kit::AviFileBytes({clip.video}, clip.audio);
    const std::string target = game + "/avi/" + clip.name + ".avi";
    if (!plat::WriteFileExactly(target, std::vector<uint8_t>(bytes.begin(), bytes.end()))) {
        std::fprintf(stderr, "kavel-makeavi: cannot write %s\n", target.c_str());
        return false;
    }
    std::printf("kavel-makeavi: %s (%zu bytes)\n", target.c_str(), bytes.size());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: kavel-makeavi SRC_DIR GAME_DIR\n");
        return 2;
    }
    const std::string list = std::string(argv[1]) + "/video/clips.txt";
    std::ifstream in(list);
    if (!in) {
        std::fprintf(stderr, "kavel-makeavi: cannot read %s\n", list.c_str());
        return 1;
    }
    std::vector<Clip> clips;
    int lineNumber = 0, failures = 0;
    std::string line;
    while (std::getline(in, line)) {
        ++lineNumber;
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string word;
        fields >> word;
        bool good = false;
        if (word == "clip") {
            Clip clip;
            uint32_t seconds = 0;
            good = bool(fields >> clip.name >> clip.video.width >> clip.video.height >> seconds) && BareName(clip.name) &&
                   clip.video.width > 0 && clip.video.width <= 1024 && clip.video.height > 0 &&
                   clip.video.height <= 1024 && seconds > 0 && seconds <= 600;
            clip.video.scale = seconds;
            clip.video.rate = 1;
            if (good) clips.push_back(clip);
        } else if (word == "frame" && !clips.empty()) {
            std::string top, bottom;
            good = bool(fields >> top);
            fields >> bottom;
            if (good) {
                const uint32_t colour = uint32_t(std::stoul(top, nullptr, 16));
                const uint32_t low = bottom.empty() ? colour : uint32_t(std::stoul(bottom, nullptr, 16));
                kit::AviVideoStream& video = clips.back().video;
                const int32_t band = video.height - video.height / 4;
                video.frames.push_back(kit::AviFrameRows(video.width, video.height, [&](int32_t, int32_t y) {
                    return y >= band ? low : colour;
                }));
            }
        } else if (word == "tone" && !clips.empty()) {
            double hertz = 0.0;
            int milliseconds = 0;
            good = bool(fields >> hertz >> milliseconds) && hertz > 0.0 && milliseconds > 0 && milliseconds <= 60000;
            if (good) {
                const int rate = 22050;
                const plat::SoundClip tone = plat::MakeTone(1, rate, int(int64_t(rate) * milliseconds / 1000), hertz);
                clips.back().audio = {kit::AviAudioStream{1, uint32_t(rate), tone.samples}};
            }
        }
        if (!good) {
            std::fprintf(stderr, "kavel-makeavi: %s:%d: bad line\n", list.c_str(), lineNumber);
            ++failures;
        }
    }
    for (const Clip& clip : clips) failures += !Write(clip, argv[2]);
    return failures == 0 && !clips.empty() ? 0 : 1;
}
