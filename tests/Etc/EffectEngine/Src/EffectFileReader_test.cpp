// The effect file and programmatic effect file readers, on files built field by field from the
// formats' byte tables.
#include "Etc/EffectEngine/Src/EffectFileReader.h"
#include "support/EffectFiles.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using kit::EffectDefinitionRecord;
using kit::EffectKind;
using kit::EffectRecord;

// Loads one byte string and keeps the registry, so that a test can look at the templates
// afterwards. The string is usually a temporary that is gone once the constructor returns, so what
// the tests read later must not point into it.
struct Loaded {
    EffectTemplateManager registry;
    CEffectFileReader reader;
    int filed = 0;
    explicit Loaded(const std::string& bytes) {
        filed = reader.LoadEffectData(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &registry);
    }
    // Throws for an unknown name, so the test fails with that name in the message instead of
    // dereferencing null.
    CEffectTemplate& Get(const std::string& name) {
        CEffectTemplate* t = registry.FindTemplate(name);
        if (!t) throw std::runtime_error("no template " + name);
        return *t;
    }
};

EffectDefinitionRecord Def(EffectKind kind, const std::string& head, std::function<void(kit::LeBytes&)> fill = {}) {
    EffectDefinitionRecord d;
    d.kind = kind;
    d.headName = head;
    d.fill = std::move(fill);
    // One key after every record: its duration shows that the record was read with the right size.
    kit::EffectKeyRecord key;
    key.duration = 0.75f;
    d.keys[1].push_back(key);
    return d;
}

// One definition of every kind, each with its last fields (the extension where the version has one) set.
EffectRecord AllKinds(const std::string& name, int version) {
    EffectRecord e;
    e.version = version;
    e.name = name;
    // The lambda captures version by value because it is stored in the record and runs after
    // AllKinds has returned; a reference would be left dangling.
    e.definitions.push_back(Def(EffectKind::Polygon, "SEP_Quad", [version](kit::LeBytes& r) {
        r.At(400).Text("hit.dds", 64);
        r.At(592).Text("model.nmd", 64);
        // Four integers and a float take 20 bytes, 692 to 711, so the extension follows directly
        // at 712. It adds a 64-byte text and a 4-byte integer, 68 bytes that a reader must count
        // for versions 1 and 2 and not for version 0.
        r.At(692).I32(4).I32(2).I32(1).I32(7).F32(0.125f);
        if (version >= 1) r.At(712).Text("ext-A", 64).I32(1);
    }));
    e.definitions.push_back(Def(EffectKind::Particle, "Particle", [version](kit::LeBytes& r) {
        r.At(356).Text("sparks", 64);
        r.At(584).I32(33).F32(1.5f).F32(2.5f);
        if (version >= 1) r.At(596).Text("ext-B", 64).I32(1);
    }));
    e.definitions.push_back(Def(EffectKind::Inert, "Inert", [](kit::LeBytes& r) {
        r.At(328).Text("inert", 64).F32(1).F32(2).F32(3);
    }));
    e.definitions.push_back(Def(EffectKind::Sound, "head-sound", [](kit::LeBytes& r) {
        r.At(328).Text("boom.wav", 64).F32(0.5f).U8(1);
    }));
    e.definitions.push_back(Def(EffectKind::SimpleParticle, "Simple", [version](kit::LeBytes& r) {
        r.At(328).F32(12.0f);
        r.At(436).Text("spark.dds", 64);
        r.At(512).I32(1);
        r.At(536).F32(5).F32(6).F32(7);
        r.At(648).I32(1);
        // The simple particle record grows only at version 2, one version later than the polygon
        // and particle records, so a version 1 effect mixes extended and unextended records.
        if (version == 2) r.At(652).Text("ext-E", 64).I32(1);
    }));
    return e;
}

