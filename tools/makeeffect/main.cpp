// kavel-makeeffect SRC_DIR GAME_DIR: builds the effect files of the client's data folder from the
// readable source SRC_DIR/effect/effects.txt:
//   GAME_DIR/data/KavelEffectFile.ebf      the effect templates ("effect" lines and what follows them)
//   GAME_DIR/data/KavelProgEffectFile.pef  the programmatic trail definitions ("prog" lines)
//
// The source is line based; "#" starts a comment. Each line is a word and key=value fields (values
// with spaces in double quotes; vectors and colours as comma lists; a key's start and end values
// separated by ":"):
//   effect name=N [version=0|1|2] [play=4] [text=T]
//   polygon shape=SEP_Quad [texture=F] [model=F] [columns= rows= first= last= frametime= blend=] COMMON
//     [cylinder=top,bottom,height,segments,mapping,htile,wtile,y] [quad=w,h,spin,facing]
//     [ellipse=rings,divisions,x,y,z,type] [bolt=start3,end3,branchlen,shorten,width,jitter,branches,segs,branchsegs]
//   particle [system=N] [texture=F] [width= height= quota=] COMMON
//   inert [text=T] COMMON
//   sound name=F [value=1] COMMON
//   simple [texture=F] [emitter=0] [rate= lifetime=a,b speed=a,b columns= rows= frametime= source=x,y,z] COMMON
//     COMMON: [kind=NAME] [label=N] [delay=S] [flags=7 bytes] [bone1=B] [bone2=B]
//   emitter type=Point|Box|Rotation|Concentration|SerialShot|Fortop|Sphere|Soul|Splinter|BoneTraceLineEmitter
//     [offset=x,y,z rate= direction=x,y,z angle= speed=min,max life=min,max flags=a,b color=r,g,b,a:r,g,b,a
//      texture=F dying= box=w,h,d radius= mode=in fortop=r,a,b soul=a,b,c bone=B target=B burst=limit,size
//      rate2= endatlife=0|1 variants= blend=normal,dying path=F pathoffset= frames=cols,rows,first,last
//      frametime= fractions=start,end]   (records of the particle definition above)
//   affector type=LinearForce|RandForce|ColourFader|Circle|CheckCollisionToTerrian
//     [value= rates=r,g,b,a force=x,y,z wind=x,y,z apply=0|1|2 circle=pull,rise,speed]
//   path name=F kind=0..3 points=x,y,z,t;x,y,z,t;...   (GAME_DIR/bitmaps/effect/F, a motion path)
//   key list=0|1|2 duration=S [color=r,g,b,a:r,g,b,a] [scale=x,y,z:x,y,z] [rotation=..] [position=..] [extra=a,b]
//   prog name=N [kind=0] [columns= rows= start= end= frametime= segment=] [bone1= bone2= texture=]
//   gameeffect id=N type=T subtype=S effect=E [owner=K] [ownertext=T] [check=0|1] [range=T] [disabled=0|1]
//     (rows of GAME_DIR/data/GameEffect.bin, 268 bytes each)
//   findmap file=sword|flying id=N name=E   (GAME_DIR/data/Kavel{Sword,Flying}EffectFindMap.eef)
#include "platform/FileSystem.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Little-endian record bytes written at fixed offsets.
struct Record {
    // Its length is the length written to the file. A write past the end grows it with zeros, so a
    // record may start empty and be filled by offset, as MakePath does. A record created at its
    // full size must only be written inside that size, or everything after it in the file shifts.
    std::vector<uint8_t> b;
    explicit Record(size_t size = 0) : b(size, 0) {}
    void U32(size_t off, uint32_t v) {
        if (b.size() < off + 4) b.resize(off + 4, 0);
        for (int i = 0; i < 4; ++i) b[off + size_t(i)] = uint8_t(v >> (8 * i));
    }
    void I32(size_t off, int32_t v) { U32(off, uint32_t(v)); }
    // Copies the bit pattern of the float, which then goes through U32 for the byte order.
    void F32(size_t off, float f) {
        uint32_t bits;
        std::memcpy(&bits, &f, 4);
        U32(off, bits);
    }
    void U8(size_t off, uint8_t v) {
        if (b.size() < off + 1) b.resize(off + 1, 0);
        b[off] = v;
    }
    // A zero-padded text field; false when the text does not fit with its terminator.
    bool Text(size_t off, size_t width, const std::string& s) {
        // A text as long as the field is refused as well: a width of 64 takes at most 63
        // characters, so a zero byte follows the text.
        if (s.size() >= width) return false;
        if (b.size() < off + width) b.resize(off + width, 0);
        std::memcpy(b.data() + off, s.data(), s.size());
        return true;
    }
    void Append(const Record& r) { b.insert(b.end(), r.b.begin(), r.b.end()); }
};

