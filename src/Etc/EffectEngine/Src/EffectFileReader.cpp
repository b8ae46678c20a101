/*
 * Turns the bytes of an effect file into templates filed by name, and those of a second file kind
 * into a map of programmatic effect records. A file is read into memory whole, then walked front
 * to back by one cursor: file header, then per effect a header, its definitions by kind, and per
 * definition a head, a fixed record, keys, extra data and, for particles, a trailer. Nothing marks
 * where a part begins, so the read order and the record sizes must match the file exactly. Reads
 * past the end yield zeros, and the counted loops stop there.
 */
#include "Etc/EffectEngine/Src/EffectFileReader.h"

#include "EngineLib/Src/render/EngineCallbacks.h"
#include "Etc/EffectEngine/Src/ParticleSystem.h"

#include <algorithm>
#include <cstring>
#include <string>

// ---- registry

bool EffectTemplateManager::Register(const std::string& name, CEffectTemplate* effectTemplate) {
    // A non-null template belongs to the registry from here on, whether or not it gets filed, so
    // the caller must not use or delete it after a false result.
    if (!effectTemplate) return false;
    std::unique_ptr<CEffectTemplate> owned(effectTemplate);
    owned->name = name;
    // try_emplace leaves `owned` untouched when the name is taken; it then frees the template here.
    const bool filed = m_templates.try_emplace(name, std::move(owned)).second;
    // The size already includes a newly filed entry, so the first template gets number 2 and the
    // second 3. The raw pointer is still valid for a refused duplicate, because `owned` frees it
    // only on return.
    effectTemplate->templateNumber = int(m_templates.size()) + 1;
    return filed;
}

CEffectTemplate* EffectTemplateManager::FindTemplate(const std::string& name) const {
    auto it = m_templates.find(name);
    return it == m_templates.end() ? nullptr : it->second.get();
}

// Names are appended; what the vector already holds stays.
void EffectTemplateManager::GetTemplateNames(std::vector<std::string>& out) const {
    for (const auto& entry : m_templates) out.push_back(entry.first);
}

// ---- bytes

size_t EffectFileBytes::Read(uint8_t* out, size_t n) {
    // Zeroing the whole target first gives a short read a defined result: with 8 bytes asked for
    // and 3 left, the last 5 are zero. Callers here rely on this and ignore the returned count.
    std::memset(out, 0, n);
    const size_t k = std::min(n, Left());
    // An empty input may come with a null data pointer, so memcpy is not called for zero bytes.
    if (k) std::memcpy(out, m_data + m_pos, k);
    m_pos += k;
    return k;
}

// The comparison is made in 64 bits before narrowing, so a huge count is not cut down to a small
// one where size_t has 32 bits. A skip beyond the end stops at the end.
void EffectFileBytes::Skip(uint64_t n) { m_pos += size_t(std::min<uint64_t>(n, Left())); }

// Reads from the file's current position, not from its start. After a read error the result is
// false, but the bytes gathered before it stay in `out`.
bool ReadRestOfFile(FILE* file, std::vector<uint8_t>& out) {
    out.clear();
    if (!file) return false;
    uint8_t chunk[65536];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0) out.insert(out.end(), chunk, chunk + n);
    return !std::ferror(file);
}

