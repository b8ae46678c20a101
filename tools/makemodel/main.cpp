// kavel-makemodel SRC_DIR GAME_DIR: builds model bundles (qbf), material files (CRF) and material
// summaries (".tst") from the readable sources in SRC_DIR/model/<folder>/.
//
// <folder>/material/<name>.txt becomes GAME_DIR/model/<folder>/material/<name>.crf. Its lines:
//   version N            600..1300 (1300 writes the fixed 64-byte texts)
//   colour R G B A       three times, bytes
//   value F
//   map TYPE FILE        a texture map of that type
// <folder>/<name>.txt becomes GAME_DIR/model/<folder>/bin/<name>.qbf. Its lines:
//   header X Y Z         up to four header vectors
//   part NAME X1 Y1 Z1 X2 Y2 Z2
//   line TEXT            a model configuration line ("material=skin.crf")
//   values PART ENTRY F...   a part value list entry (sets flag bit 0)
//   alias TEXT           an alias string; two make a pair (bit 1)
//   kind ANIMATION K     an animation kind (bit 2)
//   mark MESH M          a mesh mark (bit 3)
//   summary MATERIAL...  these materials also go into material/<name>.tst (bit 4)
// <folder>/skeleton/<name>.txt becomes GAME_DIR/model/<folder>/skeleton/<name>.qsf (version 1000):
//   bone NAME ; PARENT ; TX TY TZ ; RX RY RZ RW     in parent-first order ("NoParent" for a root);
//                                                  the child lists are made from the parents, each
//                                                  bone's bind pose from the inverse of its rest pose
// <folder>/animation/<name>.txt becomes .../animation/<name>.qaf:
//   duration SECONDS
//   track BONE                                     then its keys
//   key TIME ; TX TY TZ ; RX RY RZ RW
// Positions, normals and rotations are in the models' own z-up space (the engine stands them up).
// <folder>/mesh/<name>.txt becomes .../mesh/<name>.qmf (version 1000, one part per submesh with the
// submesh's bones as its palette, the same part in both blocks of every level):
//   skeleton NAME                                  (optional, first) the skeleton whose rest pose
//                                                  places the influences
//   submesh MATERIAL
//   vertex X Y Z ; NX NY NZ ; U V ; BONE WEIGHT [; BONE WEIGHT ...]   (at most four bones; the
//   position in model space, each influence stored in its bone's space at rest, the bones taken from
//   the first skeleton of the folder that holds them all)
//   face A B C
// <folder>/figure/<name>.txt is a player figure made from its proportions and colours (Figure.h):
// its skeleton, meshes, materials, animations, bundle and one-colour textures
// (GAME_DIR/model/<folder>/texture/).
// <folder>/sequence/<name>.txt becomes the texture-sequence list GAME_DIR/bitmaps/model/<folder>/<name>/<name>
// (no extension), whose frame textures lie beside it:
//   frame FILE                                     one frame, in playing order
// Lines starting with "#" and blank lines are skipped.
#include "Figure.h"

#include "EngineLib/Src/actor/NuvorActorCoreClass.h"
#include "platform/FileSystem.h"
#include "platform/gfx/Math.h"
#include "platform/gfx/TextureFile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class Bytes {
public:
    void U8(uint8_t v) { m_data.push_back(char(v)); }
    void I32(int32_t v) {
        for (int i = 0; i < 4; ++i) m_data.push_back(char(uint32_t(v) >> (8 * i)));
    }
    void F32(float v) {
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        I32(int32_t(bits));
    }
    void Raw(const std::string& s) { m_data += s; }
    void Fixed(const std::string& s, size_t width) {
        std::string field(width, '\0');
        field.replace(0, std::min(s.size(), width - 1), s.substr(0, width - 1));
        m_data += field;
    }
    void String(const std::string& s) {
        I32(int32_t(s.size()));
        Raw(s);
    }
    const std::string& Data() const { return m_data; }

private:
    std::string m_data;
};

std::string g_error;