// One source line after Tokenize: its first word and its key=value fields. A key given twice keeps
// the later value.
struct Fields {
    std::string word;
    std::map<std::string, std::string> values;
};

// One key line. The list number is not part of the 116 bytes; EffectBytes uses it to count the
// keys and to put them in order.
struct Key {
    int list = 0;
    Record bytes{116};
};

// One part of an effect, filled over several source lines: MakeDefinition creates it, then the
// key, emitter and affector lines that follow add to it. EffectBytes writes the pieces in the
// order head, record, keys, extra and, for particles only, the trailer.
struct Definition {
    int kind = 0;  // 0 polygon, 1 particle, 2 inert, 3 sound, 4 simple
    // The text at the start of the definition's 80-byte head: the shape of a polygon, the file of
    // a sound, otherwise the kind= value.
    std::string head;
    Record record;
    std::vector<Key> keys;
    std::vector<Record> emitters, affectors;  // particle trailer
    Record extra{0};                          // the shape's parameter block
};

// One motion path, kept in memory until the whole source has been read; name is the file name
// below bitmaps/effect.
struct PathFile {
    std::string name;
    Record bytes;
};

// The header's 224 bytes are filled in two steps: main sets name, play and text, and EffectBytes
// adds the version text and the five counts, which end the header at 204 + 5 * 4 = 224.
struct Effect {
    int version = 0;
    Record header{224};
    std::vector<Definition> defs;
};

// Thrown by the parsing helpers for bad input and caught in main, which adds the line number. The
// helpers therefore need no error results of their own.
class Failure {
public:
    explicit Failure(std::string m) : message(std::move(m)) {}
    std::string message;
};

// Splits at blanks outside quotes and drops the quotes themselves: text="a b" becomes the key text
// with the value a b. A line without tokens gives true and an empty word, which main skips. False
// means an open quote, or a later token without '=' or without a key before it.
bool Tokenize(const std::string& line, Fields& out) {
    std::vector<std::string> tokens;
    std::string cur;
    bool quoted = false, any = false;
    for (char c : line) {
        if (c == '"') {
            quoted = !quoted;
            // Marks a token as begun even when the quotes hold nothing, so "" counts as an empty
            // token and not as a gap.
            any = true;
        } else if (!quoted && (c == ' ' || c == '\t')) {
            if (any) tokens.push_back(cur);
            cur.clear();
            any = false;
        } else {
            cur += c;
            any = true;
        }
    }
    if (quoted) return false;
    if (any) tokens.push_back(cur);
    if (tokens.empty()) return true;
    out.word = tokens[0];
    for (size_t i = 1; i < tokens.size(); ++i) {
        const size_t eq = tokens[i].find('=');
        if (eq == std::string::npos || eq == 0) return false;
        out.values[tokens[i].substr(0, eq)] = tokens[i].substr(eq + 1);
    }
    return true;
}