namespace {

// Builds the value from single bytes, least significant first, so neither the alignment of the
// record nor the byte order of the machine matters: 78 56 34 12 gives 0x12345678. The caller must
// make sure that four bytes exist at the offset.
uint32_t U32(const uint8_t* p, size_t off) {
    return uint32_t(p[off]) | uint32_t(p[off + 1]) << 8 | uint32_t(p[off + 2]) << 16 | uint32_t(p[off + 3]) << 24;
}
uint16_t U16(const uint8_t* p, size_t off) { return uint16_t(p[off] | p[off + 1] << 8); }
int32_t I32(const uint8_t* p, size_t off) { return int32_t(U32(p, off)); }
float F32(const uint8_t* p, size_t off) {
    const uint32_t bits = U32(p, off);
    float f;
    // Copying the bits gives the float without breaking the aliasing rules, as a pointer cast
    // would.
    std::memcpy(&f, &bits, 4);
    return f;
}
gfx::Vector3 V3(const uint8_t* p, size_t off) { return {F32(p, off), F32(p, off + 4), F32(p, off + 8)}; }
// A zero-padded text field, up to its first zero byte and never past its width.
std::string Text(const uint8_t* p, size_t off, size_t width) {
    // A field filled to its full width has no zero byte, so the length is bounded here: 64 used
    // characters of 64 give a string of 64.
    const char* s = reinterpret_cast<const char*>(p + off);
    return std::string(s, strnlen(s, width));
}
EffectColor Color(const uint8_t* p, size_t off) {
    EffectColor c;
    c.Set(I32(p, off), I32(p, off + 4), I32(p, off + 8), I32(p, off + 12));
    return c;
}

// Fields lie without gaps: the duration, two colours of 16 bytes, six vectors of 12 and two
// floats, which ends the key at byte 116. The deltas are not in the file; they are computed later
// from these start and end values.
void ReadKey(const uint8_t* k, KeyFrame& key) {
    key.duration = F32(k, 0);
    key.startColor = Color(k, 4);
    key.endColor = Color(k, 20);
    key.startScale = V3(k, 36);
    key.endScale = V3(k, 48);
    key.startRotation = V3(k, 60);
    key.endRotation = V3(k, 72);
    key.startPosition = V3(k, 84);
    key.endPosition = V3(k, 96);
    key.extraValue1 = F32(k, 108);
    key.extraValue2 = F32(k, 112);
}

// Handles the first 328 bytes, which are laid out alike in the record of every kind; the kind's
// own fields start at 328. The two appliers therefore touch separate bytes.
void ApplyCommon(const uint8_t* r, CEffectElementDef& def) {
    def.value16a = U16(r, 4);
    def.value16b = U16(r, 6);
    def.name = Text(r, 8, 64);
    def.vector = V3(r, 72);
    def.int1 = I32(r, 84);
    def.int2 = I32(r, 88);
    def.startDelay = F32(r, 92);
    // The seven flag bytes are stored in the order of the definition's Flag values, so reordering
    // that enum would change what each byte switches. The bone name follows directly at the odd
    // offset 107.
    std::memcpy(def.flags, r + 100, 7);
    def.firstBone = Text(r, 107, 64);
    def.secondBone = Text(r, 171, 64);
    def.basePosition = V3(r, 236);
    def.baseRotation = V3(r, 248);
    def.thirdText = Text(r, 260, 64);
    def.value = I32(r, 324);
}

void ApplyPolygon(const uint8_t* r, CPolygonElementDef& def, int version) {
    def.polygonInt1 = I32(r, 328);
    def.polygonInt2 = I32(r, 332);
    def.SetFirstText(Text(r, 336, 64));
    // The five texts stand in a row, 64 bytes each: texts[1], the texture file name, is at 400 and
    // texts[4], the model name, at 592. The settings follow at 656.
    for (int k = 1; k < 5; ++k) def.texts[k] = Text(r, 336 + 64 * size_t(k), 64);
    for (int k = 0; k < 3; ++k) def.SetSetting(k, I32(r, 656 + 4 * size_t(k)));
    def.polygonByte = r[668];
    def.polygonVector = V3(r, 672);
    def.polygonInt3 = I32(r, 684);
    def.blendKind = I32(r, 688);
    def.frameColumns = I32(r, 692);
    def.frameRows = I32(r, 696);
    def.firstFrame = I32(r, 700);
    def.lastFrame = I32(r, 704);
    def.frameTime = F32(r, 708);
    // Only the longer record has these last 68 bytes. A version 0 record is 712 bytes, so reading
    // at 712 would run past the buffer.
    if (version >= 1) {
        def.extensionText = Text(r, 712, 64);
        def.boneOrientation = I32(r, 776);
    } else {
        // Set explicitly because a new definition starts with 2, and older records must end up
        // with 0.
        def.boneOrientation = 0;
    }
}

void ApplyParticle(const uint8_t* r, CParticleElementDef& def, int version) {
    def.particleVector1 = V3(r, 328);
    def.particleInt = I32(r, 340);
    def.particleVector2 = V3(r, 344);
    CParticleSystemTemplate& d = def.description;
    // Replaces the name the definition's constructor gave the description; the trailer check later
    // quotes this one in its report.
    d.name = Text(r, 356, 64);
    d.SetWidth(F32(r, 420));
    d.SetSecondWidth(F32(r, 424));
    d.SetHeight(F32(r, 428));
    d.SetSecondHeight(F32(r, 432));
    d.SetTextureA(Text(r, 436, 64));
    d.SetTextureB(Text(r, 500, 64));
    d.SetFlagB(r[564]);
    d.SetFlagC(r[565]);
    d.SetIntegerValue(I32(r, 568));
    d.SetVectorValue(V3(r, 572));
    d.SetQuota(I32(r, 584));
    d.SetFloatValue1(F32(r, 588));
    d.SetFloatValue2(F32(r, 592));
    // The same 68-byte extension as for polygons, here behind a 596-byte record.
    if (version >= 1) {
        def.extensionText = Text(r, 596, 64);
        def.boneOrientation = I32(r, 660);
    } else {
        def.boneOrientation = 0;
    }
}

void ApplyInert(const uint8_t* r, CInertElementDef& def) {
    def.inertText = Text(r, 328, 64);
    for (int k = 0; k < 3; ++k) def.inertFloats[k] = F32(r, 392 + 4 * size_t(k));
}

void ApplySound(const uint8_t* r, CSoundElementDef& def) {
    def.SetSoundName(Text(r, 328, 64));
    def.soundValue = F32(r, 392);
    def.soundFlag = r[396];
}

void ApplySimpleParticle(const uint8_t* r, CSimpleParticleElementDef& def, int version) {
    SimpleParticleParams& p = def.params;
    p.emissionRate = F32(r, 328);
    p.colorMidTime = F32(r, 336);
    p.sizeMidTime = F32(r, 340);
    p.startColor = Color(r, 344);
    p.midColor = Color(r, 360);
    p.endColor = Color(r, 376);
    // Two floats side by side fill one two-element array; for example the lifetime pair comes from
    // bytes 416 and 420.
    auto pair = [&](float* out, size_t off) {
        out[0] = F32(r, off);
        out[1] = F32(r, off + 4);
    };
    pair(p.startSize, 392);
    pair(p.midSize, 400);
    pair(p.endSize, 408);
    pair(p.lifetime, 416);
    pair(p.speed, 424);
    p.movementStart = F32(r, 432);
    p.textureName = Text(r, 436, 64);
    p.frameColumns = I32(r, 500);
    p.frameRows = I32(r, 504);
    p.frameTime = F32(r, 508);
    p.emitterKind = I32(r, 512);
    p.renderMode = I32(r, 516);
    p.blendType = I32(r, 520);
    p.direction = V3(r, 524);
    p.sourcePoint = V3(r, 536);
    pair(p.further, 548);
    p.areaHalfExtents = V3(r, 556);
    // Kept as raw 32-bit words, with no conversion to a number type that might not fit them.
    p.unread1[0] = U32(r, 568);
    p.unread1[1] = U32(r, 572);
    p.ringFlag = I32(r, 576);
    p.sourceBoxHalfExtents = V3(r, 580);
    for (int k = 0; k < 4; ++k) p.unread2[k] = U32(r, 592 + 4 * size_t(k));
    p.ringRadius = F32(r, 608);
    p.ringAxis = V3(r, 612);
    p.directionMode = I32(r, 624);
    p.ringSegments = I32(r, 628);
    p.ringOneShot = I32(r, 632);
    p.spreadWeight = F32(r, 636);
    p.directionWeight = F32(r, 640);
    p.startRadius = F32(r, 644);
    p.streamOneShot = I32(r, 648);
    // This kind gained its extension one version later than polygons and particles: a version 1
    // record still ends at 652 and takes the branch below.
    if (version >= 2) {
        def.extensionText = Text(r, 652, 64);
        def.boneOrientation = I32(r, 716);
    } else {
        def.boneOrientation = 0;
    }
}

}  // namespace