// A bone's rest pose in the model's space.
struct BoneRest {
    gfx::Vector3 translation;
    gfx::Quaternion rotation;
};
using RestPose = std::map<std::string, BoneRest>;
// Computed values without a negative zero: a turned or negated 0 is written as 0.
float Plain(float v) { return v + 0.0f; }
// The rest poses of the skeletons of the model folder being made, in the order made, by stem: meshes
// keep their influences in their bones' own space, as the mesh format has them.
std::vector<std::pair<std::string, RestPose>> g_folderPoses;

// A source text: read from a file, or written by the figure generator.
struct Source {
    std::string where;     // named in errors
    std::string stem;      // the output's file stem
    std::string text;
    std::string skeleton;  // a mesh's own skeleton; empty: the folder's first that holds its bones
    bool listed = true;    // its output is listed one by one (a figure's are counted once)
};

bool ReadSource(const fs::path& path, Source& source) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    source = {path.string(), path.stem().string(), text.str(), {}};
    return true;
}

bool Fail(const std::string& where, const std::string& what) {
    g_error = where + ": " + what;
    return false;
}

// A bundle text stored scrambled. The reader keeps the stored bytes before the first zero, so a text
// whose scrambled form holds a zero byte cannot be stored.
bool ScrambledText(Bytes& out, const std::string& plain, const std::string& where) {
    if (plain.size() > 1023) return Fail(where, "text longer than 1023 bytes");
    std::string stored;
    UnscrambleBundleText(plain, stored);
    if (stored.find('\0') != std::string::npos) return Fail(where, "text \"" + plain + "\" cannot be scrambled");
    out.String(stored);
    return true;
}

bool ReadLines(const Source& source, std::vector<std::vector<std::string>>& lines, std::vector<std::string>& raw) {
    std::istringstream in(source.text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream words(line);
        std::vector<std::string> fields;
        for (std::string w; words >> w;) fields.push_back(w);
        if (fields.empty() || fields[0][0] == '#') continue;
        lines.push_back(fields);
        raw.push_back(line);
    }
    return true;
}

bool Number(const std::string& text, float& value, const std::string& where) {
    char* end = nullptr;
    value = std::strtof(text.c_str(), &end);
    if (text.empty() || *end) return Fail(where, "\"" + text + "\" is not a number");
    return true;
}

bool Integer(const std::string& text, long lo, long hi, long& value, const std::string& where) {
    char* end = nullptr;
    value = std::strtol(text.c_str(), &end, 0);
    if (text.empty() || *end || value < lo || value > hi) return Fail(where, "\"" + text + "\" is out of range");
    return true;
}

bool MakeMaterial(const Source& source, std::string& out) {
    std::vector<std::vector<std::string>> lines;
    std::vector<std::string> raw;
    if (!ReadLines(source, lines, raw)) return false;
    long version = 1000;
    std::vector<std::vector<long>> colours;
    float value = 0.0f;
    std::vector<std::pair<long, std::string>> maps;
    const std::string where = source.where;
    for (const auto& f : lines) {
        if (f[0] == "version" && f.size() == 2) {
            if (!Integer(f[1], 600, 1300, version, where)) return false;
        } else if (f[0] == "colour" && f.size() == 5) {
            std::vector<long> c(4);
            for (int i = 0; i < 4; ++i)
                if (!Integer(f[size_t(i) + 1], 0, 255, c[size_t(i)], where)) return false;
            colours.push_back(c);
        } else if (f[0] == "value" && f.size() == 2) {
            if (!Number(f[1], value, where)) return false;
        } else if (f[0] == "map" && f.size() == 3) {
            long type = 0;
            if (!Integer(f[1], 0, 255, type, where)) return false;
            maps.emplace_back(type, f[2]);
        } else {
            return Fail(where, "unknown line \"" + f[0] + "\"");
        }
    }
    if (colours.size() > 3) return Fail(where, "more than three colours");
    colours.resize(3, std::vector<long>(4, 255));
    const std::string name = source.stem;
    Bytes b;
    b.Raw(std::string("CRF\0", 4));
    b.I32(int32_t(version));
    if (version == 1300) {
        if (name.size() > 63) return Fail(where, "name longer than 63 bytes");
        b.Fixed(name, 64);
    } else {
        b.String(name);
    }
    for (const auto& c : colours)
        for (long v : c) b.U8(uint8_t(v));
    b.F32(value);
    b.I32(int32_t(maps.size()));
    for (const auto& [type, file] : maps) {
        b.U8(uint8_t(type));
        if (version == 1300) {
            if (file.size() > 63) return Fail(where, "map name longer than 63 bytes");
            b.Fixed(file, 64);
        } else {
            b.String(file);
        }
    }
    out = b.Data();
    return true;
}