// Puts effects of versions 0, 1 and 2 into one file, so the record size has to be chosen per
// effect. A wrong size would shift everything behind the record, and the key duration of 0.75 or a
// later name would no longer match.
TEST(EffectFileReader, MixedVersionsReadWithTheirOwnRecordSizes) {
    Loaded f(kit::EffectFileBytes({AllKinds("v0", 0), AllKinds("v1", 1), AllKinds("v2", 2)}));
    ASSERT_EQ(f.filed, 3);
    for (int version = 0; version < 3; ++version) {
        SCOPED_TRACE(version);
        CEffectTemplate& t = f.Get("v" + std::to_string(version));
        ASSERT_EQ(t.polygonDefs.size(), 1u);
        ASSERT_EQ(t.particleDefs.size(), 1u);
        ASSERT_EQ(t.inertDefs.size(), 1u);
        ASSERT_EQ(t.soundDefs.size(), 1u);
        ASSERT_EQ(t.simpleParticleDefs.size(), 1u);
        for (CEffectElementDef* d : std::initializer_list<CEffectElementDef*>{
                 t.polygonDefs[0].get(), t.particleDefs[0].get(), t.inertDefs[0].get(), t.soundDefs[0].get(),
                 t.simpleParticleDefs[0].get()}) {
            ASSERT_EQ(d->GetKeyCount(1), 1);
            EXPECT_FLOAT_EQ(d->GetKey(1, 0)->duration, 0.75f);
        }
        const CPolygonElementDef& a = *t.polygonDefs[0];
        EXPECT_EQ(a.GetKindName(), "SEP_Quad");
        EXPECT_EQ(a.GetTextureFileName(), "hit.dds");
        EXPECT_EQ(a.GetModelName(), "model.nmd");
        EXPECT_EQ(a.frameColumns, 4);
        EXPECT_EQ(a.frameRows, 2);
        EXPECT_EQ(a.firstFrame, 1);
        EXPECT_EQ(a.lastFrame, 7);
        EXPECT_FLOAT_EQ(a.frameTime, 0.125f);
        EXPECT_EQ(a.extensionText, version >= 1 ? "ext-A" : "");
        EXPECT_EQ(a.boneOrientation, version >= 1 ? 1 : 0);
        EXPECT_FLOAT_EQ(a.totalDuration, 0.75f);  // prepared on load
        // The index counts on across the kinds: polygon 0, sound 2, simple particle 3. Sound
        // stands fourth in the record yet gets 2, so one definition before it takes no number.
        EXPECT_EQ(a.runningIndex, 0);
        EXPECT_EQ(t.soundDefs[0]->runningIndex, 2);
        EXPECT_EQ(t.simpleParticleDefs[0]->runningIndex, 3);
        const CParticleElementDef& b = *t.particleDefs[0];
        EXPECT_EQ(b.description.name, "sparks");
        EXPECT_EQ(b.description.quota, 33);
        EXPECT_FLOAT_EQ(b.description.floatValue2, 2.5f);
        EXPECT_EQ(b.extensionText, version >= 1 ? "ext-B" : "");
        EXPECT_EQ(b.boneOrientation, version >= 1 ? 1 : 0);
        const CInertElementDef& c = *t.inertDefs[0];
        EXPECT_EQ(c.inertText, "inert");
        EXPECT_FLOAT_EQ(c.inertFloats[2], 3.0f);
        EXPECT_EQ(c.boneOrientation, 2);  // no extension in any version
        const CSoundElementDef& d = *t.soundDefs[0];
        EXPECT_EQ(d.GetSoundName(), "boom.wav");  // the record's name replaces the head's
        EXPECT_FLOAT_EQ(d.soundValue, 0.5f);
        EXPECT_EQ(d.soundFlag, 1);
        const CSimpleParticleElementDef& e = *t.simpleParticleDefs[0];
        EXPECT_EQ(e.GetKindName(), "");  // the head's name is not used
        EXPECT_FLOAT_EQ(e.params.emissionRate, 12.0f);
        EXPECT_EQ(e.params.textureName, "spark.dds");
        EXPECT_EQ(e.params.emitterKind, 1);
        EXPECT_FLOAT_EQ(e.params.sourcePoint.z, 7.0f);
        EXPECT_EQ(e.params.streamOneShot, 1);
        EXPECT_EQ(e.extensionText, version == 2 ? "ext-E" : "");
        EXPECT_EQ(e.boneOrientation, version == 2 ? 1 : 0);
    }
}