// ---- reader

uint32_t CEffectFileReader::RecordSize(Kind kind, int version) {
    switch (kind) {
    case kPolygon: return version >= 1 ? 780 : 712;
    case kParticle: return version >= 1 ? 664 : 596;
    case kInert: return 404;
    case kSound: return 400;
    case kSimpleParticle: return version >= 2 ? 720 : 652;
    }
    return 0;
}

int CEffectFileReader::VersionOfText(const uint8_t* text) {
    // Whole texts, terminator included.
    if (std::memcmp(text, "Release Version", 16) == 0) return 0;
    // The 23 bytes are 22 characters and the terminator, so a longer text such as "Release
    // Version:Ver0.12" does not match. Unknown texts fall through to version 0 and so to the short
    // records.
    if (std::memcmp(text, "Release Version:Ver0.1", 23) == 0) return 1;
    if (std::memcmp(text, "Release Version:Ver0.2", 23) == 0) return 2;
    return 0;
}

int CEffectFileReader::LoadEffectFile(FILE* file, EffectTemplateManager* registry) {
    if (!file || !registry) return 0;
    std::vector<uint8_t> bytes;
    // The result is not checked: whatever was read before an error is still parsed, and an empty
    // file yields no effects.
    ReadRestOfFile(file, bytes);
    return LoadEffectData(bytes.data(), bytes.size(), registry);
}