// The ";"-separated fields of a line after its keyword, each trimmed.
std::vector<std::string> Fields(const std::string& line, const std::string& keyword) {
    std::vector<std::string> out;
    std::string rest = line.substr(line.find(keyword) + keyword.size());
    size_t at = 0;
    while (true) {
        const size_t end = rest.find(';', at);
        std::string field = rest.substr(at, end == std::string::npos ? std::string::npos : end - at);
        const size_t first = field.find_first_not_of(" \t");
        const size_t last = field.find_last_not_of(" \t");
        out.push_back(first == std::string::npos ? std::string() : field.substr(first, last - first + 1));
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return out;
}

bool Numbers(const std::string& text, size_t count, std::vector<float>& out, const std::string& where) {
    std::istringstream words(text);
    out.clear();
    for (std::string w; words >> w;) {
        float v;
        if (!Number(w, v, where)) return false;
        out.push_back(v);
    }
    if (out.size() != count) return Fail(where, "\"" + text + "\" needs " + std::to_string(count) + " numbers");
    return true;
}

bool MakeSkeleton(const Source& source, std::string& out) {
    std::vector<std::vector<std::string>> lines;
    std::vector<std::string> raw;
    if (!ReadLines(source, lines, raw)) return false;
    const std::string where = source.where;
    struct BoneSource {
        std::string name, parent;
        std::vector<float> translation, rotation;
        std::vector<std::string> children;
    };
    std::vector<BoneSource> bones;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::vector<std::string> f = Fields(raw[i], lines[i][0]);
        if (lines[i][0] != "bone" || f.size() != 4) return Fail(where, "unknown line \"" + raw[i] + "\"");
        BoneSource bone{f[0], f[1], {}, {}, {}};
        if (!Numbers(f[2], 3, bone.translation, where) || !Numbers(f[3], 4, bone.rotation, where)) return false;
        if (bone.parent != "NoParent") {
            bool found = false;
            for (BoneSource& parent : bones)
                if (parent.name == bone.parent) {
                    parent.children.push_back(bone.name);
                    found = true;
                }
            if (!found) return Fail(where, "bone \"" + bone.name + "\" comes before its parent");
        }
        bones.push_back(bone);
    }
    if (bones.empty()) return Fail(where, "no bones");
    // The rest pose in model space, parents first as the engine composes it; the bind pose written
    // with each bone is its inverse, so a mesh in its rest pose stays where it was modelled.
    RestPose pose;
    for (const BoneSource& bone : bones) {
        gfx::Vector3 t(bone.translation[0], bone.translation[1], bone.translation[2]);
        gfx::Quaternion r(bone.rotation[0], bone.rotation[1], bone.rotation[2], bone.rotation[3]);
        if (auto parent = pose.find(bone.parent); parent != pose.end()) {
            t.RotateByQuaternion(parent->second.rotation);
            t += parent->second.translation;
            r = parent->second.rotation * r;
        }
        pose[bone.name] = {t, r};
    }
    Bytes b;
    b.Raw(std::string("CSF\0", 4));
    b.I32(1000);
    b.I32(int32_t(bones.size()));
    for (const BoneSource& bone : bones) {
        b.String(bone.name);
        for (float v : bone.translation) b.F32(v);
        for (float v : bone.rotation) b.F32(v);
        const BoneRest& rest = pose[bone.name];
        const gfx::Quaternion inverse = rest.rotation.Conjugate();
        gfx::Vector3 back = rest.translation;
        back.RotateByQuaternion(inverse);
        for (float v : {-back.x, -back.y, -back.z, inverse.x, inverse.y, inverse.z, inverse.w}) b.F32(Plain(v));
        b.String(bone.parent);
        b.I32(int32_t(bone.children.size()));
        for (const std::string& child : bone.children) b.String(child);
    }
    out = b.Data();
    g_folderPoses.emplace_back(source.stem, std::move(pose));
    return true;
}

