/*
 * Turns a short parameter file into the text sources of a jointed figure: skeleton, materials,
 * meshes, animations and the bundle that ties them together, plus one-colour textures. Make runs
 * it all: ReadParams fills Params, Measure derives the Body lengths, and both the bones and the
 * boxes of each MeshText are placed from those lengths, so joints and shapes fit at any size. The
 * bones also fill a Rest, which Clips needs before it can write its AnimationText keys. The bundle
 * comes last because it names the materials, meshes and clips gathered on the way. Results are
 * appended to the caller's lists, and a bad parameter file stops the work before anything is
 * added.
 */
#include "Figure.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

namespace figure {

namespace {

// The set flag tells a colour that was read from the grey default. ReadParams uses it to demand
// the five basic colours, and Make uses it on the bow to decide whether there is one.
struct Colour {
    int r = 128, g = 128, b = 128;
    bool set = false;
};

// The defaults stand for the lines a file may leave out: a measure of 1 is the plain size, and a
// length of 0 means the feature is absent. A written length cannot be 0, because ReadParams
// refuses it, so the two cases stay apart.
struct Params {
    std::string bundle, code, weapon;
    float height = 1.0f, build = 1.0f, head = 1.0f, hips = 1.0f;
    Colour skin, hair, cloth, legs, eyes, horn, wing, tail, bow;
    bool monster = false;
    std::string hairStyle = "short", ears = "round";
    float earLength = 0.0f, hornLength = 0.0f, wingSpan = 0.0f, tailLength = 0.0f;
};

// The flag goes up before the range check, which does no harm because ReadParams gives up on the
// whole file when this returns false. The range matters later: Make narrows the numbers to
// uint8_t, where 256 would turn into 0.
bool ReadColour(std::istringstream& in, Colour& c) {
    if (!(in >> c.r >> c.g >> c.b)) return false;
    c.set = true;
    return c.r >= 0 && c.r <= 255 && c.g >= 0 && c.g <= 255 && c.b >= 0 && c.b <= 255;
}

// Reads one key with its values from each line and stops at the first bad one, leaving the reason
// in error and p partly filled. A key given twice is accepted, and the later line wins.
bool ReadParams(const std::filesystem::path& file, Params& p, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = file.string() + ": cannot read";
        return false;
    }
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        // A file with CRLF line ends leaves the carriage return here where getline does not strip
        // it. Without this it would end up inside the line quoted in an error message.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream words(line);
        std::string key;
        // Blank lines and lines whose first word starts with # are skipped. A # further along does
        // not start a comment: "height 1.2 # tall" fails on the leftover words below.
        if (!(words >> key) || key[0] == '#') continue;
        bool ok = true;
        // Reports through ok instead of returning a value, so a branch that reads more after it
        // must test ok first. Zero is refused and the upper limit is allowed: with a limit of 3,
        // "height 3" passes while "height 0" and "height 3.5" fail.
        auto positive = [&](float& v, float hi) { ok = (words >> v) && v > 0.0f && v <= hi; };
        if (key == "bundle") ok = bool(words >> p.bundle);
        else if (key == "mesh") ok = bool(words >> p.code);
        else if (key == "weapon") ok = bool(words >> p.weapon);
        else if (key == "bow") ok = ReadColour(words, p.bow);
        else if (key == "actor") {
            std::string actor;
            ok = (words >> actor) && (actor == "player" || actor == "monster");
            p.monster = actor == "monster";
        }
        else if (key == "height") positive(p.height, 3.0f);
        else if (key == "build") positive(p.build, 3.0f);
        else if (key == "head") positive(p.head, 3.0f);
        else if (key == "hips") positive(p.hips, 3.0f);
        else if (key == "skin") ok = ReadColour(words, p.skin);
        else if (key == "hair") ok = ReadColour(words, p.hair);
        else if (key == "cloth") ok = ReadColour(words, p.cloth);
        else if (key == "legs") ok = ReadColour(words, p.legs);
        else if (key == "eyes") ok = ReadColour(words, p.eyes);
        else if (key == "hairstyle") ok = (words >> p.hairStyle) && (p.hairStyle == "short" || p.hairStyle == "long" || p.hairStyle == "bald");
        else if (key == "ears") {
            ok = (words >> p.ears) && (p.ears == "none" || p.ears == "round" || p.ears == "pointed" || p.ears == "long");
            // These two kinds need a length on the same line, as in "ears long 20". For "none" and
            // "round" nothing more is read, so a length after them counts as a leftover word and
            // fails the line.
            if (ok && (p.ears == "pointed" || p.ears == "long")) positive(p.earLength, 80.0f);
        } else if (key == "horns") {
            // The length comes first and the colour after it, as in "horns 12 200 190 170". The
            // colour is read only when the length was good, so that its result cannot hide a bad
            // length. Wings and tail follow the same pattern.
            positive(p.hornLength, 100.0f);
            ok = ok && ReadColour(words, p.horn);
        } else if (key == "wings") {
            positive(p.wingSpan, 200.0f);
            ok = ok && ReadColour(words, p.wing);
        } else if (key == "tail") {
            positive(p.tailLength, 200.0f);
            ok = ok && ReadColour(words, p.tail);
        } else {
            error = file.string() + ":" + std::to_string(number) + ": unknown line \"" + key + "\"";
            return false;
        }
        std::string extra;
        // A word left over after a good value makes the line bad, so a mistyped extra value is
        // reported and not silently dropped.
        if (ok && (words >> extra)) ok = false;
        if (!ok) {
            error = file.string() + ":" + std::to_string(number) + ": bad line \"" + line + "\"";
            return false;
        }
    }
    // Both have to be there because the output names rest on them: the bundle source takes the
    // first as its name, and the mesh file names are built around the second.
    for (const auto& [what, value] : {std::pair{"bundle", p.bundle}, std::pair{"mesh", p.code}})
        if (value.empty()) {
            error = file.string() + ": no " + std::string(what) + " line";
            return false;
        }
    // Make creates materials for these five whatever the other lines say, so the grey default must
    // not slip through. Hair is needed even for a bald figure, since the boots are made of it.
    // Horn, wing, tail and bow colours arrive on the line that switches the feature on and need no
    // check here.
    for (const auto& [what, c] : {std::pair{"skin", p.skin}, std::pair{"hair", p.hair}, std::pair{"cloth", p.cloth},
                                   std::pair{"legs", p.legs}, std::pair{"eyes", p.eyes}})
        if (!c.set) {
            error = file.string() + ": no " + std::string(what) + " colour";
            return false;
        }
    return true;
}

std::string Num(float v) {
    char text[32];
    // Four significant digits keep the files short: 123.456 becomes "123.5". Values that are
    // nearly zero, such as the rounding left over from a sine, are written as plain 0, which also
    // avoids "-0".
    std::snprintf(text, sizeof text, "%.4g", std::fabs(v) < 0.00005f ? 0.0f : v);
    return text;
}