int CEffectFileReader::LoadEffectData(const uint8_t* data, size_t size, EffectTemplateManager* registry) {
    if (!registry) return 0;
    // Cleared once per load, so a damaged file gives one report at most, however many of its
    // particle definitions are cut short.
    m_trailerReported = false;
    EffectFileBytes in(data, size);
    uint8_t header[kFileHeaderSize];
    in.Read(header, sizeof header);
    const uint32_t count = U32(header, 64);
    int filed = 0;
    // The end test matters as much as the count: a damaged header may claim billions of effects,
    // and without it each would be made from zeros. An effect that is cut off midway is still
    // offered to the registry.
    for (uint32_t i = 0; i < count && !in.AtEnd(); ++i) {
        auto* effect = new CEffectTemplate();
        ReadEffect(in, *effect);
        const std::string name = effect->name;
        // The count covers filed effects only. When a name occurs twice the first effect wins, and
        // the registry deletes the second during this call.
        if (registry->Register(name, effect)) ++filed;
    }
    return filed;
}

void CEffectFileReader::ReadEffect(EffectFileBytes& in, CEffectTemplate& t) {
    m_version = 0;
    uint8_t h[kEffectHeaderSize];
    in.Read(h, sizeof h);
    t.name = Text(h, 64, 64);
    t.playKind = I32(h, 128);
    t.headerValue = I32(h, 132);
    t.headerByte = h[136];
    t.text = Text(h, 137, 67);
    // The version belongs to the single effect, so one file may mix versions. It must be set
    // before the first definition is read, because it selects the record sizes and the extension
    // fields.
    m_version = VersionOfText(h);
    // One count per kind, and the definitions follow in the same order: polygon, particle, inert,
    // sound, simple particle. Counts of 2, 0, 0, 1, 0 mean two polygon definitions followed
    // directly by one sound.
    const uint32_t counts[5] = {U32(h, 204), U32(h, 208), U32(h, 212), U32(h, 216), U32(h, 220)};
    for (uint32_t i = 0; i < counts[0] && !in.AtEnd(); ++i) {
        auto* def = new CPolygonElementDef();
        ReadDefinition(in, *def, kPolygon);
        t.AddPolygonDef(def);
    }
    for (uint32_t i = 0; i < counts[1] && !in.AtEnd(); ++i) {
        auto* def = new CParticleElementDef();
        ReadDefinition(in, *def, kParticle);
        t.AddParticleDef(def);
    }
    for (uint32_t i = 0; i < counts[2] && !in.AtEnd(); ++i) {
        auto* def = new CInertElementDef();
        ReadDefinition(in, *def, kInert);
        t.AddInertDef(def);
    }
    for (uint32_t i = 0; i < counts[3] && !in.AtEnd(); ++i) {
        auto* def = new CSoundElementDef();
        ReadDefinition(in, *def, kSound);
        t.AddSoundDef(def);
    }
    for (uint32_t i = 0; i < counts[4] && !in.AtEnd(); ++i) {
        auto* def = new CSimpleParticleElementDef();
        ReadDefinition(in, *def, kSimpleParticle);
        t.AddSimpleParticleDef(def);
    }
    // Comes last, when all definitions and their keys are in place, since the durations and deltas
    // are worked out from the complete key lists.
    t.Prepare();
}