bool MakeAnimation(const Source& source, std::string& out) {
    std::vector<std::vector<std::string>> lines;
    std::vector<std::string> raw;
    if (!ReadLines(source, lines, raw)) return false;
    const std::string where = source.where;
    float duration = 0.0f;
    std::vector<std::pair<std::string, std::vector<std::vector<float>>>> tracks;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& key = lines[i][0];
        if (key == "duration" && lines[i].size() == 2) {
            if (!Number(lines[i][1], duration, where)) return false;
        } else if (key == "track") {
            tracks.emplace_back(Fields(raw[i], "track")[0], std::vector<std::vector<float>>());
        } else if (key == "key" && !tracks.empty()) {
            const std::vector<std::string> f = Fields(raw[i], "key");
            std::vector<float> time, t, r;
            if (f.size() != 3 || !Numbers(f[0], 1, time, where) || !Numbers(f[1], 3, t, where) ||
                !Numbers(f[2], 4, r, where))
                return Fail(where, "bad key \"" + raw[i] + "\"");
            std::vector<float> values = time;
            values.insert(values.end(), t.begin(), t.end());
            values.insert(values.end(), r.begin(), r.end());
            tracks.back().second.push_back(values);
        } else {
            return Fail(where, "unknown line \"" + raw[i] + "\"");
        }
    }
    if (!(duration > 0.0f) || tracks.empty()) return Fail(where, "needs a duration and a track");
    Bytes b;
    b.Raw(std::string("CAF\0", 4));
    b.I32(1000);
    b.F32(duration);
    b.I32(0);
    b.I32(int32_t(tracks.size()));
    for (const auto& [bone, keys] : tracks) {
        if (keys.empty()) return Fail(where, "track \"" + bone + "\" has no keys");
        b.String(bone);
        b.I32(int32_t(keys.size()));
        for (const auto& values : keys)
            for (float v : values) b.F32(v);
    }
    out = b.Data();
    return true;
}