TEST(EffectFileReader, EffectHeaderAndVersionTexts) {
    // AllKinds is asked for version 0, so the records carry no extension, and only the version
    // text is replaced. The reader must arrive at version 0 by itself to read them with matching
    // sizes.
    EffectRecord e = AllKinds("later", 0);
    e.versionText = "Release Version:Ver0.3";  // a further number reads as version 0
    e.playKind = 2;
    e.headerValue = 9;
    e.headerByte = 5;
    e.text = std::string(66, 'x');
    EffectRecord noTerminator = AllKinds("long", 0);
    // If the start of the text were enough, this would count as version 1 and the polygon record
    // would be read 68 bytes too long.
    noTerminator.versionText = "Release Version:Ver0.1x";  // not a whole text
    Loaded f(kit::EffectFileBytes({e, noTerminator}));
    ASSERT_EQ(f.filed, 2);
    CEffectTemplate& t = f.Get("later");
    EXPECT_EQ(t.GetPlayKind(), 2);
    EXPECT_EQ(t.headerValue, 9);
    EXPECT_EQ(t.headerByte, 5);
    EXPECT_EQ(t.text, std::string(66, 'x'));
    EXPECT_EQ(t.polygonDefs[0]->boneOrientation, 0);
    // The simple particle is the last definition of the effect, so its key comes out right only if
    // the records before it were read at their version 0 size.
    EXPECT_EQ(f.Get("long").simpleParticleDefs[0]->GetKey(1, 0)->duration, 0.75f);

    const struct {
        const char* text;
        int version;
    } cases[] = {{"Release Version", 0}, {"Release Version:Ver0.1", 1}, {"Release Version:Ver0.2", 2},
                 {"Release Version:Ver0.2.1", 0}, {"release version", 0}, {"", 0}};
    for (const auto& c : cases) {
        uint8_t text[64] = {};
        std::memcpy(text, c.text, std::strlen(c.text));
        EXPECT_EQ(CEffectFileReader::VersionOfText(text), c.version) << c.text;
    }
}

TEST(EffectFileReader, KeysFillTheirListsInOrderAndFieldsLandWhereTheTableSays) {
    EffectRecord e;
    e.name = "keys";
    EffectDefinitionRecord d;
    d.kind = EffectKind::Inert;
    d.headName = "Inert";
    d.name = "def-name";
    d.startDelay = 1.25f;
    d.flags = {1, 1, 0, 1, 0, 0, 1};
    d.firstBone = "Bip01 Head";
    d.secondBone = "Struck_bone1";
    kit::EffectKeyRecord k;
    k.duration = 1;
    // The list takes two copies of k, so the changes made to k further down do not reach them. The
    // second copy gets a duration of 2 later, which lets the order within the list be checked.
    d.keys[0] = {k, k};
    k.duration = 3;
    k.startColor = {1, 2, 3, 4};
    k.endColor = {5, 6, 7, 8};
    k.endPosition = {10, 20, 30};
    k.extra1 = 0.5f;
    k.extra2 = -0.5f;
    d.keys[2] = {k};
    d.keys[0][1].duration = 2;
    d.extra = std::string("\x01\x02\x03", 3);
    e.definitions = {d};
    Loaded f(kit::EffectFileBytes({e}));
    const CInertElementDef& def = *f.Get("keys").inertDefs[0];
    ASSERT_EQ(def.GetKeyCount(0), 2);
    EXPECT_EQ(def.GetKeyCount(1), 0);
    ASSERT_EQ(def.GetKeyCount(2), 1);
    EXPECT_FLOAT_EQ(def.GetKey(0, 0)->duration, 1);
    EXPECT_FLOAT_EQ(def.GetKey(0, 1)->duration, 2);
    const KeyFrame& end = *def.GetKey(2, 0);
    EXPECT_FLOAT_EQ(end.duration, 3);
    EXPECT_EQ(end.startColor.a, 4);
    EXPECT_EQ(end.endColor.r, 5);
    EXPECT_FLOAT_EQ(end.endPosition.z, 30);
    EXPECT_FLOAT_EQ(end.extraValue1, 0.5f);
    EXPECT_FLOAT_EQ(end.extraValue2, -0.5f);
    EXPECT_EQ(def.GetName(), "def-name");
    EXPECT_FLOAT_EQ(def.startDelay, 1.25f);
    EXPECT_EQ(def.GetFirstBoneName(), "Bip01 Head");
    EXPECT_EQ(def.GetSecondBoneName(), "Struck_bone1");
    EXPECT_TRUE(def.HasFlag(CEffectElementDef::kPositionFlag));
    EXPECT_FALSE(def.HasFlag(CEffectElementDef::kScaleFlag));
    ASSERT_EQ(def.extraSize, 3u);
    EXPECT_EQ(def.extraData[2], 3);
    EXPECT_FLOAT_EQ(def.totalDuration, 0.0f);  // inert definitions are not prepared
}