// Reads the fields of one line and removes each as it is read. What remains at the end is a key
// nobody asked for, which Done reports. It works on the caller's Fields, which must outlive it.
class Line {
public:
    explicit Line(Fields& f) : m_f(f) {}
    bool Has(const char* k) const { return m_f.values.count(k) != 0; }
    // A second read of the same key returns the default, so a value needed in several places has
    // to be kept in a variable.
    std::string Str(const char* k, const std::string& def = "") {
        auto it = m_f.values.find(k);
        if (it == m_f.values.end()) return def;
        std::string v = it->second;
        m_f.values.erase(it);
        return v;
    }
    // An absent key returns def as it is, without checking its length, so def must hold count
    // numbers wherever the key can be missing. A present key must have exactly count numbers: with
    // count 3, "1,2" throws, and so does "1,,2" for its empty part.
    std::vector<double> Numbers(const char* k, size_t count, const std::vector<double>& def) {
        if (!Has(k)) return def;
        const std::string text = Str(k);
        std::vector<double> out;
        std::stringstream s(text);
        std::string part;
        while (std::getline(s, part, ',')) {
            char* end = nullptr;
            const double v = std::strtod(part.c_str(), &end);
            if (part.empty() || *end) throw Failure(std::string("bad number in ") + k + "=" + text);
            out.push_back(v);
        }
        if (out.size() != count) throw Failure(std::string(k) + " takes " + std::to_string(count) + " numbers");
        return out;
    }
    double Number(const char* k, double def) { return Numbers(k, 1, {def})[0]; }
    // start:end pair of vectors.
    std::pair<std::vector<double>, std::vector<double>> Pair(const char* k, size_t count, double def) {
        // Each component of both ends gets the same default when the key is absent.
        std::vector<double> d(count, def);
        if (!Has(k)) return {d, d};
        std::string text = Str(k);
        const size_t colon = text.find(':');
        Fields tmp;
        tmp.values["a"] = text.substr(0, colon);
        // Without a colon the end equals the start: "1,2,3" gives 1,2,3 twice, while "1,1,1:2,2,2"
        // goes from ones to twos.
        tmp.values["b"] = colon == std::string::npos ? text : text.substr(colon + 1);
        // The halves go through a temporary Line so that Numbers applies its usual checks to each
        // of them.
        Line l(tmp);
        auto a = l.Numbers("a", count, d);
        auto b = l.Numbers("b", count, d);
        return {a, b};
    }
    // To be called once the handler of the line has read all its keys; earlier it would reject
    // valid ones. Of several leftovers it names the first in alphabetical order.
    void Done() const {
        if (!m_f.values.empty()) throw Failure("unknown field " + m_f.values.begin()->first);
    }

private:
    Fields& m_f;
};

// Record::Text with the false result turned into a Failure, so a long text stops the run instead
// of being cut.
void Text(Record& r, size_t off, size_t width, const std::string& s) {
    if (!r.Text(off, width, s)) throw Failure("text too long: " + s);
}

// The row is the kind and the column the version: a polygon takes 712 bytes at version 0 and 780
// at 1 and 2, while a simple definition grows only at version 2, from 652 to 720. Nothing is
// checked here; main has limited the version to 0 to 2 before this is called.
uint32_t RecordSize(int kind, int version) {
    static const uint32_t sizes[5][3] = {{712, 780, 780}, {596, 664, 664}, {404, 404, 404}, {400, 400, 400}, {652, 652, 720}};
    return sizes[kind][version];
}

// Fills the fields that sit at the same offsets in all five kinds. The last one ends at 171 + 64 =
// 235, well inside the shortest record of 400 bytes, so the record does not grow.
void Common(Line& l, Definition& d) {
    Text(d.record, 8, 64, l.Str("label"));
    d.record.F32(92, float(l.Number("delay", 0)));
    // Seven single bytes at 100 to 106, directly followed by the first bone text at 107. Without
    // the key only the first flag is set.
    const auto flags = l.Numbers("flags", 7, {1, 0, 0, 0, 0, 0, 0});
    for (size_t i = 0; i < 7; ++i) d.record.U8(100 + i, uint8_t(flags[i]));
    Text(d.record, 107, 64, l.Str("bone1"));
    Text(d.record, 171, 64, l.Str("bone2"));
}

// The polygon's parameter block, little-endian: f for a float field, i for an integer field.
void ShapeBlock(Line& l, Definition& d) {
    // The length of a layout string is also the number of values its key takes: "fffi" means four
    // numbers, three floats at 0, 4 and 8 and an integer at 12, 16 bytes in all.
    static const std::pair<const char*, const char*> kLayouts[] = {
        {"cylinder", "fffiifff"}, {"quad", "fffi"}, {"ellipse", "iifffi"}, {"bolt", "ffffffffffiii"}};
    for (const auto& [key, layout] : kLayouts) {
        if (!l.Has(key)) continue;
        const size_t n = std::strlen(layout);
        const auto values = l.Numbers(key, n, std::vector<double>(n, 0.0));
        // Replaces the whole block, so when a line names several shapes the one latest in the
        // table above is kept.
        d.extra = Record(4 * n);
        for (size_t i = 0; i < n; ++i) {
            if (layout[i] == 'f')
                d.extra.F32(4 * i, float(values[i]));
            else
                d.extra.I32(4 * i, int32_t(values[i]));
        }
    }
}