bool MakeMesh(const Source& source, std::string& out) {
    std::vector<std::vector<std::string>> lines;
    std::vector<std::string> raw;
    if (!ReadLines(source, lines, raw)) return false;
    const std::string where = source.where;
    struct VertexSource {
        std::vector<float> position, normal, uv;
        std::vector<std::pair<std::string, float>> influences;
    };
    struct SubmeshSource {
        std::string material;
        std::vector<VertexSource> vertices;
        std::vector<long> faces;
    };
    std::vector<SubmeshSource> submeshes;
    std::string skeleton = source.skeleton;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& key = lines[i][0];
        if (key == "skeleton" && lines[i].size() == 2 && submeshes.empty()) {
            skeleton = lines[i][1];
        } else if (key == "submesh" && lines[i].size() == 2) {
            submeshes.push_back({lines[i][1], {}, {}});
        } else if (key == "vertex" && !submeshes.empty()) {
            const std::vector<std::string> f = Fields(raw[i], "vertex");
            VertexSource v;
            if (f.size() < 4 || f.size() > 7 || !Numbers(f[0], 3, v.position, where) ||
                !Numbers(f[1], 3, v.normal, where) || !Numbers(f[2], 2, v.uv, where))
                return Fail(where, "bad vertex \"" + raw[i] + "\"");
            for (size_t k = 3; k < f.size(); ++k) {
                const size_t space = f[k].find_last_of(' ');
                float weight;
                if (space == std::string::npos || !Number(f[k].substr(space + 1), weight, where))
                    return Fail(where, "bad influence \"" + f[k] + "\"");
                v.influences.emplace_back(f[k].substr(0, f[k].find_last_not_of(' ', space) + 1), weight);
            }
            submeshes.back().vertices.push_back(v);
        } else if (key == "face" && lines[i].size() == 4 && !submeshes.empty()) {
            for (int k = 1; k <= 3; ++k) {
                long index;
                if (!Integer(lines[i][size_t(k)], 0, long(submeshes.back().vertices.size()) - 1, index, where))
                    return false;
                submeshes.back().faces.push_back(index);
            }
        } else {
            return Fail(where, "unknown line \"" + raw[i] + "\"");
        }
    }
    if (submeshes.empty()) return Fail(where, "no submesh");
    // The folder's first skeleton that holds every bone the mesh names.
    const RestPose* pose = nullptr;
    for (const auto& [stem, candidate] : g_folderPoses) {
        if (!skeleton.empty() && stem != skeleton) continue;
        bool all = true;
        for (const SubmeshSource& s : submeshes)
            for (const VertexSource& v : s.vertices)
                for (const auto& influence : v.influences) all = all && candidate.count(influence.first);
        if (all) {
            pose = &candidate;
            break;
        }
    }
    if (!pose)
        return Fail(where, skeleton.empty() ? "no skeleton of the folder holds every bone the mesh names"
                                            : "its skeleton " + skeleton + " is not there or lacks a bone the mesh names");
    Bytes b;
    b.Raw(std::string("CMF\0", 4));
    b.I32(1000);
    b.I32(int32_t(submeshes.size()));
    for (const SubmeshSource& s : submeshes) {
        std::vector<std::string> palette;
        for (const VertexSource& v : s.vertices)
            for (const auto& [bone, weight] : v.influences)
                if (std::find(palette.begin(), palette.end(), bone) == palette.end()) palette.push_back(bone);
        if (palette.size() > 20) return Fail(where, "a submesh uses more than 20 bones");
        b.String(s.material);
        b.I32(int32_t(s.vertices.size()));
        b.I32(int32_t(s.faces.size() / 3));
        b.I32(1);  // lod count
        b.I32(1);  // texture coordinate sets
        for (const VertexSource& v : s.vertices) {
            for (float x : v.position) b.F32(x);
            for (float x : v.normal) b.F32(x);
            for (int k = 0; k < 3; ++k) b.U8(255);
            b.I32(-1);
            b.I32(0);
            b.F32(v.uv[0]);
            b.F32(v.uv[1]);
            b.I32(int32_t(v.influences.size()));
            for (const auto& [bone, weight] : v.influences) {
                b.String(bone);
                b.F32(weight);
                // Position and normal in the bone's own space at rest.
                const BoneRest& rest = pose->at(bone);
                const gfx::Quaternion inverse = rest.rotation.Conjugate();
                gfx::Vector3 position = gfx::Vector3(v.position[0], v.position[1], v.position[2]) - rest.translation;
                position.RotateByQuaternion(inverse);
                gfx::Vector3 normal(v.normal[0], v.normal[1], v.normal[2]);
                normal.RotateByQuaternion(inverse);
                for (float x : {position.x, position.y, position.z, normal.x, normal.y, normal.z}) b.F32(Plain(x));
            }
        }
        for (long index : s.faces) b.I32(int32_t(index));
        // One part of every vertex, in both blocks of each of the three levels.
        Bytes part;
        part.I32(int32_t(palette.size()));
        for (const std::string& bone : palette) part.String(bone);
        part.I32(int32_t(s.faces.size()));
        for (long index : s.faces) {
            part.U8(uint8_t(index));
            part.U8(uint8_t(index >> 8));
        }
        part.I32(int32_t(s.vertices.size()));
        for (const VertexSource& v : s.vertices) {
            for (float x : v.position) part.F32(x);
            part.I32(-1);  // white
            for (float x : v.normal) part.F32(x);
            for (float x : {1.0f, 0.0f, 0.0f}) part.F32(x);  // tangent
            part.F32(v.uv[0]);
            part.F32(v.uv[1]);
            uint32_t indices = 0;
            float weights[4] = {0, 0, 0, 0};
            for (size_t k = 0; k < v.influences.size() && k < 4; ++k) {
                const size_t slot = size_t(std::find(palette.begin(), palette.end(), v.influences[k].first) - palette.begin());
                indices |= uint32_t(slot) << (8 * k);
                weights[k] = v.influences[k].second;
            }
            part.I32(int32_t(indices));
            for (float w : weights) part.F32(w);
        }
        for (int level = 0; level < 3; ++level)
            for (int block = 0; block < 2; ++block) {
                b.I32(0);
                b.I32(1);
                b.Raw(part.Data());
            }
    }
    out = b.Data();
    return true;
}