// The particle definition has 10 extra bytes, with 2 emitter and 3 affector records behind them.
// The reader has to step over these to find the sound definition and then the next effect. The
// description's emitter count stays 0, so the records are passed over and not stored there.
TEST(EffectFileReader, ParticleTrailerFollowsTheExtraBlock) {
    EffectRecord e;
    e.name = "trailer";
    EffectDefinitionRecord b = Def(EffectKind::Particle, "Particle");
    b.extra = "shape-data";
    b.emitters = 2;
    b.affectors = 3;
    e.definitions = {b, Def(EffectKind::Sound, "", [](kit::LeBytes& r) { r.At(328).Text("after.wav", 64); })};
    Loaded f(kit::EffectFileBytes({e, AllKinds("next", 1)}));
    ASSERT_EQ(f.filed, 2);
    CEffectTemplate& t = f.Get("trailer");
    EXPECT_EQ(t.particleDefs[0]->extraSize, 10u);
    EXPECT_EQ(t.particleDefs[0]->description.GetEmitterCount(), 0);
    EXPECT_EQ(t.soundDefs[0]->GetSoundName(), "after.wav");
    EXPECT_EQ(f.Get("next").polygonDefs[0]->extensionText, "ext-A");
}

TEST(EffectFileReader, DuplicateNamesKeepTheFirstAndTemplatesAreNumbered) {
    EffectRecord first = AllKinds("same", 0), second = AllKinds("same", 0), other = AllKinds("other", 0);
    first.playKind = 1;
    second.playKind = 2;
    Loaded f(kit::EffectFileBytes({first, second, other}));
    EXPECT_EQ(f.filed, 2);
    EXPECT_EQ(f.Get("same").GetPlayKind(), 1);
    // The dropped duplicate uses up no number: the first template gets 2 and the next one kept
    // gets 3.
    EXPECT_EQ(f.Get("same").templateNumber, 2);
    EXPECT_EQ(f.Get("other").templateNumber, 3);
    // The vector starts with an entry to show that GetTemplateNames appends and does not replace.
    // The name other comes before same although it was filed after it.
    std::vector<std::string> names{"kept"};
    f.registry.GetTemplateNames(names);
    EXPECT_EQ(names, (std::vector<std::string>{"kept", "other", "same"}));
    EXPECT_EQ(f.registry.FindTemplate("Same"), nullptr);
}