// Creates the record at the size for its kind and version, fills the fields of that kind, then the
// common ones. Bytes that no field covers stay zero. The word must be one of the five in the map,
// which main makes sure of; at() would throw otherwise, and main does not catch that exception.
Definition MakeDefinition(const std::string& word, Line& l, int version) {
    static const std::map<std::string, int> kinds = {
        {"polygon", 0}, {"particle", 1}, {"inert", 2}, {"sound", 3}, {"simple", 4}};
    Definition d;
    d.kind = kinds.at(word);
    d.record = Record(RecordSize(d.kind, version));
    Record& r = d.record;
    switch (d.kind) {
    case 0:
        d.head = l.Str("shape");
        if (d.head.empty()) throw Failure("polygon needs shape=");
        Text(r, 400, 64, l.Str("texture"));
        Text(r, 592, 64, l.Str("model"));
        r.I32(688, int32_t(l.Number("blend", 0)));
        r.I32(692, int32_t(l.Number("columns", 1)));
        r.I32(696, int32_t(l.Number("rows", 1)));
        r.I32(700, int32_t(l.Number("first", 0)));
        r.I32(704, int32_t(l.Number("last", 0)));
        r.F32(708, float(l.Number("frametime", 1.0)));
        // Only the longer record has this field. At version 0 the write would stretch the record
        // from 712 to 780 bytes and shift all that follows in the file.
        if (version >= 1) r.I32(776, 0);
        // The shape's numbers go to d.extra, which is written after the keys and not inside this
        // record.
        ShapeBlock(l, d);
        break;
    case 1:
        d.head = l.Str("kind", "Particle");
        Text(r, 356, 64, l.Str("system"));
        r.F32(420, float(l.Number("width", 0)));
        r.F32(428, float(l.Number("height", 0)));
        Text(r, 436, 64, l.Str("texture"));
        r.I32(584, int32_t(l.Number("quota", 0)));
        break;
    case 2:
        d.head = l.Str("kind", "Inert");
        Text(r, 328, 64, l.Str("text"));
        // Fills the last four bytes of the 404-byte record.
        r.F32(400, 1.0f);
        break;
    case 3: {
        const std::string name = l.Str("name");
        if (name.empty()) throw Failure("sound needs name=");
        // The file name is stored twice, in the definition's head and in the record itself.
        d.head = name;
        Text(r, 328, 64, name);
        r.F32(392, float(l.Number("value", 1.0)));
        break;
    }
    default: {
        d.head = l.Str("kind", "Simple");
        r.F32(328, float(l.Number("rate", 0)));
        const auto life = l.Numbers("lifetime", 2, {0, 0});
        r.F32(416, float(life[0]));
        r.F32(420, float(life[1]));
        const auto speed = l.Numbers("speed", 2, {0, 0});
        r.F32(424, float(speed[0]));
        r.F32(428, float(speed[1]));
        Text(r, 436, 64, l.Str("texture"));
        r.I32(500, int32_t(l.Number("columns", 1)));
        r.I32(504, int32_t(l.Number("rows", 1)));
        r.F32(508, float(l.Number("frametime", 1.0)));
        r.I32(512, int32_t(l.Number("emitter", 0)));
        const auto source = l.Numbers("source", 3, {0, 0, 0});
        for (size_t i = 0; i < 3; ++i) r.F32(536 + 4 * i, float(source[i]));
        break;
    }
    }
    Common(l, d);
    return d;
}