void CEffectFileReader::ReadDefinition(EffectFileBytes& in, CEffectElementDef& def, Kind kind) {
    uint8_t head[kDefinitionHeadSize];
    in.Read(head, sizeof head);
    const std::string headName = Text(head, 0, 64);
    // Key counts for the start, loop and end lists, followed by the size of the extra data. They
    // stand ahead of the record although the data they describe comes after it.
    const uint32_t keyCounts[3] = {U32(head, 64), U32(head, 68), U32(head, 72)};
    const uint32_t extraSize = U32(head, 76);
    if (kind == kPolygon || kind == kParticle || kind == kInert) def.SetKindName(headName);
    if (kind == kSound) static_cast<CSoundElementDef&>(def).SetSoundName(headName);

    // Zero-filled and sized for the kind and version, so a record cut off by the end of the file
    // leaves its remaining fields zero or empty.
    std::vector<uint8_t> record(RecordSize(kind, m_version));
    in.Read(record.data(), record.size());
    const uint8_t* r = record.data();
    // The casts are unchecked: `kind` must name the class the caller created, as each of the loops
    // in ReadEffect does.
    switch (kind) {
    case kPolygon: ApplyPolygon(r, static_cast<CPolygonElementDef&>(def), m_version); break;
    case kParticle: ApplyParticle(r, static_cast<CParticleElementDef&>(def), m_version); break;
    case kInert: ApplyInert(r, static_cast<CInertElementDef&>(def)); break;
    case kSound: ApplySound(r, static_cast<CSoundElementDef&>(def)); break;
    case kSimpleParticle: ApplySimpleParticle(r, static_cast<CSimpleParticleElementDef&>(def), m_version); break;
    }
    ApplyCommon(r, def);

    uint8_t keyRecord[kKeyRecordSize];
    // Keys are stored list after list. With counts 2, 3 and 1 the first two records become start
    // keys, the next three loop keys and the last an end key.
    for (int list = 0; list < 3; ++list) {
        for (uint32_t k = 0; k < keyCounts[list] && !in.AtEnd(); ++k) {
            in.Read(keyRecord, sizeof keyRecord);
            ReadKey(keyRecord, *def.AddKey(list));
        }
    }
    if (extraSize != 0 && !in.AtEnd()) {
        // Limiting the size to what is left keeps a damaged size field from causing a huge
        // allocation; the stored size is then the true length of the block.
        const uint32_t size = uint32_t(std::min<size_t>(extraSize, in.Left()));
        std::unique_ptr<uint8_t[]> block(new uint8_t[size]);
        in.Read(block.get(), size);
        def.SetExtraData(std::move(block), size);
    }
    // The trailer sits behind the keys and the extra data, and particle definitions have it even
    // when both counts are zero. Leaving out its 8 count bytes would misplace everything that
    // follows.
    if (kind == kParticle) ReadParticleTrailer(in, static_cast<CParticleElementDef&>(def).description);
}