TEST(EffectFileReader, EmptyShortAndTruncatedFilesLoadWhatTheyHold) {
    EXPECT_EQ(Loaded("").filed, 0);
    EXPECT_EQ(Loaded(kit::EffectFileBytes({})).filed, 0);
    // The second argument is the record count written to the file. A count of 0 wins over the
    // record that follows it.
    EXPECT_EQ(Loaded(kit::EffectFileBytes({AllKinds("x", 0)}, 0)).filed, 0);
    // A count far beyond the records: reading stops at the end of the data.
    EXPECT_EQ(Loaded(kit::EffectFileBytes({AllKinds("x", 0)}, 0xFFFFFFFFll)).filed, 1);

    // Counts of keys, definitions and trailer records far beyond the data.
    EffectRecord huge;
    huge.name = "huge";
    EffectDefinitionRecord b = Def(EffectKind::Particle, "Particle");
    huge.definitions = {b};
    std::string bytes = kit::EffectFileBytes({huge});
    kit::LeBytes patched;
    patched.Bytes(bytes);
    // Overwrites the counts at offsets 272 and 276 in the finished bytes, while the data behind
    // them still holds a single particle definition. Reading must end with the data, and the
    // effect is still filed.
    patched.At(68 + 204).U32(0xFFFFFFFF).U32(0xFFFFFFFF);  // polygon and particle counts
    const std::string big = patched.Str();
    Loaded hugeCounts(big);
    EXPECT_EQ(hugeCounts.filed, 1);

    const std::string full = kit::EffectFileBytes({AllKinds("a", 2), AllKinds("b", 1)});
    // Steps of 97 drift by one byte against 4-byte fields, so the cuts fall at changing places
    // within them. Cuts 0 and 97 need not yield the effect a, but from 194 on it must be there,
    // even when its definitions are cut off.
    for (size_t cut = 0; cut < full.size(); cut += 97) {
        Loaded f(full.substr(0, cut));
        EXPECT_LE(f.filed, 2) << cut;
        if (cut >= 134) {
            EXPECT_NE(f.registry.FindTemplate("a"), nullptr) << cut;
        }
    }
}

TEST(EffectFileReader, ProgramaticEffectsKeepTheFirstOfAName) {
    kit::ProgEffectRecord r;
    r.name = "Trail";
    r.kind = 0;
    r.values[0] = 4;
    r.values[1] = 2;
    // The values array holds integers, so floats are stored as their bit patterns. The getters
    // must turn entries 5, 6 and 7 back into floats, while 0, 1 and 8 stay integers.
    r.values[5] = kit::FloatBits(10.0f);
    r.values[6] = kit::FloatBits(90.0f);
    r.values[7] = kit::FloatBits(0.05f);
    r.values[8] = 3;
    r.texts = {"Bip01 R Hand", "Bip01 R Finger0", "trail.dds", "", ""};
    // Only the third text differs, so the check of texts[2] further down tells which of the two
    // records was kept.
    kit::ProgEffectRecord dup = r;
    dup.texts[2] = "second.dds";
    kit::ProgEffectRecord other;
    other.name = "Other";
    other.kind = 1;
    const std::string bytes = kit::ProgEffectFileBytes({r, dup, other});
    CEffectFileReader reader;
    ProgramaticEffectMap map;
    EXPECT_EQ(reader.LoadProgramaticData(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), map), 2);
    ASSERT_EQ(map.size(), 2u);
    const ProgramaticEffectDef& t = *map.at("Trail");
    EXPECT_EQ(t.GetFrameColumns(), 4);
    EXPECT_EQ(t.GetFrameRows(), 2);
    EXPECT_FLOAT_EQ(t.GetStartOffset(), 10.0f);
    EXPECT_FLOAT_EQ(t.GetEndOffset(), 90.0f);
    EXPECT_FLOAT_EQ(t.GetFrameTime(), 0.05f);
    EXPECT_EQ(t.GetSegmentTextureParameter(), 3);
    EXPECT_EQ(t.texts[0], "Bip01 R Hand");
    EXPECT_EQ(t.texts[2], "trail.dds");
    EXPECT_EQ(map.at("Other")->effectKind, 1);

    ProgramaticEffectMap none;
    // The count claims a million records but only the first 200 bytes are handed over; reading
    // ends with the data and one effect is filed.
    const std::string cut = kit::ProgEffectFileBytes({r}, 1000000).substr(0, 200);
    EXPECT_EQ(reader.LoadProgramaticData(reinterpret_cast<const uint8_t*>(cut.data()), cut.size(), none), 1);
    // The map still holds Trail from the call before, so the 0 shows that the result counts what
    // this call filed, not the size of the map.
    EXPECT_EQ(reader.LoadProgramaticData(nullptr, 0, none), 0);
}

}  // namespace