// Returns a 1304-byte record; the last field, two floats at 1296, ends exactly there. The type is
// stored as given, without a check against a list, so a misspelled type is not noticed here.
Record MakeEmitter(Line& l) {
    Record r(1304);
    const std::string type = l.Str("type", "Point");
    // Reads count numbers and stores them as consecutive floats from off.
    const auto floats = [&](const char* key, size_t off, size_t count, std::vector<double> def) {
        const auto v = l.Numbers(key, count, def);
        for (size_t i = 0; i < count; ++i) r.F32(off + 4 * i, float(v[i]));
    };
    floats("offset", 0, 3, {0, 0, 0});
    r.F32(12, float(l.Number("rate", 10)));
    Text(r, 16, 64, type);
    floats("direction", 80, 3, {0, 1, 0});
    r.F32(92, float(l.Number("angle", 0)));
    floats("speed", 96, 2, {1, 1});
    floats("life", 104, 2, {1, 1});
    const auto flags = l.Numbers("flags", 2, {0, 0});
    r.U8(112, uint8_t(flags[0]));
    r.U8(113, uint8_t(flags[1]));
    // Four integers for the start colour at 116 and four for the end colour at 132; without the
    // key all eight are 255.
    const auto color = l.Pair("color", 4, 255);
    for (size_t i = 0; i < 4; ++i) {
        r.I32(116 + 4 * i, int32_t(color.first[i]));
        r.I32(132 + 4 * i, int32_t(color.second[i]));
    }
    Text(r, 660, 256, l.Str("texture"));
    r.F32(920, float(l.Number("dying", 0.8)));
    floats("box", 932, 3, {0, 0, 0});
    // Read once and kept, because the value goes to four places: 944, 1024, 1040 and the default
    // for the first fortop number.
    const float radius = float(l.Number("radius", 3));
    r.F32(944, radius);
    Text(r, 948, 64, l.Str("mode", "in"));
    // With radius=5 and no fortop key the three floats are 5, 0, 0; a fortop key replaces them all
    // and leaves the other radius fields alone.
    floats("fortop", 1012, 3, {radius, 0, 0});
    r.F32(1024, radius);
    floats("soul", 1028, 3, {0, 0, 0});
    r.F32(1040, radius);
    Text(r, 1044, 64, l.Str("bone"));
    Text(r, 1108, 64, l.Str("target"));
    const auto burst = l.Numbers("burst", 2, {0, 0});
    r.I32(1172, int32_t(burst[0]));
    r.I32(1176, int32_t(burst[1]));
    r.F32(1180, float(l.Number("rate2", 0)));
    r.U8(1184, uint8_t(l.Number("endatlife", 0)));
    r.I32(1192, int32_t(l.Number("variants", 0)));
    const auto blend = l.Numbers("blend", 2, {0, 0});
    // The two blend values are not adjacent: the four bytes at 1200 between them stay zero.
    r.I32(1196, int32_t(blend[0]));
    r.I32(1204, int32_t(blend[1]));
    Text(r, 1208, 64, l.Str("path"));
    r.F32(1272, float(l.Number("pathoffset", 0)));
    const auto frames = l.Numbers("frames", 4, {1, 1, 0, 0});
    for (size_t i = 0; i < 4; ++i) r.I32(1276 + 4 * i, int32_t(frames[i]));
    r.F32(1292, float(l.Number("frametime", 1)));
    floats("fractions", 1296, 2, {0, 1});
    return r;
}

// The record has 128 bytes: type text, value, four rates from 68, then force, its apply word,
// wind, its apply word and circle. Force and wind are written for every type, with their defaults
// when the line does not give them.
Record MakeAffector(Line& l) {
    Record r(128);
    const std::string type = l.Str("type", "LinearForce");
    Text(r, 0, 64, type);
    r.I32(64, int32_t(l.Number("value", 0)));
    const auto rates = l.Numbers("rates", 4, {0, 0, 0, 0});
    for (size_t i = 0; i < 4; ++i) r.I32(68 + 4 * i, int32_t(rates[i]));
    const auto force = l.Numbers("force", 3, {0, -100, 0});
    const auto wind = l.Numbers("wind", 3, {0, -100, 0});
    const auto circle = l.Numbers("circle", 3, {0, 0, 0});
    const int32_t apply = int32_t(l.Number("apply", 1));
    for (size_t i = 0; i < 3; ++i) {
        r.F32(84 + 4 * i, float(force[i]));
        r.F32(100 + 4 * i, float(wind[i]));
        r.F32(116 + 4 * i, float(circle[i]));
    }
    // The single apply key has two places in the record. The type decides which one gets it, and
    // the other is 0; for any other type both are 0.
    r.I32(96, type == "LinearForce" ? apply : 0);
    r.I32(112, type == "RandForce" ? apply : 0);
    return r;
}

// Builds a complete path file: count, kind, then 16 bytes for each point. It depends on no effect,
// so path lines may stand anywhere in the source.
PathFile MakePath(Line& l) {
    PathFile p;
    p.name = l.Str("name");
    // The name is appended to the effect bitmap folder as it is, so separators and a leading dot
    // are refused to keep the file directly in that folder.
    if (p.name.empty() || p.name.find_first_of("/\\") != std::string::npos || p.name[0] == '.')
        throw Failure("path needs a plain file name=");
    const int32_t kind = int32_t(l.Number("kind", 3));
    std::stringstream s(l.Str("points"));
    std::string point;
    uint32_t count = 0;
    // Writing at offset 4 first leaves four zero bytes in front, which the count fills after the
    // loop.
    p.bytes.I32(4, kind);
    while (std::getline(s, point, ';')) {
        Fields tmp;
        tmp.values["p"] = point;
        Line pl(tmp);
        // The empty default is never used, because "p" has just been set. An empty point between
        // two semicolons has no numbers and throws.
        const auto v = pl.Numbers("p", 4, {});
        // The third point has count 2 and starts at 8 + 32 = 40, so a path of three points is 56
        // bytes long.
        for (size_t i = 0; i < 4; ++i) p.bytes.F32(8 + 16 * size_t(count) + 4 * i, float(v[i]));
        ++count;
    }
    if (count < 2) throw Failure("path needs two points or more");
    p.bytes.U32(0, count);
    return p;
}