struct V3 {
    float x, y, z;
};
V3 operator-(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V3 Cross(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
V3 Unit(V3 a) {
    // A vector of length zero has no direction, so straight up is returned in place of a division
    // by zero.
    const float l = std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
    return l > 0.0f ? V3{a.x / l, a.y / l, a.z / l} : V3{0, 0, 1};
}

// A mesh source being written: submeshes by material, each vertex on one bone.
class MeshText {
public:
    // A six-sided solid from its eight corners: the bottom four (front left, front right, back
    // right, back left; the front faces -y), then the top four in the same order.
    void Solid(const std::string& material, const std::string& bone, const V3 c[8]) {
        // Each row walks round one face so that the cross product of its first edges points out of
        // the solid. For the front row 0, 1, 5, 4 that gives -y. This holds only if the corners
        // come in the stated order; a mirrored set turns all the normals inwards, which is why
        // Make swaps corners on the left side.
        static const int kFaces[6][4] = {{0, 1, 5, 4}, {2, 3, 7, 6}, {3, 0, 4, 7}, {1, 2, 6, 5}, {4, 5, 6, 7}, {3, 2, 1, 0}};
        Submesh& s = Find(material);
        for (const auto& f : kFaces) {
            // The normal comes from the first three corners and is given to all four, so a face is
            // shaded flat. Corners are therefore not shared between faces, and a solid takes 24
            // vertices, not 8.
            const V3 n = Unit(Cross(c[f[1]] - c[f[0]], c[f[2]] - c[f[0]]));
            // Face lines count vertices from the start of their own submesh, so the running count
            // is kept per material and not for the whole mesh.
            const size_t first = s.vertices;
            // Every face spans the whole texture. With textures of a single colour the placement
            // does not show, but the vertex line still needs the two numbers.
            static const float kUv[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
            for (int k = 0; k < 4; ++k) {
                const V3& p = c[f[k]];
                s.text += "vertex " + Num(p.x) + " " + Num(p.y) + " " + Num(p.z) + " ; " + Num(n.x) + " " + Num(n.y) + " " +
                          Num(n.z) + " ; " + Num(kUv[k][0]) + " " + Num(kUv[k][1]) + " ; " + bone + " 1.0\n";
                Grow(p);
            }
            // The quad is split along the diagonal from its first corner, keeping the same
            // direction round. With first at 4 the two lines are "face 4 5 6" and "face 4 6 7".
            s.faces += "face " + std::to_string(first) + " " + std::to_string(first + 1) + " " + std::to_string(first + 2) + "\n";
            s.faces += "face " + std::to_string(first) + " " + std::to_string(first + 2) + " " + std::to_string(first + 3) + "\n";
            s.vertices += 4;
        }
    }
    // An upright box from its two corners.
    void Box(const std::string& material, const std::string& bone, V3 lo, V3 hi) {
        // Expects lo to be below hi on each axis. If one axis were reversed, the corners would be
        // mirrored and the faces would point inwards.
        const V3 c[8] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z},
                         {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
        Solid(material, bone, c);
    }
    bool Empty() const { return m_submeshes.empty(); }
    std::string Text(const std::string& comment) const {
        std::string out = "# " + comment + "\n";
        // Within a submesh the vertices go out before the faces that number them, which is why the
        // two are collected in separate strings. Submeshes keep the order in which their materials
        // were first used.
        for (const Submesh& s : m_submeshes) out += "submesh " + s.material + "\n" + s.text + s.faces;
        return out;
    }
    // "NAME X1 Y1 Z1 X2 Y2 Z2" of the bundle's part line: the bounds, stood up (y up).
    std::string Bounds() const {
        // The second and third numbers trade places to go from z up to y up. Corners (-9, -9, 157)
        // and (9, 9, 178) give "-9 157 -9 9 178 9". Call it on a mesh that has at least one solid,
        // since the bounds otherwise still hold their starting values.
        return Num(m_lo.x) + " " + Num(m_lo.z) + " " + Num(m_lo.y) + " " + Num(m_hi.x) + " " + Num(m_hi.z) + " " + Num(m_hi.y);
    }

private:
    struct Submesh {
        std::string material, text, faces;
        size_t vertices = 0;
    };
    // Returns the submesh of a material, adding it on first use. The reference lasts only until
    // another submesh is added, as the vector may then move its contents; Solid keeps it no longer
    // than its own call.
    Submesh& Find(const std::string& material) {
        for (Submesh& s : m_submeshes)
            if (s.material == material) return s;
        m_submeshes.push_back({material, {}, {}, 0});
        return m_submeshes.back();
    }
    void Grow(V3 p) {
        m_lo = {std::min(m_lo.x, p.x), std::min(m_lo.y, p.y), std::min(m_lo.z, p.z)};
        m_hi = {std::max(m_hi.x, p.x), std::max(m_hi.y, p.y), std::max(m_hi.z, p.z)};
    }
    std::vector<Submesh> m_submeshes;
    // The box starts inside out, lowest corner high and highest corner low, so the first vertex
    // passed to Grow sets both ends.
    V3 m_lo{1e9f, 1e9f, 1e9f}, m_hi{-1e9f, -1e9f, -1e9f};
};

// The figure's measures in model units (z up, the front towards -y, the sword arm at +x).
struct Body {
    // The height and build factors. Lengths along the body scale with s alone, while most widths
    // and the depth scale with both, so a broad figure grows no taller.
    float s, b;
    // The Z values are heights above the ground and the X values distances from the middle. The
    // other lengths run along a limb or from a bone to its child, and the Half values are half
    // widths.
    float pelvisZ, thigh, calf, hipX, spineUp, neckZ, headUp, shoulderX, shoulderZ, armLength, handX;
    float torsoHalf, hipHalf, depth, limb, headHalf;
};

// With every factor at 1 this gives a pelvis at 95, a neck at 155, shoulders at 149 high and 22
// out, and a head 18 wide. Those numbers are a handy check when a proportion is changed.
Body Measure(const Params& p) {
    Body m{};
    m.s = p.height, m.b = p.build;
    const float s = m.s, b = m.b;
    m.thigh = 45 * s, m.calf = 45 * s;
    // The 5 is the drop from the pelvis to the hip joints, which the thigh bones in Make repeat.
    // The two must agree for the legs to end on the ground: 95 - 5 - 45 - 45 = 0.
    m.pelvisZ = 5 * s + m.thigh + m.calf;
    m.hipHalf = 13 * b * s * p.hips;
    // The legs sit a little inside the hips, but the joints stay at least 6 from the middle at
    // height 1. With plain hips 13 - 6 gives 7; with hips at 0.5 the result would be 0.5, and the
    // lower limit takes over.
    m.hipX = std::max(6.0f * s, m.hipHalf - 6 * b * s);
    m.spineUp = 10 * s;
    m.torsoHalf = 17 * b * s;
    m.depth = 10 * b * s;
    m.limb = 5 * b * s;
    m.neckZ = m.pelvisZ + m.spineUp + 50 * s;
    m.headHalf = 9 * s * p.head;
    m.headUp = 70 * s;
    m.shoulderX = m.torsoHalf + m.limb;
    m.shoulderZ = m.neckZ - 6 * s;
    m.armLength = 48 * s;
    m.handX = m.shoulderX;
    return m;
}

// Rotation about an axis (x, y or z) by an angle in degrees, as "RX RY RZ RW".
std::string Turn(char axis, float degrees) {
    // A quaternion uses half the angle, so degrees are turned into radians by pi / 360 and not pi
    // / 180. A turn of 90 about x gives "0.7071 0 0 0.7071".
    const float h = degrees * 3.14159265f / 360.0f, sn = std::sin(h), cs = std::cos(h);
    return Num(axis == 'x' ? sn : 0) + " " + Num(axis == 'y' ? sn : 0) + " " + Num(axis == 'z' ? sn : 0) + " " + Num(cs);
}
// A rotation about two axes at once (a diagonal axis), in degrees.
std::string TurnAbout(V3 axis, float degrees) {
    // Callers pass axes such as (1, 1, 0) whose length is not 1. Without Unit the quaternion would
    // not have length 1 and would no longer be a pure rotation.
    const V3 a = Unit(axis);
    const float h = degrees * 3.14159265f / 360.0f, sn = std::sin(h);
    return Num(a.x * sn) + " " + Num(a.y * sn) + " " + Num(a.z * sn) + " " + Num(std::cos(h));
}

// The rest translations of the skeleton's bones (a key repeats them).
struct Rest {
    // Positions relative to the parent bone, under the bone's name. Make fills the map from the
    // same table as the skeleton, so the two cannot differ. Of throws std::out_of_range for a name
    // that is not there.
    std::map<std::string, V3> at;
    std::string Of(const std::string& bone) const {
        const V3 t = at.at(bone);
        return Num(t.x) + " " + Num(t.y) + " " + Num(t.z);
    }
};

class AnimationText {
public:
    // Holds only a reference to rest, which must outlive this object. Track and Moving return the
    // object itself so that a clip can be written as one chain of calls.
    AnimationText(const Rest& rest, float duration, const std::string& comment) : m_rest(rest) {
        m_text = "# " + comment + "\nduration " + Num(duration) + "\n";
    }
    // A track of one bone: keys of (time, rotation); the bone keeps its rest translation.
    AnimationText& Track(const std::string& bone, const std::vector<std::pair<float, std::string>>& keys) {
        m_text += "track " + bone + "\n";
        // Keys are written in the order given, without sorting. The clips below list them with
        // rising times, from 0 to the duration passed to the constructor.
        for (const auto& [time, rotation] : keys) m_text += "key " + Num(time) + " ; " + m_rest.Of(bone) + " ; " + rotation + "\n";
        return *this;
    }
    // A track that moves the bone too: keys of (time, translation, rotation).
    AnimationText& Moving(const std::string& bone, const std::vector<std::tuple<float, V3, std::string>>& keys) {
        // The translations replace the rest position and are not added to it, so callers build
        // them from that position. For the pelvis they are also model coordinates, because its
        // parent sits at the origin.
        m_text += "track " + bone + "\n";
        for (const auto& [time, t, rotation] : keys)
            m_text += "key " + Num(time) + " ; " + Num(t.x) + " " + Num(t.y) + " " + Num(t.z) + " ; " + rotation + "\n";
        return *this;
    }
    const std::string& Text() const { return m_text; }

private:
    const Rest& m_rest;
    std::string m_text;
};

// These names tie the outputs together: the skeleton, the vertex lines and the animation tracks
// all refer to bones by them, and Rest is searched by them. Use the constants, so that a change of
// name reaches all of these at once.
const char* const kPelvis = "Bip01 Pelvis";
const char* const kSpine = "Bip01 Spine";
const char* const kHead = "Bip01 Head";
const char* const kLeftThigh = "Bip01 L Thigh";
const char* const kRightThigh = "Bip01 R Thigh";
const char* const kLeftCalf = "Bip01 L Calf";
const char* const kRightCalf = "Bip01 R Calf";
const char* const kLeftArm = "Bip01 L UpperArm";
const char* const kRightArm = "Bip01 R UpperArm";
const char* const kHand = "W_handarm_bon01";
const char* const kBladeEnd = "W_handarm_bon02";

std::string Identity() { return "0 0 0 1"; }

// The clips of the figure, each named by its suffix.
std::vector<std::pair<std::string, std::string>> Clips(const Rest& r, const Body& m) {
    // Pairs of suffix and finished text. The suffixes are what the tables in PlayerClips and
    // MonsterClips point to, so removing or renaming one here means changing those tables too.
    std::vector<std::pair<std::string, std::string>> out;
    // Copies the text out of the builder, which is a temporary that ends with the statement.
    auto add = [&](const std::string& suffix, const AnimationText& a) { out.emplace_back(suffix, a.Text()); };
    const V3 pelvis = r.at.at(kPelvis);
    add("stand", AnimationText(r, 1, "Standing still.").Track(kSpine, {{0, Identity()}, {1, Identity()}}));
    add("idle", AnimationText(r, 2, "The idle: the head looks around, the arms hang easy.")
                    .Track(kHead, {{0, Identity()}, {0.7f, Turn('z', 20)}, {1.4f, Turn('z', -20)}, {2, Identity()}})
                    .Track(kLeftArm, {{0, Turn('y', 4)}, {1, Turn('y', 8)}, {2, Turn('y', 4)}}));
    // Builds one full cycle of two steps. The thighs swing against each other, each arm against
    // the leg of its own side, and a calf bends while its thigh is at +leg. The pelvis dips by bob
    // at a quarter and three quarters of the time, so at 0.25 s and 0.75 s in the walk. First and
    // last keys are equal, so the cycle repeats without a jump.
    auto stride = [&](const std::string& suffix, float duration, float leg, float arm, float lean, float bob, const char* what) {
        const float half = duration / 2;
        add(suffix, AnimationText(r, duration, what)
                        .Moving(kPelvis, {{0, pelvis, Identity()},
                                          {half / 2, {pelvis.x, pelvis.y, pelvis.z - bob}, Identity()},
                                          {half, pelvis, Identity()},
                                          {half * 1.5f, {pelvis.x, pelvis.y, pelvis.z - bob}, Identity()},
                                          {duration, pelvis, Identity()}})
                        .Track(kSpine, {{0, Turn('x', -lean)}, {duration, Turn('x', -lean)}})
                        .Track(kLeftThigh, {{0, Turn('x', leg)}, {half, Turn('x', -leg)}, {duration, Turn('x', leg)}})
                        .Track(kRightThigh, {{0, Turn('x', -leg)}, {half, Turn('x', leg)}, {duration, Turn('x', -leg)}})
                        .Track(kLeftCalf, {{0, Turn('x', leg * 0.8f)}, {half, Turn('x', 0)}, {duration, Turn('x', leg * 0.8f)}})
                        .Track(kRightCalf, {{0, Turn('x', 0)}, {half, Turn('x', leg * 0.8f)}, {duration, Turn('x', 0)}})
                        .Track(kLeftArm, {{0, Turn('x', -arm)}, {half, Turn('x', arm)}, {duration, Turn('x', -arm)}})
                        .Track(kRightArm, {{0, Turn('x', arm)}, {half, Turn('x', -arm)}, {duration, Turn('x', arm)}}));
    };
    stride("walk", 1.0f, 22, 18, 0, 2 * m.s, "One walking step each leg: the legs stride, the arms swing against them.");
    stride("run", 0.6f, 38, 40, 12, 4 * m.s, "The run: long strides, the body leaning into it.");
    add("ready", AnimationText(r, 1, "Ready to fight: the body leans forward, the sword arm raised before it.")
                     .Track(kSpine, {{0, Turn('x', -8)}, {1, Turn('x', -8)}})
                     .Track(kRightArm, {{0, Turn('x', -50)}, {0.5f, Turn('x', -55)}, {1, Turn('x', -50)}})
                     .Track(kLeftArm, {{0, Turn('x', -20)}, {1, Turn('x', -20)}}));
    // Swings of the sword arm: drawn back, then cut through in 0.3 s and held; each about its own axis
    // so that the five of a set read apart (overhead, sweep left, sweep right, rising, thrust).
    const std::pair<V3, float> kSwings[] = {{{1, 0, 0}, -1}, {{1, 1, 0}, 1}, {{1, -1, 0}, -1}, {{1, 0, 0.6f}, 1}, {{1, 0, 0}, 1}};
    for (int i = 0; i < 5; ++i) {
        const auto& [axis, sign] = kSwings[i];
        // The sign picks the side the arc starts from: swing 1 goes from 150 to 10 degrees, swing
        // 2 from -150 to -10. The fifth, the thrust, shares its axis with the first and ignores
        // the sign; it runs from -20 to -95.
        const float from = i == 4 ? -20.0f : -150.0f * sign, to = i == 4 ? -95.0f : -10.0f * sign;
        add("swing" + std::to_string(i + 1),
            AnimationText(r, 1.0f, "Weapon swing " + std::to_string(i + 1) + ": the sword arm drawn back, then cut through.")
                .Track(kRightArm, {{0, TurnAbout(axis, from)}, {0.3f, TurnAbout(axis, from)}, {0.6f, TurnAbout(axis, to)},
                                   {1.0f, TurnAbout(axis, to)}})
                .Track(kSpine, {{0, Turn('z', -12)}, {0.3f, Turn('z', -12)}, {0.6f, Turn('z', 15)}, {1.0f, Turn('z', 15)}}));
    }
    // The second punch uses the other arm, so the twist of the spine is reversed with it: 10 to
    // -10 for the right arm, -10 to 10 for the left.
    for (int i = 0; i < 2; ++i) {
        const char* arm = i == 0 ? kRightArm : kLeftArm;
        add("punch" + std::to_string(i + 1), AnimationText(r, 0.8f, "A punch of the bare fist, thrown forward.")
                                                 .Track(arm, {{0, Turn('x', -30)}, {0.25f, Turn('x', -30)}, {0.4f, Turn('x', -90)},
                                                              {0.8f, Turn('x', -30)}})
                                                 .Track(kSpine, {{0, Turn('z', i ? -10 : 10)}, {0.4f, Turn('z', i ? 10 : -10)},
                                                                 {0.8f, Turn('z', 0)}}));
    }
    add("shoot", AnimationText(r, 1.0f, "A shot: the bow arm held out before the body, the string hand drawn back and let go.")
                     .Track(kLeftArm, {{0, Turn('x', -90)}, {1, Turn('x', -90)}})
                     .Track(kRightArm, {{0, Turn('x', -90)}, {0.5f, TurnAbout({1, 0, 1}, -70)}, {0.6f, Turn('x', -90)}, {1, Turn('x', -90)}})
                     .Track(kSpine, {{0, Turn('z', 25)}, {1, Turn('z', 25)}}));
    add("cast", AnimationText(r, 1.0f, "A casting: both arms raised over the head.")
                    .Track(kLeftArm, {{0, Turn('y', 0)}, {0.4f, Turn('y', -150)}, {1, Turn('y', -150)}})
                    .Track(kRightArm, {{0, Turn('y', 0)}, {0.4f, Turn('y', 150)}, {1, Turn('y', 150)}}));
    add("struck", AnimationText(r, 0.5f, "Struck: the body rocks back (played once).")
                      .Track(kSpine, {{0, Identity()}, {0.15f, Turn('x', 20)}, {0.5f, Identity()}})
                      .Track(kHead, {{0, Identity()}, {0.15f, Turn('x', 15)}, {0.5f, Identity()}}));
    // The pose in which "die" ends, "dead" stays and "rise" begins. Sharing one value, along with
    // the same turn of 90, lets the three clips follow each other without a jump.
    const V3 lying{pelvis.x, 20 * m.s, 15 * m.s};
    add("die", AnimationText(r, 0.8f, "The fall of a dying player: the body tips backwards onto the ground (played once).")
                   .Moving(kPelvis, {{0, pelvis, Identity()},
                                     {0.4f, {pelvis.x, 10 * m.s, pelvis.z * 0.6f}, Turn('x', 45)},
                                     {0.8f, lying, Turn('x', 90)}}));
    add("dead", AnimationText(r, 1.0f, "A dead player lies still on the ground (looped until the revival).")
                    .Moving(kPelvis, {{0, lying, Turn('x', 90)}, {1, lying, Turn('x', 90)}}));
    add("rise", AnimationText(r, 1.0f, "Raised again: the body gets up off the ground.")
                    .Moving(kPelvis, {{0, lying, Turn('x', 90)}, {0.6f, {pelvis.x, 10 * m.s, pelvis.z * 0.6f}, Turn('x', 45)},
                                      {1.0f, pelvis, Identity()}}));
    // The pelvis height while seated, 45 + 8 = 53 at height 1. The thighs turn by -90 and the
    // calves by +90 about the same axis, so the two cancel and the lower legs stay upright.
    const V3 seat{pelvis.x, pelvis.y, m.calf + 8 * m.s};
    // Gives the key lists for pelvis, thighs and calves between standing and seated. The flag
    // swaps the two ends, so standing up is the exact reverse of sitting down.
    auto sitting = [&](float t0, float t1, bool down) {
        std::vector<std::tuple<float, V3, std::string>> hips = {{t0, down ? pelvis : seat, Identity()}, {t1, down ? seat : pelvis, Identity()}};
        std::vector<std::pair<float, std::string>> thigh = {{t0, Turn('x', down ? 0 : -90)}, {t1, Turn('x', down ? -90 : 0)}};
        std::vector<std::pair<float, std::string>> calf = {{t0, Turn('x', down ? 0 : 90)}, {t1, Turn('x', down ? 90 : 0)}};
        return std::tuple{hips, thigh, calf};
    };
    {
        auto [hips, thigh, calf] = sitting(0, 0.6f, true);
        add("sitdown", AnimationText(r, 0.6f, "Sitting down on the ground (played once).")
                           .Moving(kPelvis, hips).Track(kLeftThigh, thigh).Track(kRightThigh, thigh).Track(kLeftCalf, calf).Track(kRightCalf, calf));
    }
    {
        auto [hips, thigh, calf] = sitting(0, 0.6f, true);
        // All three lists are replaced by two equal keys holding the seated pose, so the loop
        // starts where "sitdown" ends and stops where "standup" begins.
        hips = {{0, seat, Identity()}, {1, seat, Identity()}};
        thigh = {{0, Turn('x', -90)}, {1, Turn('x', -90)}};
        calf = {{0, Turn('x', 90)}, {1, Turn('x', 90)}};
        add("sit", AnimationText(r, 1.0f, "Sitting (looped).")
                       .Moving(kPelvis, hips).Track(kLeftThigh, thigh).Track(kRightThigh, thigh).Track(kLeftCalf, calf).Track(kRightCalf, calf)
                       .Track(kHead, {{0, Identity()}, {0.5f, Turn('x', -6)}, {1, Identity()}}));
    }
    {
        auto [hips, thigh, calf] = sitting(0, 0.6f, false);
        add("standup", AnimationText(r, 0.6f, "Standing up from the ground (played once).")
                           .Moving(kPelvis, hips).Track(kLeftThigh, thigh).Track(kRightThigh, thigh).Track(kLeftCalf, calf).Track(kRightCalf, calf));
    }
    add("pickup", AnimationText(r, 0.8f, "Bending down to pick something up.")
                      .Track(kSpine, {{0, Identity()}, {0.4f, Turn('x', -60)}, {0.8f, Identity()}})
                      .Track(kRightArm, {{0, Identity()}, {0.4f, Turn('x', -40)}, {0.8f, Identity()}}));
    return out;
}

// The file stem of a figure's clip of an animation name ("em_dagger_attack1"; a name outside the
// player's "ani_char_" ones keeps its whole name: "em_walk" is ani_char_walk's, "em_name_walk" walk's).
std::string ClipFile(const std::string& figure, const Clip& clip) {
    // The prefix is nine characters long, hence the 9. Other names are kept whole behind "_name_",
    // which keeps "walk" and "ani_char_walk" in separate files; a monster's "ani_stand" becomes
    // "em_name_ani_stand".
    const std::string name = clip.name;
    return figure + (name.rfind("ani_char_", 0) == 0 ? "_" + name.substr(9) : "_name_" + name);
}

}  // namespace

const std::vector<Clip>& PlayerClips() {
    // Built once, on the first call, and kept for the rest of the program, so callers may hold on
    // to the reference.
    static const std::vector<Clip> clips = [] {
        // Each entry pairs an animation name with the suffix of a clip from Clips. Several names
        // may share a suffix, but a suffix that Clips does not make would throw when Make looks it
        // up.
        std::vector<Clip> c = {
            {"walk", "walk"}, {"ani_char_walk", "walk"}, {"ani_char_infiltrationwalking", "walk"},
            {"ani_char_stand", "stand"}, {"ani_char_runningstop", "stand"},
            {"ani_char_idle", "idle"}, {"ani_char_idle2", "idle"}, {"ani_char_idle3", "idle"}, {"ani_char_idle4", "idle"},
            {"ani_char_idle5", "idle"},
            {"ani_char_run", "run"}, {"ani_char_sprint", "run"},
            {"ani_char_attackmode1", "ready"}, {"ani_char_attackmode2", "ready"}, {"ani_char_attackmode3", "ready"},
            {"ani_char_struck1", "struck"}, {"ani_char_struck2", "struck"}, {"ani_char_struck3", "struck"},
            {"ani_char_stunned", "struck"},
            {"ani_char_die", "die"}, {"ani_char_died", "dead"}, {"ani_char_resurrection", "rise"},
            {"ani_char_sitdown", "sitdown"}, {"ani_char_set", "sit"}, {"ani_char_standup", "standup"},
            {"ani_char_pickup", "pickup"}, {"ani_char_use", "pickup"},
            {"ani_char_magiccasting", "cast"}, {"ani_char_weaponcasting", "cast"}, {"ani_char_magicattackskill1", "cast"},
            {"ani_char_wand_farattack1", "cast"},
            {"ani_char_fist_attack1", "punch1"}, {"ani_char_fist_attack2", "punch2"},
            // The cast and fire animations of the demo's skills (the rows of each race's first tree):
            // without its fire animation a skill's blow never reaches its hit.
            {"ani_char_magiccasting2", "cast"}, {"ani_char_magicattackskill2", "cast"},
            {"ani_char_magicattackskill3", "cast"}, {"ani_char_fillupskill", "cast"}, {"ani_char_fillupskill2", "cast"},
            {"ani_char_shoutskill", "swing3"}, {"ani_char_weaponattackskill6", "swing2"},
        };
        // Fifteen sets of five attacks give 75 names, and the bows and the wand below add 13 more.
        // A new set needs only its name here, since the clip is chosen from the name further down.
        static const char* const kSwingSets[] = {"dagger", "onehandblade", "onehandblunt", "bothhandblade", "bothhandblunt",
                                                 "katar", "polearm", "axe", "zhen", "doublezhen", "twohandsword",
                                                 "twohandstaff", "doubleblade", "orb", "glove"};
        std::vector<std::string> names;
        for (const char* set : kSwingSets)
            for (int i = 1; i <= 5; ++i) names.push_back(std::string("ani_char_") + set + "_attack" + std::to_string(i));
        for (const char* set : {"bow", "crossbow"})
            for (int i = 1; i <= 5; ++i) names.push_back(std::string("ani_char_") + set + "_attack" + std::to_string(i));
        for (int i = 1; i <= 3; ++i) names.push_back("ani_char_wand_nearattack" + std::to_string(i));
        static const char* const kSwingClips[] = {"swing1", "swing2", "swing3", "swing4", "swing5"};
        for (const std::string& name : names) {
            // The test finds "crossbow_attack1" as well as "bow_attack1", because the first
            // contains "bow_" too. None of the swing sets or wand names does.
            const bool shot = name.find("bow_") != std::string::npos;
            // The last digit chooses the swing: "ani_char_dagger_attack3" gives index 2 and so
            // "swing3". The names must end in a digit from 1 to 9; a 0 would give index -1, which
            // the remainder does not bring back into range.
            c.push_back({name, shot ? "shoot" : kSwingClips[(name.back() - '1') % 5]});
        }
        return c;
    }();
    return clips;
}

// The two tables have the same names and differ in the two attacks, which swing for one and shoot
// for the other. Add or remove a name in both.
const std::vector<Clip>& MonsterClips(bool archer) {
    static const std::vector<Clip> swords = {
        {"ani_stand", "stand"}, {"ani_idle1", "idle"}, {"ani_walk", "walk"}, {"ani_run", "run"},
        {"ani_attackmode", "ready"}, {"ani_attack1", "swing1"}, {"ani_attack2", "swing2"}, {"ani_struck1", "struck"},
        {"ani_die1", "die"}, {"ani_died1", "dead"}};
    static const std::vector<Clip> bows = {
        {"ani_stand", "stand"}, {"ani_idle1", "idle"}, {"ani_walk", "walk"}, {"ani_run", "run"},
        {"ani_attackmode", "ready"}, {"ani_attack1", "shoot"}, {"ani_attack2", "shoot"}, {"ani_struck1", "struck"},
        {"ani_die1", "die"}, {"ani_died1", "dead"}};
    return archer ? bows : swords;
}

bool Make(const std::filesystem::path& file, std::vector<Source>& sources, std::vector<Texture>& textures,
          std::string& error) {
    Params p;
    // The only way to fail with false. It comes before the first push_back, so sources and
    // textures are untouched when it happens.
    if (!ReadParams(file, p, error)) return false;
    // The file name without its extension goes in front of the material, texture, skeleton and
    // animation names. A file "em.txt" gives "em_skin", "em_walk" and so on, so two figures in one
    // output need different file names.
    const std::string name = file.stem().string();
    const Body m = Measure(p);
    const float s = m.s, b = m.b;

    // The skeleton: the sample male's bones (so the weapon trail's two bones and the animation names
    // carry over) with two arms, in this figure's measures.
    Rest rest;
    struct Bone {
        const char* name;
        const char* parent;
        V3 at;
    };
    // Positions are relative to the parent, and parents stand before their children. No bone is
    // turned at rest, so a model position is the plain sum up the chain. For the left knee at
    // height 1 that is 95 - 5 - 45 = 45, and for an arm 95 + 10 + 44 = 149, the shoulder height.
    const Bone bones[] = {
        {"Bip01", "NoParent", {0, 0, 0}},
        {kPelvis, "Bip01", {0, 0, m.pelvisZ}},
        {kLeftThigh, kPelvis, {-m.hipX, 0, -5 * s}},
        {kLeftCalf, kLeftThigh, {0, 0, -m.thigh}},
        {kRightThigh, kPelvis, {m.hipX, 0, -5 * s}},
        {kRightCalf, kRightThigh, {0, 0, -m.thigh}},
        {kSpine, kPelvis, {0, 0, m.spineUp}},
        {kHead, kSpine, {0, 0, m.headUp}},
        {kLeftArm, kSpine, {-m.shoulderX, 0, m.shoulderZ - m.pelvisZ - m.spineUp}},
        {kRightArm, kSpine, {m.shoulderX, 0, m.shoulderZ - m.pelvisZ - m.spineUp}},
        {kHand, kRightArm, {0, 0, -m.armLength}},
        {kBladeEnd, kHand, {0, 0, 90 * s}},
    };
    std::string skeleton = "# The skeleton of the " + name + " figure (made from its figure source).\n";
    for (const Bone& bone : bones) {
        // The same value goes to Rest and to the skeleton text. Clips reads Rest, so this loop has
        // to finish before it is called.
        rest.at[bone.name] = bone.at;
        skeleton += std::string("bone ") + bone.name + " ; " + bone.parent + " ; " + Num(bone.at.x) + " " + Num(bone.at.y) + " " +
                    Num(bone.at.z) + " ; 0 0 0 1\n";
    }
    sources.push_back({Kind::kSkeleton, name, skeleton, {}});

    // Materials and their one-colour textures.
    std::vector<std::string> materials;
    // One call makes everything a part's colour needs: the material source, the texture it refers
    // to and the entry for the bundle. It returns the name that the mesh submeshes carry. Optional
    // parts call it only when they exist, so no material is listed without a use.
    auto material = [&](const std::string& part, const Colour& c) {
        const std::string stem = name + "_" + part;
        sources.push_back({Kind::kMaterial, stem,
                           "# The " + part + " of the " + name + " figure.\nversion 1000\ncolour 255 255 255 255\n"
                           "colour 128 128 128 255\ncolour 0 0 0 255\nvalue 8\nmap 1 " + stem + ".qtx\n",
                           {}});
        textures.push_back({stem + ".qtx", uint8_t(c.r), uint8_t(c.g), uint8_t(c.b)});
        materials.push_back(stem + ".crf");
        return stem + ".crf";
    };
    const std::string skin = material("skin", p.skin), hair = material("hair", p.hair), cloth = material("cloth", p.cloth),
                      legs = material("legs", p.legs), eyes = material("eyes", p.eyes);

    // The body: trunk and sleeves in the cloth, legs and boots, the hands in skin.
    MeshText body, face, hairMesh, hands, wings;
    const float d = m.depth, trunkTop = m.neckZ, waist = m.pelvisZ;
    {
        // The trunk changes from hip width at the bottom to chest width at the top. Its lower edge
        // reaches 2 units at height 1 into the slightly wider hip box below, so the two overlap
        // where spine and pelvis meet.
        const V3 trunk[8] = {{-m.hipHalf, -d, waist - 8 * s}, {m.hipHalf, -d, waist - 8 * s}, {m.hipHalf, d, waist - 8 * s},
                             {-m.hipHalf, d, waist - 8 * s},  {-m.torsoHalf, -d, trunkTop}, {m.torsoHalf, -d, trunkTop},
                             {m.torsoHalf, d, trunkTop},     {-m.torsoHalf, d, trunkTop}};
        body.Solid(cloth, kSpine, trunk);
        // The hips and the skirt of the tunic over the thighs.
        body.Box(cloth, kPelvis, {-m.hipHalf - s, -d - s, waist - 20 * s}, {m.hipHalf + s, d + s, waist - 6 * s});
    }
    for (int side : {-1, 1}) {
        const char* arm = side < 0 ? kLeftArm : kRightArm;
        const float x = side * m.shoulderX, l = m.limb;
        // The sleeve covers the upper 55 percent of the arm, and the bare forearm starts at
        // exactly the same height. Both hang on the one arm bone, so the arm moves as a stiff
        // piece with no elbow.
        body.Box(cloth, arm, {x - l, -l, m.shoulderZ - m.armLength * 0.55f}, {x + l, l, m.shoulderZ + l});
        hands.Box(skin, arm, {x - l * 0.85f, -l * 0.85f, m.shoulderZ - m.armLength}, {x + l * 0.85f, l * 0.85f, m.shoulderZ - m.armLength * 0.55f});
        // The skeleton has a hand bone only on the right, the weapon side, so the left hand is
        // carried by the arm bone.
        hands.Box(skin, side > 0 ? kHand : arm, {x - l * 1.1f, -l * 1.1f, m.shoulderZ - m.armLength - 8 * s},
                  {x + l * 1.1f, l * 1.1f, m.shoulderZ - m.armLength});
        const char* thigh = side < 0 ? kLeftThigh : kRightThigh;
        const char* calf = side < 0 ? kLeftCalf : kRightCalf;
        // The same height as the calf bone, 95 - 5 - 45 = 45 at height 1. Thigh and calf boxes
        // meet there, so the leg bends at the joint; a change here has to go together with the
        // bone table.
        const float hx = side * m.hipX, w = m.limb * 1.25f, knee = m.pelvisZ - 5 * s - m.thigh;
        body.Box(legs, thigh, {hx - w, -w, knee}, {hx + w, w, m.pelvisZ - 4 * s});
        body.Box(legs, calf, {hx - w * 0.9f, -w * 0.9f, 10 * s}, {hx + w * 0.9f, w * 0.9f, knee});
        // The boot, its toe pointing forward.
        body.Box(hair, calf, {hx - w, -w - 8 * s, 0}, {hx + w, w, 10 * s});
    }
    if (p.bow.set) {
        // The bow in the left fist, its limbs along the forearm's front-back axis so that it stands
        // upright when the arm is raised to shoot: a grip, two limbs whose tips bend back towards
        // the shoulder (the archer, once raised), and the string between the tips.
        const std::string bow = material("bow", p.bow);
        // The grip height lies in the middle of the hand box: at height 1 the hand reaches from 93
        // to 101, and 149 - 48 - 4 gives 97.
        const float x = -m.shoulderX, z = m.shoulderZ - m.armLength - 4 * s, r = 1.8f * s, half = 60 * s, bend = 12 * s;
        hands.Box(bow, kLeftArm, {x - r, -8 * s, z - r}, {x + r, 8 * s, z + r});
        for (int side : {-1, 1}) {
            const float y0 = side * 8 * s, y1 = side * half;
            V3 c[8] = {{x - r, y0, z - r}, {x + r, y0, z - r}, {x + r, y1, z + bend - r * 0.5f}, {x - r, y1, z + bend - r * 0.5f},
                       {x - r, y0, z + r}, {x + r, y0, z + r}, {x + r, y1, z + bend + r * 0.5f}, {x - r, y1, z + bend + r * 0.5f}};
            // On the front limb y1 is below y0 (-60 against -8 at height 1), so the corners run
            // from back to front. Swapping the front and back pairs restores the order Solid needs
            // to keep the faces outward.
            if (side < 0) std::swap(c[0], c[3]), std::swap(c[1], c[2]), std::swap(c[4], c[7]), std::swap(c[5], c[6]);
            hands.Solid(bow, kLeftArm, c);
        }
        // The string has no colour of its own and borrows the eye material. It rests on the upper
        // edge of the two limb tips.
        hands.Box(eyes, kLeftArm, {x - 0.4f * s, -half, z + bend + r * 0.5f}, {x + 0.4f * s, half, z + bend + r * 0.5f + 0.8f * s});
    }
    if (p.tailLength > 0.0f) {
        const std::string tail = material("tail", p.tail);
        const float t = p.tailLength * s, r = 4 * b * s;
        const V3 c[8] = {{-r, d, waist - 10 * s},     {r, d, waist - 10 * s},     {r, d + 2 * r, waist - 10 * s},
                         {-r, d + 2 * r, waist - 10 * s}, {-r * 0.3f, d + t, 8 * s}, {r * 0.3f, d + t, 8 * s},
                         {r * 0.3f, d + t + r, 8 * s},    {-r * 0.3f, d + t + r, 8 * s}};
        body.Solid(tail, kPelvis, c);
    }

    // The head: the face in skin with two eyes on its front, the ears by kind, the horns.
    const float hh = m.headHalf, headLo = m.neckZ + 2 * s, headHi = headLo + 2.3f * hh;
    // The neck belongs to the spine and reaches a little way into the head, so the head turns over
    // it without opening a gap.
    face.Box(skin, kSpine, {-hh * 0.45f, -hh * 0.45f, m.neckZ - 3 * s}, {hh * 0.45f, hh * 0.45f, headLo + s});  // the neck
    face.Box(skin, kHead, {-hh, -hh, headLo}, {hh, hh, headHi});
    for (int side : {-1, 1}) {
        const float ex = side * hh * 0.45f, ez = headLo + 1.35f * hh, e = hh * 0.22f;
        // The eyes stand slightly out from the face and reach slightly into it. Lying in the same
        // plane as the face, the two surfaces would flicker through each other.
        face.Box(eyes, kHead, {ex - e, -hh - 1.2f * s, ez - e * 0.7f}, {ex + e, -hh + 0.5f * s, ez + e * 0.7f});
    }
    if (p.ears != "none") {
        const float ez = headLo + 1.2f * hh;
        for (int side : {-1, 1}) {
            // The ears start just inside the side of the head, at 0.95 of its half width, so no
            // gap shows.
            const float x0 = side * hh * 0.95f;
            if (p.ears == "round") {
                // On the left the outer edge has the smaller x, so min and max sort the two ends
                // into the order that Box expects.
                face.Box(skin, kHead, {std::min(x0, x0 + side * 3 * s), -2 * s, ez - 4 * s}, {std::max(x0, x0 + side * 3 * s), 2 * s, ez + 3 * s});
                continue;
            }
            // A pointed ear: broad at the head, narrowing to its tip out to the side and up (a long
            // ear rises higher and further out).
            const float len = p.earLength * s, rise = p.ears == "long" ? 0.8f * len : 0.45f * len;
            const float x1 = x0 + side * len, tip = 1.2f * s;
            V3 c[8] = {{x0, -2.5f * s, ez - 5 * s}, {x0, -2.5f * s, ez - 5 * s}, {x0, 2.5f * s, ez - 5 * s}, {x0, 2.5f * s, ez - 5 * s},
                       {x0, -2.5f * s, ez + 4 * s}, {x0, -2.5f * s, ez + 4 * s}, {x0, 2.5f * s, ez + 4 * s}, {x0, 2.5f * s, ez + 4 * s}};
            // Corners 1, 2, 5 and 6 are the outer end (the tip).
            for (int k : {1, 2}) c[k] = {x1, c[k].y * 0.4f, ez + rise - tip};
            for (int k : {5, 6}) c[k] = {x1, c[k].y * 0.4f, ez + rise + tip};
            if (side < 0) {  // mirrored: keep the faces outward
                std::swap(c[0], c[1]), std::swap(c[2], c[3]), std::swap(c[4], c[5]), std::swap(c[6], c[7]);
            }
            face.Solid(skin, kHead, c);
        }
    }
    if (p.hornLength > 0.0f) {
        const std::string horn = material("horn", p.horn);
        for (int side : {-1, 1}) {
            // Each horn's cross sections are laid out around x and not from the head outwards, so
            // the corners keep their order on both sides and need no swap.
            const float x = side * hh * 0.55f, r = 2.2f * s * p.head, len = p.hornLength * s;
            const V3 c[8] = {{x - r, -hh * 0.6f, headHi - s}, {x + r, -hh * 0.6f, headHi - s}, {x + r, -hh * 0.6f + 2 * r, headHi - s},
                             {x - r, -hh * 0.6f + 2 * r, headHi - s}, {x * 1.4f - r * 0.2f, hh * 0.3f + len * 0.6f, headHi + len * 0.8f},
                             {x * 1.4f + r * 0.2f, hh * 0.3f + len * 0.6f, headHi + len * 0.8f},
                             {x * 1.4f + r * 0.2f, hh * 0.3f + len * 0.6f + r * 0.4f, headHi + len * 0.8f},
                             {x * 1.4f - r * 0.2f, hh * 0.3f + len * 0.6f + r * 0.4f, headHi + len * 0.8f}};
            face.Solid(horn, kHead, c);
        }
    }
    // The hair: a cap over the crown and the back of the head; long hair falls to the shoulder blades.
    if (p.hairStyle != "bald") {
        // Holds the hair a little off the skull so the skin does not show through. The lower edge
        // of the cap, 0.45 of the head's half width below the crown, stays above the eyes at any
        // head size.
        const float g = 1.5f * s;
        hairMesh.Box(hair, kHead, {-hh - g, -hh - g, headHi - 0.45f * hh}, {hh + g, hh + g, headHi + 2.5f * s});
        // Long hair reaches down past the neck, to 131 at height 1, and is fixed to the spine, so
        // it stays on the back when the head turns. Short hair ends on the head and moves with it.
        const float low = p.hairStyle == "long" ? m.neckZ - 24 * s : headLo + 0.3f * hh;
        hairMesh.Box(hair, p.hairStyle == "long" ? kSpine : kHead, {-hh - g, hh * 0.2f, low}, {hh + g, hh + g + s, headHi - 0.4f * hh});
    }
    // The wings: two broad vanes from the shoulder blades, out to the sides and up.
    if (p.wingSpan > 0.0f) {
        const std::string wing = material("wing", p.wing);
        for (int side : {-1, 1}) {
            // The vanes start just behind the back of the trunk, whose rear face is at d, and
            // slant backwards as they go out.
            const float x0 = side * 4 * s, x1 = side * p.wingSpan * s, y0 = d + s, y1 = d + 12 * s;
            V3 c[8] = {{x0, y0, m.shoulderZ - 30 * s}, {x1, y1, m.shoulderZ - 10 * s}, {x1, y1 + 2 * s, m.shoulderZ - 10 * s},
                       {x0, y0 + 2 * s, m.shoulderZ - 30 * s}, {x0, y0, m.shoulderZ}, {x1, y1, m.shoulderZ + 45 * s},
                       {x1, y1 + 2 * s, m.shoulderZ + 45 * s}, {x0, y0 + 2 * s, m.shoulderZ}};
            // On the left x1 is smaller than x0, so the left and right corners change places to
            // keep the faces outward.
            if (side < 0) std::swap(c[0], c[1]), std::swap(c[2], c[3]), std::swap(c[4], c[5]), std::swap(c[6], c[7]);
            wings.Solid(wing, kSpine, c);
        }
    }

    // The meshes by their default names (so the shell draws them until equipment replaces them).
    std::vector<std::pair<std::string, const MeshText*>> meshes = {
        {"C_" + p.code + "_BODY01.QMF", &body}, {"C_" + p.code + "_FACE01.QMF", &face}, {"C_" + p.code + "_HAND01.QMF", &hands}};
    // A bald figure has no hair mesh. Listing it anyway would put the untouched starting bounds
    // into the bundle.
    if (!hairMesh.Empty()) meshes.emplace_back("C_" + p.code + "_HAIR01.QMF", &hairMesh);
    if (!wings.Empty()) meshes.emplace_back("C_" + p.code + "_WING01.QMF", &wings);
    // The bundle uses the full file name, while the source is named without the four characters of
    // ".QMF".
    for (const auto& [mesh, text] : meshes)
        sources.push_back({Kind::kMesh, mesh.substr(0, mesh.size() - 4), text->Text("A part of the " + name + " figure."), name});

    // The clips, and the bundle naming them by every animation name a player plays.
    // One file for each name: the engine knows an animation file by one name only.
    std::map<std::string, std::string> clips;
    for (auto& [suffix, text] : Clips(rest, m)) clips[suffix] = std::move(text);
    const std::vector<Clip>& names = p.monster ? MonsterClips(p.bow.set) : PlayerClips();
    // The text is copied, not moved, because several names may use the same clip. The lookup
    // throws for a suffix that Clips did not make.
    for (const Clip& clip : names) sources.push_back({Kind::kAnimation, ClipFile(name, clip), clips.at(clip.clip), {}});
    std::string bundle = "# The " + name + " figure's bundle (made from its figure source).\n";
    // Half the width of the outer box and its height, with some room to spare. At height 1 without
    // wings that is 17 + 20 = 37 and 177.7 + 5 = 182.7. The header lines are written with y up, so
    // the height is the middle number.
    const float wide = std::max(m.torsoHalf, p.wingSpan * s) + 20 * s, tall = std::max(headHi + 5 * s, 0.0f);
    bundle += "header " + Num(-wide) + " 0 " + Num(-wide) + "\nheader " + Num(wide) + " " + Num(tall) + " " + Num(wide) + "\n";
    // The second box ignores the wings and is 10 lower at height 1, so wings widen only the first.
    bundle += "header " + Num(-m.torsoHalf - 20 * s) + " 0 " + Num(-m.torsoHalf - 20 * s) + "\n";
    bundle += "header " + Num(m.torsoHalf + 20 * s) + " " + Num(tall - 10 * s) + " " + Num(m.torsoHalf + 20 * s) + "\n";
    for (const auto& [mesh, text] : meshes) bundle += "part " + mesh + " " + text->Bounds() + "\n";
    // The weapon's mesh is not built here, so its bounds cannot come from Bounds. Only the x range
    // follows the hand; the other numbers are fixed and do not scale with the height.
    if (!p.weapon.empty()) bundle += "part " + p.weapon + " " + Num(m.handX - 10 * s) + " 60 -4 " + Num(m.handX + 10 * s) + " 190 4\n";
    for (const std::string& crf : materials) bundle += "line material=" + crf + "\n";
    // This material does not come from the material helper either, so it has to be listed by hand
    // beside the weapon.
    if (!p.weapon.empty()) bundle += "line material=hm_blade.crf\n";
    bundle += "line skeleton=" + name + ".qsf\n";
    for (const auto& [mesh, text] : meshes) bundle += "line mesh = " + mesh + "\n";
    if (!p.weapon.empty()) bundle += "line mesh = " + p.weapon + "\n";
    // Uses the same table and the same ClipFile as the animation sources above, so each line names
    // a file that was produced.
    for (const Clip& clip : names) bundle += "line animation=" + ClipFile(name, clip) + ".qaf : " + clip.name + "\n";
    // The walk goes by another name for monsters than for players, and each name used here is
    // present in its own clip table.
    bundle += p.monster ? "kind ani_walk 1\n" : "values Body GenItemSwingSound 0.25 1.0\nkind walk 1\n";
    // Named by the file's bundle line and not by the file itself, unlike the skeleton and the
    // materials.
    sources.push_back({Kind::kBundle, p.bundle, bundle, {}});
    return true;
}

}  // namespace figure
