// kavel-tampack: packs folders of a game data root into archives and writes the root's "tam.cfg".
//
//   kavel-tampack [--out FOLDER] ROOT SUBFOLDER [SUBFOLDER...]
//
// Each ROOT/SUBFOLDER (for example "sound/interface") becomes the archive
// ROOT/FOLDER/<subfolder with '_' for separators>.pak (FOLDER defaults to "pack") with its ".tel"
// directory; files keep their paths below SUBFOLDER. "tam.cfg" gets one line per archive whose key
// is the subfolder in the game's form ("sound\interface\"), so every game path inside it is read
// from the archive.
//
// A folder name that a tam.cfg line cannot hold (a space, tab, "=", ":" or line break, or a leading
// "#"), or two folders that would write the same archive, are refused before anything is written.
#include "app/base/TamArchiveWriter.h"
#include "app/base/TamFileSystem.h"
#include "platform/FileSystem.h"
#include "platform/FileTree.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

int Usage() {
    std::fprintf(stderr, "usage: kavel-tampack [--out FOLDER] ROOT SUBFOLDER [SUBFOLDER...]\n");
    return 2;
}

std::string Trimmed(std::string s) {
    for (char& c : s) {
        if (c == '\\') c = '/';
    }
    while (!s.empty() && s.back() == '/') s.pop_back();
    while (!s.empty() && s.front() == '/') s.erase(0, 1);
    return s;
}

// Why a folder name cannot be a key of a tam.cfg line (the key ends at a blank or "=", the archive's
// file name at a blank or ":", a line beginning with "#" is a comment); empty when it can.
std::string KeyProblem(const std::string& sub) {
    if (sub.empty()) return "empty folder name";
    if (sub[0] == '#') return "a leading '#' makes its tam.cfg line a comment";
    for (char c : sub) {
        if (c == ' ' || c == '\t') return "a blank ends the key of its tam.cfg line";
        if (c == '=') return "'=' ends the key of its tam.cfg line";
        if (c == ':') return "':' ends the archive name of its tam.cfg line";
        if (c == '\r' || c == '\n' || c == '\f') return "a line break cannot stand in a tam.cfg line";
    }
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    std::string outFolder = "pack";
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc) {
            outFolder = Trimmed(argv[++i]);
        } else if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            return Usage();
        } else {
            args.emplace_back(argv[i]);
        }
    }
    if (args.size() < 2 || outFolder.empty()) return Usage();
    std::string root = args[0];
    while (root.size() > 1 && root.back() == '/') root.pop_back();

    for (char c : outFolder) {
        if (c == '\r' || c == '\n' || c == '\f') {
            std::fprintf(stderr, "kavel-tampack: --out \"%s\": a line break cannot stand in a tam.cfg line\n",
                         outFolder.c_str());
            return 1;
        }
    }
    if (outFolder[0] == ' ' || outFolder[0] == '\t') {
        std::fprintf(stderr, "kavel-tampack: --out \"%s\": a tam.cfg line drops leading blanks\n", outFolder.c_str());
        return 1;
    }
    // Every name is checked before anything is written.
    std::vector<std::string> subs, files;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string sub = Trimmed(args[i]);
        const std::string problem = KeyProblem(sub);
        if (!problem.empty()) {
            std::fprintf(stderr, "kavel-tampack: folder \"%s\": %s\n", args[i].c_str(), problem.c_str());
            return 1;
        }
        std::string file = tam::LowerCase(sub) + ".pak";
        for (char& c : file) {
            if (c == '/') c = '_';
        }
        for (size_t j = 0; j < files.size(); ++j) {
            if (files[j] == file) {
                std::fprintf(stderr, "kavel-tampack: folders \"%s\" and \"%s\" would both write the archive %s\n",
                             subs[j].c_str(), sub.c_str(), file.c_str());
                return 1;
            }
        }
        subs.push_back(sub);
        files.push_back(file);
    }

    std::string config = "# written by kavel-tampack\n";
    for (size_t i = 0; i < subs.size(); ++i) {
        const std::string& sub = subs[i];
        TamArchiveWriter writer;
        std::string error;
        // The folder is named in any case, as the game names it.
        if (!writer.AddFolder(plat::ResolvePath(root + "/" + sub), &error)) {
            std::fprintf(stderr, "kavel-tampack: %s\n", error.c_str());
            return 1;
        }
        const std::string& file = files[i];
        if (!writer.Write(root + "/" + outFolder + "/" + file, &error)) {
            std::fprintf(stderr, "kavel-tampack: %s\n", error.c_str());
            return 1;
        }
        std::string key = tam::LowerCase(sub) + "/";
        std::string folder = outFolder + "/";
        for (char& c : key) {
            if (c == '/') c = '\\';
        }
        for (char& c : folder) {
            if (c == '/') c = '\\';
        }
        config += TamConfigLine(key, file, folder) + "\n";
        std::printf("%s: %zu files -> %s/%s\n", sub.c_str(), writer.Files().size(), outFolder.c_str(), file.c_str());
    }
    if (!plat::WriteFileExactly(root + "/tam.cfg", std::vector<uint8_t>(config.begin(), config.end()))) {
        std::fprintf(stderr, "kavel-tampack: cannot write %s/tam.cfg\n", root.c_str());
        return 1;
    }
    return 0;
}