void CEffectFileReader::ReadParticleTrailer(EffectFileBytes& in, CParticleSystemTemplate& description) {
    uint8_t counts[8];
    in.Read(counts, sizeof counts);
    const uint32_t emitters = U32(counts, 0), affectors = U32(counts, 4);
    // The products are formed in 64 bits, because a large damaged count times the record size
    // would wrap in 32 bits and could seem to fit. The check only reports; the loops below still
    // take the records that are there.
    if (uint64_t(emitters) * kEmitterRecordSize + uint64_t(affectors) * kAffectorRecordSize > in.Left() &&
        !m_trailerReported) {
        m_trailerReported = true;
        const std::string body = "particle definition \"" + description.name + "\" claims " + std::to_string(emitters) +
                                 " emitters and " + std::to_string(affectors) + " affectors past the end of the file";
        nuvor::ReportToGame(0, "Effect file damaged", body.c_str());
    }
    // Each record is read into a zero-filled buffer, so a cut record never takes bytes of the one before.
    std::vector<uint8_t> record(kEmitterRecordSize);
    for (uint32_t i = 0; i < emitters && !in.AtEnd(); ++i) {
        std::fill(record.begin(), record.end(), 0);
        in.Read(record.data(), kEmitterRecordSize);
        ApplyEmitterRecord(record.data(), description);
    }
    // Affectors share the buffer made for emitters, so kAffectorRecordSize must not exceed
    // kEmitterRecordSize.
    for (uint32_t i = 0; i < affectors && !in.AtEnd(); ++i) {
        std::fill(record.begin(), record.end(), 0);
        in.Read(record.data(), kAffectorRecordSize);
        ApplyAffectorRecord(record.data(), description);
    }
}

void CEffectFileReader::ApplyEmitterRecord(const uint8_t* r, CParticleSystemTemplate& description) {
    // The type name at byte 16 decides which emitter class is made, so this has to come before any
    // other field can be stored.
    CParticleEmitter* e = description.AddEmitter(Text(r, 16, 64));
    if (!e) return;  // a kind the registry does not know: the record is passed over
    e->offset = V3(r, 0);
    e->SetEmissionRate(F32(r, 12));
    e->fixedDirection = V3(r, 80);
    e->SetAngle(F32(r, 92));
    e->SetMinSpeed(F32(r, 96));
    e->SetMaxSpeed(F32(r, 100));
    e->SetMinLifeTime(F32(r, 104));
    e->SetMaxLifeTime(F32(r, 108));
    e->SetFlagA(r[112]);
    e->SetFlagB(r[113]);
    e->SetColourRangeStart({I32(r, 116), I32(r, 120), I32(r, 124), I32(r, 128)});
    e->SetColourRangeEnd({I32(r, 132), I32(r, 136), I32(r, 140), I32(r, 144)});
    e->textureName = Text(r, 660, 256);
    e->reserved[0] = U32(r, 916);
    e->dyingFraction = F32(r, 920);
    e->reserved[1] = r[924];
    e->reserved[2] = U32(r, 928);
    // An emitter record has the same size for every type, and each type has its own byte range:
    // Box 932 to 943, Concentration 944 to 1011, Fortop 1012 to 1023, and so on. Only the range of
    // the actual type is read. The casts rely on each type name belonging to exactly the class
    // named here; a type without a branch keeps just the shared fields.
    const std::string& type = e->GetTypeName();
    if (type == "Box") {
        auto* box = static_cast<CBoxEmitter*>(e);
        box->SetWidth(F32(r, 932));
        box->SetHeight(F32(r, 936));
        box->SetDepth(F32(r, 940));
    } else if (type == "Concentration") {
        auto* c = static_cast<CConcentrationEmitter*>(e);
        c->radius = F32(r, 944);
        c->mode = Text(r, 948, 64);
    } else if (type == "Fortop") {
        auto* f = static_cast<CFortopEmitter*>(e);
        f->radius = F32(r, 1012);
        f->further[0] = F32(r, 1016);
        f->further[1] = F32(r, 1020);
    } else if (type == "Rotation") {
        static_cast<CRotationEmitter*>(e)->radius = F32(r, 1024);
    } else if (type == "Soul") {
        auto* s = static_cast<CSoulEmitter*>(e);
        for (size_t k = 0; k < 3; ++k) s->values[k] = F32(r, 1028 + 4 * k);
    } else if (type == "Sphere") {
        static_cast<CSphereEmitter*>(e)->radius = F32(r, 1040);
    } else if (type == "BoneTraceLineEmitter") {
        auto* b = static_cast<BoneTraceLineEmitter*>(e);
        // These two lie behind the shared fields, at the end of the record, unlike the other
        // types' values, which stand before byte 1044.
        b->startFraction = F32(r, 1296);
        b->endFraction = F32(r, 1300);
    }
    // From here the fields are shared again and are set for every emitter type.
    e->attachBone = Text(r, 1044, 64);
    e->targetBone = Text(r, 1108, 64);
    e->burstLimit = I32(r, 1172);
    e->burstSize = I32(r, 1176);
    e->secondRate = F32(r, 1180);
    e->endAtLife = r[1184];
    e->reserved[3] = U32(r, 1188);
    e->variantCount = I32(r, 1192);
    e->normalBlend = I32(r, 1196);
    e->reserved[4] = U32(r, 1200);
    e->dyingBlend = I32(r, 1204);
    e->pathFileName = Text(r, 1208, 64);
    e->pathTimeOffset = F32(r, 1272);
    e->frameColumns = I32(r, 1276);
    e->frameRows = I32(r, 1280);
    e->firstFrame = I32(r, 1284);
    e->lastFrame = I32(r, 1288);
    e->frameTime = F32(r, 1292);
}