Key MakeKey(Line& l) {
    Key k;
    k.list = int(l.Number("list", 0));
    // EffectBytes uses the list number as an index into three counters, so it has to be limited
    // here.
    if (k.list < 0 || k.list > 2) throw Failure("key list is 0, 1 or 2");
    Record& r = k.bytes;
    r.F32(0, float(l.Number("duration", 0)));
    auto color = l.Pair("color", 4, 255);
    for (size_t i = 0; i < 4; ++i) {
        r.I32(4 + 4 * i, int32_t(color.first[i]));
        r.I32(20 + 4 * i, int32_t(color.second[i]));
    }
    // Each offset is that of the start vector and the end vector follows 12 bytes later: scale
    // takes 36 to 59, and rotation begins at 60.
    const std::pair<const char*, size_t> vectors[] = {{"scale", 36}, {"rotation", 60}, {"position", 84}};
    for (const auto& [name, off] : vectors) {
        // A missing scale becomes 1 in each direction, a missing rotation or position 0.
        auto v = l.Pair(name, 3, std::strcmp(name, "scale") == 0 ? 1.0 : 0.0);
        for (size_t i = 0; i < 3; ++i) {
            r.F32(off + 4 * i, float(v.first[i]));
            r.F32(off + 12 + 4 * i, float(v.second[i]));
        }
    }
    const auto extra = l.Numbers("extra", 2, {0, 0});
    r.F32(108, float(extra[0]));
    r.F32(112, float(extra[1]));
    return k;
}

// The record has 428 bytes, though the last field set here ends at 236 + 64 = 300. The rest stays
// zero, and so do the gaps at 76 to 87 and 104 to 107.
Record MakeProg(Line& l) {
    Record r(428);
    const std::string name = l.Str("name");
    if (name.empty()) throw Failure("prog needs name=");
    Text(r, 0, 64, name);
    r.I32(64, int32_t(l.Number("kind", 0)));
    r.I32(68, int32_t(l.Number("columns", 1)));
    r.I32(72, int32_t(l.Number("rows", 1)));
    r.F32(88, float(l.Number("start", 0)));
    r.F32(92, float(l.Number("end", 0)));
    r.F32(96, float(l.Number("frametime", 0)));
    r.I32(100, int32_t(l.Number("segment", 0)));
    Text(r, 108, 64, l.Str("bone1"));
    Text(r, 172, 64, l.Str("bone2"));
    Text(r, 236, 64, l.Str("texture"));
    return r;
}

// Puts one effect together: the header with the version text and the counts, then the definitions
// grouped by kind. The effect itself is not changed, since the header is copied first.
Record EffectBytes(const Effect& e) {
    static const char* const kVersionTexts[] = {"Release Version", "Release Version:Ver0.1", "Release Version:Ver0.2"};
    Record out = e.header;
    Text(out, 0, 64, kVersionTexts[e.version]);
    for (int kind = 0; kind < 5; ++kind) {
        uint32_t count = 0;
        for (const auto& d : e.defs) count += d.kind == kind;
        // One count for each kind, in kind order from 204. The loop below must write just as many
        // definitions in the same order, since nothing else in the file marks their kind.
        out.U32(204 + 4 * size_t(kind), count);
    }
    // Kind comes before source order: sound, polygon, sound gives the counts 1, 0, 0, 2, 0, and
    // the polygon is written first. Within a kind the source order stays.
    for (int kind = 0; kind < 5; ++kind) {
        for (const auto& d : e.defs) {
            if (d.kind != kind) continue;
            Record head(80);
            Text(head, 0, 64, d.head);
            uint32_t keyCounts[3] = {};
            // The index is in range because MakeKey has refused any list outside 0 to 2.
            for (const Key& k : d.keys) ++keyCounts[k.list];
            for (size_t list = 0; list < 3; ++list) head.U32(64 + 4 * list, keyCounts[list]);
            // The length of the shape block in bytes, 0 for definitions that have none; the block
            // itself follows the keys.
            head.U32(76, uint32_t(d.extra.b.size()));
            out.Append(head);
            out.Append(d.record);
            // The keys are sorted by list to match the three counts in the head, while keys of the
            // same list keep their source order.
            for (int list = 0; list < 3; ++list)
                for (const Key& k : d.keys)
                    if (k.list == list) out.Append(k.bytes);
            out.Append(d.extra);
            if (d.kind == 1) {
                // Written for each particle, even with no emitters and affectors, when both counts
                // are 0.
                Record counts(8);
                counts.U32(0, uint32_t(d.emitters.size()));
                counts.U32(4, uint32_t(d.affectors.size()));
                out.Append(counts);
                for (const Record& r : d.emitters) out.Append(r);
                for (const Record& r : d.affectors) out.Append(r);
            }
        }
    }
    return out;
}