// The list: the frame count, then each frame's name as a length and its bytes.
bool MakeSequence(const Source& source, std::string& out) {
    std::vector<std::vector<std::string>> lines;
    std::vector<std::string> raw;
    if (!ReadLines(source, lines, raw)) return false;
    const std::string where = source.where;
    std::vector<std::string> frames;
    for (const auto& f : lines) {
        if (f[0] != "frame" || f.size() != 2) return Fail(where, "unknown line \"" + f[0] + "\"");
        // The engine reads frame names into a 200-byte buffer.
        if (f[1].size() > 199) return Fail(where, "frame name longer than 199 bytes");
        frames.push_back(f[1]);
    }
    if (frames.empty()) return Fail(where, "no frames");
    Bytes b;
    b.I32(int32_t(frames.size()));
    for (const std::string& frame : frames) b.String(frame);
    out = b.Data();
    return true;
}

bool WriteFile(const std::string& path, const std::string& bytes) {
    std::error_code ec;
    fs::create_directories(fs::path(path).parent_path(), ec);
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    return bool(out) || Fail(path, "cannot write");
}

bool MakeBundle(const Source& source, const std::map<std::string, std::string>& materials, const std::string& outFolder) {
    std::vector<std::vector<std::string>> lines;
    std::vector<std::string> raw;
    if (!ReadLines(source, lines, raw)) return false;
    const std::string where = source.where;
    uint32_t flags = 0x10000000;
    std::vector<float> header(12, 0.0f);
    size_t headers = 0;
    Bytes parts, config, values, aliases, kinds, marks;
    int32_t partCount = 0, lineCount = 0, aliasCount = 0, kindCount = 0, markCount = 0;
    std::map<std::string, std::vector<std::pair<std::string, std::vector<float>>>> valueGroups;
    std::vector<std::string> valueOrder, summary;
    for (size_t i = 0; i < lines.size(); ++i) {
        const auto& f = lines[i];
        if (f[0] == "header" && f.size() == 4 && headers < 4) {
            for (int k = 0; k < 3; ++k)
                if (!Number(f[size_t(k) + 1], header[headers * 3 + size_t(k)], where)) return false;
            ++headers;
        } else if (f[0] == "part" && f.size() == 8) {
            if (!ScrambledText(parts, f[1], where)) return false;
            for (int k = 0; k < 6; ++k) {
                float v;
                if (!Number(f[size_t(k) + 2], v, where)) return false;
                parts.F32(v);
            }
            ++partCount;
        } else if (f[0] == "line" && f.size() >= 2) {
            const std::string text = raw[i].substr(raw[i].find("line") + 5);
            if (!ScrambledText(config, text, where)) return false;
            ++lineCount;
        } else if (f[0] == "values" && f.size() >= 3) {
            std::vector<float> numbers;
            for (size_t k = 3; k < f.size(); ++k) {
                float v;
                if (!Number(f[k], v, where)) return false;
                numbers.push_back(v);
            }
            if (!valueGroups.count(f[1])) valueOrder.push_back(f[1]);
            valueGroups[f[1]].emplace_back(f[2], numbers);
            flags |= 0x1;
        } else if (f[0] == "alias" && f.size() == 2) {
            if (!ScrambledText(aliases, f[1], where)) return false;
            ++aliasCount;
            flags |= 0x2;
        } else if (f[0] == "kind" && f.size() == 3) {
            long kind = 0;
            if (!ScrambledText(kinds, f[1], where) || !Integer(f[2], -128, 127, kind, where)) return false;
            kinds.U8(uint8_t(int8_t(kind)));
            ++kindCount;
            flags |= 0x4;
        } else if (f[0] == "mark" && f.size() == 3) {
            long mark = 0;
            if (!ScrambledText(marks, f[1], where) || !Integer(f[2], 0, 255, mark, where)) return false;
            marks.U8(uint8_t(mark));
            ++markCount;
            flags |= 0x8;
        } else if (f[0] == "summary" && f.size() >= 2) {
            summary.insert(summary.end(), f.begin() + 1, f.end());
            flags |= 0x10;
        } else {
            return Fail(where, "unknown line \"" + f[0] + "\"");
        }
    }
    Bytes b;
    b.I32(int32_t(flags));
    for (float v : header) b.F32(v);
    b.I32(partCount);
    b.Raw(parts.Data());
    b.I32(lineCount);
    b.Raw(config.Data());
    if (flags & 0x1) {
        b.I32(int32_t(valueOrder.size()));
        for (const std::string& part : valueOrder) {
            if (!ScrambledText(b, part, where)) return false;
            b.I32(int32_t(valueGroups[part].size()));
            for (const auto& [entry, numbers] : valueGroups[part]) {
                if (!ScrambledText(b, entry, where)) return false;
                b.I32(int32_t(numbers.size()));
                for (float v : numbers) b.F32(v);
            }
        }
    }
    if (flags & 0x2) {
        b.I32(aliasCount);
        b.Raw(aliases.Data());
    }
    if (flags & 0x4) {
        b.I32(kindCount);
        b.Raw(kinds.Data());
    }
    if (flags & 0x8) {
        b.I32(markCount);
        b.Raw(marks.Data());
    }
    const std::string stem = source.stem;
    if (!WriteFile(outFolder + "/bin/" + stem + ".qbf", b.Data())) return false;
    if (summary.empty()) return true;
    Bytes s;
    s.Raw("QRF_SUM");
    s.I32(int32_t(summary.size()));
    for (const std::string& name : summary) {
        auto found = materials.find(name);
        if (found == materials.end()) return Fail(where, "summary material \"" + name + "\" has no source");
        s.String(name);
        s.I32(int32_t(found->second.size()));
        s.Raw(found->second);
    }
    return WriteFile(outFolder + "/material/" + stem + ".tst", s.Data());
}