void CEffectFileReader::ApplyAffectorRecord(const uint8_t* r, CParticleSystemTemplate& description) {
    CParticleAffector* a = description.AddAffector(Text(r, 0, 64));
    // An unknown affector kind is passed over; the cursor has already moved beyond its record, so
    // the next one is read correctly.
    if (!a) return;
    a->value = I32(r, 64);
    // As with emitters, each type has its own bytes in a common layout: ColourFader 68 to 83,
    // LinearForce 84 to 99, RandForce 100 to 115, Circle 116 to 127. Other types get only the
    // value at 64.
    const std::string& type = a->typeName;
    if (type == "ColourFader") {
        auto* f = static_cast<ColourFaderAffector*>(a);
        for (size_t k = 0; k < 4; ++k) f->rates[k] = I32(r, 68 + 4 * k);
    } else if (type == "LinearForce") {
        auto* f = static_cast<LinearForceAffector*>(a);
        f->force = V3(r, 84);
        f->application = I32(r, 96);
    } else if (type == "RandForce") {
        auto* f = static_cast<RandForceAffector*>(a);
        f->wind = V3(r, 100);
        f->application = I32(r, 112);
    } else if (type == "Circle") {
        auto* c = static_cast<CCircleAffector*>(a);
        c->radialPull = F32(r, 116);
        c->riseRate = F32(r, 120);
        c->circlingSpeed = F32(r, 124);
    }
}

int CEffectFileReader::LoadProgramaticEffects(FILE* file, ProgramaticEffectMap& map) {
    if (!file) return 0;
    std::vector<uint8_t> bytes;
    ReadRestOfFile(file, bytes);
    return LoadProgramaticData(bytes.data(), bytes.size(), map);
}

int CEffectFileReader::LoadProgramaticData(const uint8_t* data, size_t size, ProgramaticEffectMap& map) {
    EffectFileBytes in(data, size);
    // This file kind has no text header: it starts with the 4-byte record count.
    uint8_t countBytes[4];
    in.Read(countBytes, 4);
    const uint32_t count = U32(countBytes, 0);
    int filed = 0;
    uint8_t r[kProgramaticRecordSize];
    for (uint32_t i = 0; i < count && !in.AtEnd(); ++i) {
        in.Read(r, sizeof r);
        auto def = std::make_unique<ProgramaticEffectDef>();
        def->name = Text(r, 0, 64);
        def->effectKind = I32(r, 64);
        // Ten raw words run from 68 to 107 and five 64-byte texts from 108, so a record's fields
        // end at byte 428.
        for (int k = 0; k < 10; ++k) def->values[k] = U32(r, 68 + 4 * size_t(k));
        for (int k = 0; k < 5; ++k) def->texts[k] = Text(r, 108 + 64 * size_t(k), 64);
        // The key needs a string of its own, because the definition that holds the name is moved
        // into the map in the same call.
        std::string name = def->name;
        // The first record of a name stays; a later one is dropped and not counted. The map may
        // already hold entries from an earlier load, and those win too.
        if (map.emplace(std::move(name), std::move(def)).second) ++filed;
    }
    return filed;
}