// A failing fclose counts as a failed write, since buffered bytes may reach the disk only then.
bool WriteFile(const std::string& path, const Record& r) {
    FILE* f = std::fopen(plat::ResolvePath(path).c_str(), "wb");
    if (!f) return false;
    const bool ok = r.b.empty() || std::fwrite(r.b.data(), 1, r.b.size(), f) == r.b.size();
    return std::fclose(f) == 0 && ok;
}

}  // namespace

// Parses the whole source into memory before it writes a file, so a bad line leaves the existing
// game files untouched. Wrong arguments return 2, a read, source or write error returns 1.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: kavel-makeeffect SRC_DIR GAME_DIR\n");
        return 2;
    }
    const std::string source = std::string(argv[1]) + "/effect/effects.txt";
    std::vector<uint8_t> text;
    if (!plat::ReadWholeFile(source, text)) {
        std::fprintf(stderr, "kavel-makeeffect: cannot read %s\n", source.c_str());
        return 1;
    }
    // The last effect, and within it the last definition, is the one that the following lines add
    // to.
    std::vector<Effect> effects;
    std::vector<Record> progs;
    Record gameEffects;
    std::map<std::string, std::vector<Record>> findMaps;
    std::vector<PathFile> paths;
    std::istringstream in(std::string(text.begin(), text.end()));
    std::string raw;
    int lineNo = 0;
    try {
        while (std::getline(in, raw)) {
            ++lineNo;
            // The comment is cut off before the quotes are looked at, so a '#' inside a quoted
            // value also ends the line.
            if (const size_t hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
            if (!raw.empty() && raw.back() == '\r') raw.pop_back();
            Fields f;
            if (!Tokenize(raw, f)) throw Failure("unreadable line");
            if (f.word.empty()) continue;
            Line l(f);
            if (f.word == "effect") {
                Effect e;
                // MakeDefinition reads this version for each definition that follows, to choose
                // its record size, so it has to be checked before the effect is stored.
                e.version = int(l.Number("version", 0));
                if (e.version < 0 || e.version > 2) throw Failure("version is 0, 1 or 2");
                const std::string name = l.Str("name");
                if (name.empty()) throw Failure("effect needs name=");
                // The first 64 bytes stay empty until EffectBytes puts the version text there.
                Text(e.header, 64, 64, name);
                e.header.I32(128, int32_t(l.Number("play", 4)));
                // The field ends at 137 + 67 = 204, where the five counts begin.
                Text(e.header, 137, 67, l.Str("text"));
                effects.push_back(std::move(e));
            } else if (f.word == "prog") {
                progs.push_back(MakeProg(l));
            } else if (f.word == "gameeffect") {
                // id, owner key, owner text[50], type[50], subtype[50], effect[50], check byte,
                // 3 spare bytes, range text[52], disabled word.
                Record r(268);
                r.U32(0, uint32_t(l.Number("id", 0)));
                r.I32(4, int32_t(l.Number("owner", 0)));
                // The && chain stops at the first text that does not fit and leaves later keys
                // unread. The check below throws before Done could report those keys as unknown.
                bool fits = r.Text(8, 50, l.Str("ownertext")) && r.Text(58, 50, l.Str("type")) &&
                            r.Text(108, 50, l.Str("subtype")) && r.Text(158, 50, l.Str("effect"));
                r.U8(208, uint8_t(l.Number("check", 0)));
                fits = fits && r.Text(212, 52, l.Str("range"));
                r.U32(264, uint32_t(l.Number("disabled", 0)));
                if (!fits) throw Failure("a gameeffect text does not fit its field");
                gameEffects.Append(r);
            } else if (f.word == "findmap") {
                const std::string file = l.Str("file");
                if (file != "sword" && file != "flying") throw Failure("findmap file= is sword or flying");
                // Four bytes of id and 60 of name, zero byte included.
                Record r(64);
                r.I32(0, int32_t(l.Number("id", 0)));
                if (!r.Text(4, 60, l.Str("name"))) throw Failure("a findmap name takes at most 59 characters");
                findMaps[file].push_back(r);
            } else if (f.word == "emitter" || f.word == "affector") {
                // These lines belong to the latest definition, which must be a particle. Key lines
                // in between do no harm, but any new definition or effect ends the particle.
                if (effects.empty() || effects.back().defs.empty() || effects.back().defs.back().kind != 1)
                    throw Failure(f.word + " outside a particle definition");
                Definition& d = effects.back().defs.back();
                if (f.word == "emitter") d.emitters.push_back(MakeEmitter(l));
                else d.affectors.push_back(MakeAffector(l));
            } else if (f.word == "path") {
                paths.push_back(MakePath(l));
            } else if (f.word == "key") {
                // A key goes to the latest definition of the latest effect, of whatever kind that
                // is.
                if (effects.empty() || effects.back().defs.empty()) throw Failure("key before a definition");
                effects.back().defs.back().keys.push_back(MakeKey(l));
            } else if (f.word == "polygon" || f.word == "particle" || f.word == "inert" || f.word == "sound" ||
                       f.word == "simple") {
                if (effects.empty()) throw Failure(f.word + " before an effect");
                effects.back().defs.push_back(MakeDefinition(f.word, l, effects.back().version));
            } else {
                throw Failure("unknown line " + f.word);
            }
            // Runs after every handler, so a misspelled key stops the run instead of silently
            // giving the default.
            l.Done();
        }
    } catch (const Failure& failure) {
        std::fprintf(stderr, "kavel-makeeffect: %s:%d: %s\n", source.c_str(), lineNo, failure.message.c_str());
        return 1;
    }

    // The file starts with a 64-byte text and the effect count; the effects follow without a
    // length of their own, so their sizes have to follow from their counts.
    Record ebf(68);
    Text(ebf, 0, 64, "Kavel effect file");
    ebf.U32(64, uint32_t(effects.size()));
    for (const Effect& e : effects) ebf.Append(EffectBytes(e));
    // A count and then 428 bytes for each definition: two of them make 860 bytes.
    Record pef(4);
    pef.U32(0, uint32_t(progs.size()));
    for (const Record& r : progs) pef.Append(r);

    const std::string out = std::string(argv[2]) + "/data";
    plat::MakeDirectories(plat::ResolvePath(out));
    // This file has no count, only rows of 268 bytes. Without any gameeffect line it is not
    // written, and a file already there stays.
    if (!gameEffects.b.empty() && !WriteFile(out + "/GameEffect.bin", gameEffects)) {
        std::fprintf(stderr, "kavel-makeeffect: cannot write %s/GameEffect.bin\n", out.c_str());
        return 1;
    }
    // Holds only the maps that some line has named; the other one is not written. Three rows make
    // 4 + 3 * 64 = 196 bytes.
    for (const auto& [file, records] : findMaps) {
        Record map(4);
        map.U32(0, uint32_t(records.size()));
        for (const Record& r : records) map.Append(r);
        const std::string name = file == "sword" ? "KavelSwordEffectFindMap.eef" : "KavelFlyingEffectFindMap.eef";
        if (!WriteFile(out + "/" + name, map)) {
            std::fprintf(stderr, "kavel-makeeffect: cannot write %s/%s\n", out.c_str(), name.c_str());
            return 1;
        }
    }
    // These two files are written even when the source defines nothing for them; their count is
    // then 0.
    for (const auto& [name, bytes] : {std::pair<const char*, const Record*>{"KavelEffectFile.ebf", &ebf},
                                      {"KavelProgEffectFile.pef", &pef}}) {
        if (!WriteFile(out + "/" + name, *bytes)) {
            std::fprintf(stderr, "kavel-makeeffect: cannot write %s/%s\n", out.c_str(), name);
            return 1;
        }
    }
    const std::string bitmaps = std::string(argv[2]) + "/bitmaps/effect";
    if (!paths.empty()) plat::MakeDirectories(plat::ResolvePath(bitmaps));
    // The paths are written last and in source order, so if two lines use the same name the later
    // one remains.
    for (const PathFile& p : paths) {
        if (!WriteFile(bitmaps + "/" + p.name, p.bytes)) {
            std::fprintf(stderr, "kavel-makeeffect: cannot write %s/%s\n", bitmaps.c_str(), p.name.c_str());
            return 1;
        }
    }
    std::printf("kavel-makeeffect: %zu effects, %zu programmatic effects\n", effects.size(), progs.size());
    return 0;
}