// The ".txt" files of a folder, in name order (none when it is not there).
std::vector<fs::path> TextFiles(const fs::path& dir) {
    std::vector<fs::path> files;
    std::error_code ec;
    if (fs::is_directory(dir, ec))
        for (const auto& entry : fs::directory_iterator(dir, ec))
            if (entry.is_regular_file() && entry.path().extension() == ".txt") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: kavel-makemodel SRC_DIR GAME_DIR\n");
        return 2;
    }
    const fs::path models = fs::path(plat::ResolvePath(argv[1])) / "model";
    const std::string game = plat::ResolvePath(argv[2]);
    std::error_code ec;
    if (!fs::is_directory(models, ec)) return 0;
    int failures = 0;
    auto failed = [&failures] {
        std::fprintf(stderr, "kavel-makemodel: %s\n", g_error.c_str());
        ++failures;
    };
    for (const auto& folder : fs::directory_iterator(models, ec)) {
        if (!folder.is_directory()) continue;
        const std::string outFolder = game + "/model/" + folder.path().filename().string();
        g_folderPoses.clear();
        // The sources of a kind: the files of its subfolder (the folder itself for bundles), in name
        // order, then what the figures made.
        std::map<figure::Kind, std::vector<Source>> sources;
        auto read = [&](figure::Kind kind, const fs::path& dir) {
            for (const fs::path& file : TextFiles(dir)) {
                Source source;
                if (!ReadSource(file, source)) {
                    Fail(file.string(), "cannot read");
                    failed();
                    continue;
                }
                sources[kind].push_back(std::move(source));
            }
        };
        read(figure::Kind::kMaterial, folder.path() / "material");
        read(figure::Kind::kSkeleton, folder.path() / "skeleton");
        read(figure::Kind::kAnimation, folder.path() / "animation");
        read(figure::Kind::kMesh, folder.path() / "mesh");
        read(figure::Kind::kBundle, folder.path());
        std::vector<figure::Texture> textures;
        read(figure::Kind::kSequence, folder.path() / "sequence");
        {
            for (const fs::path& file : TextFiles(folder.path() / "figure")) {
                std::vector<figure::Source> made;
                std::string error;
                if (!figure::Make(file, made, textures, error)) {
                    g_error = error;
                    failed();
                    continue;
                }
                std::printf("kavel-makemodel: %s/%s: %zu sources\n", outFolder.c_str(), file.filename().c_str(), made.size());
                for (figure::Source& m : made)
                    sources[m.kind].push_back({file.string() + " (" + m.stem + ")", m.stem, std::move(m.text), m.skeleton, false});
            }
        }
        // Two sources of one output would leave only the last one's file.
        for (const auto& [kind, list] : sources) {
            std::map<std::string, const Source*> seen;
            for (const Source& source : list)
                if (auto [at, fresh] = seen.emplace(source.stem, &source); !fresh) {
                    Fail(source.where, "writes " + source.stem + " as " + at->second->where + " does");
                    failed();
                }
        }
        // Materials first: the summaries take their bodies.
        std::map<std::string, std::string> materials;
        for (const Source& source : sources[figure::Kind::kMaterial]) {
            std::string bytes;
            const std::string name = source.stem + ".crf";
            if (!MakeMaterial(source, bytes) || !WriteFile(outFolder + "/material/" + name, bytes)) {
                failed();
                continue;
            }
            materials[name] = bytes;
            if (source.listed) std::printf("kavel-makemodel: %s/material/%s\n", outFolder.c_str(), name.c_str());
        }
        // Skeletons, animations and meshes: one file per source.
        const std::tuple<figure::Kind, const char*, const char*, bool (*)(const Source&, std::string&)> kinds[] = {
            {figure::Kind::kSkeleton, "skeleton", ".qsf", MakeSkeleton},
            {figure::Kind::kAnimation, "animation", ".qaf", MakeAnimation},
            {figure::Kind::kMesh, "mesh", ".qmf", MakeMesh}};
        for (const auto& [kind, sub, extension, make] : kinds)
            for (const Source& source : sources[kind]) {
                std::string bytes;
                const std::string target = outFolder + "/" + sub + "/" + source.stem + extension;
                if (!make(source, bytes) || !WriteFile(target, bytes)) {
                    failed();
                    continue;
                }
                if (source.listed) std::printf("kavel-makemodel: %s\n", target.c_str());
            }
        // The figures' one-colour textures, as the texture tool writes them.
        for (const figure::Texture& t : textures) {
            gfx::ImageData image;
            image.format = gfx::fmt::X8R8G8B8;
            image.width = image.height = 8;
            std::vector<uint8_t> level(8 * 8 * 4);
            for (size_t i = 0; i < level.size(); i += 4) level[i] = t.blue, level[i + 1] = t.green, level[i + 2] = t.red, level[i + 3] = 255;
            image.levels.assign(1, std::move(level));
            gfx::BuildMipChain(image);
            const std::vector<uint8_t> dds = gfx::WriteDds(image);
            const std::string target = outFolder + "/texture/" + t.file;
            if (!WriteFile(target, std::string(dds.begin(), dds.end()))) {
                failed();
                continue;
            }
        }
        // Texture sequences: their lists go beside their frames in the bitmap folder.
        for (const Source& source : sources[figure::Kind::kSequence]) {
            std::string bytes;
            const std::string target =
                game + "/bitmaps/model/" + folder.path().filename().string() + "/" + source.stem + "/" + source.stem;
            if (!MakeSequence(source, bytes) || !WriteFile(target, bytes)) {
                failed();
                continue;
            }
            std::printf("kavel-makemodel: %s\n", target.c_str());
        }
        for (const Source& source : sources[figure::Kind::kBundle]) {
            if (!MakeBundle(source, materials, outFolder)) {
                failed();
                continue;
            }
            std::printf("kavel-makemodel: %s/bin/%s.qbf\n", outFolder.c_str(), source.stem.c_str());
        }
    }
    return failures == 0 ? 0 : 1;
}
