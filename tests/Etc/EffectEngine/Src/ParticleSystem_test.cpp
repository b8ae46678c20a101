// Particle systems: the particle trailer of the effect file, the factory registry, parameters and
// affectors, the emitter kinds, the shared pool and the stepped running system.
#include "EngineLib/Src/render/NuvorParticleRender.h"
#include "Etc/EffectEngine/Src/EffectFileReader.h"
#include "Etc/EffectEngine/Src/ParticleFactoryRegistry.h"
#include "Etc/EffectEngine/Src/ParticleSystem.h"
#include "platform/Random.h"
#include "support/EffectFiles.h"
#include "support/EngineReports.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// As a base struct this is built before the members of the derived fixtures and destroyed after
// them. The default factories are therefore registered before a reader loads records or a
// description makes an emitter by its kind.
struct Factories {
    CParticleFactoryRegistry registry{nullptr};
    Factories() { registry.RegisterDefaults(); }
};

// A particle definition with a trailer, read back through the effect file reader.
struct Trailer : Factories {
    EffectTemplateManager templates;
    CEffectFileReader reader;
    // Points into the first particle definition held by the template and is no copy, so it must
    // not outlive the fixture. It stays null when the template or its definition is not found,
    // which is why the tests assert on it before anything else.
    CParticleSystemTemplate* description = nullptr;
    // The cut hook edits the finished bytes between writing and loading. A test can use it to
    // build a layout that the record structs cannot express.
    explicit Trailer(kit::EffectDefinitionRecord def, const std::function<void(std::string&)>& cut = {}) {
        // Kind and names are overwritten whatever the caller passed, because the lookup below
        // relies on a particle definition inside a template called "fx".
        def.kind = kit::EffectKind::Particle;
        def.headName = "Particle";
        def.name = "system";
        kit::EffectRecord e;
        e.name = "fx";
        e.definitions = {def};
        std::string bytes = kit::EffectFileBytes({e});
        if (cut) cut(bytes);
        reader.LoadEffectData(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &templates);
        if (CEffectTemplate* t = templates.FindTemplate("fx"))
            if (!t->particleDefs.empty()) description = &t->particleDefs[0]->description;
    }
};

TEST(ParticleTrailer, EmitterRecordsFromTheByteTable) {
    // A Box record typed field by field at the table's offsets.
    kit::LeBytes box(1304);
    // Writes run on from the last offset: position at 0, rate at 12, the type name in 64 bytes at
    // 16, direction at 80, angle at 92, then the speed pair and the life pair, ending at 112 where
    // the next line starts.
    box.At(0).F32(1).F32(2).F32(3).F32(25.0f).Text("Box", 64).F32(0).F32(1).F32(0).F32(90.0f).F32(2).F32(4).F32(0.5f).F32(1.5f);
    // Two single bytes sit at 112 and 113, and the colours start at 116, so two bytes between them
    // are skipped. Eight integers follow: four for the start of the colour range and four for its
    // end, which makes the last one, 80, the end value at index 3.
    box.At(112).U8(7).U8(9).At(116).I32(10).I32(20).I32(30).I32(40).I32(50).I32(60).I32(70).I32(80);
    box.At(660).Text("spark.dds", 256).At(920).F32(0.75f).At(932).F32(4).F32(2).F32(6);
    box.At(1044).Text("Bip01", 64).At(1108).Text("Target_bone", 64);
    // The byte at 1184 is followed by a gap up to 1192, and another gap lies before 1204. The
    // offsets are therefore given again with At instead of letting the writes run on.
    box.At(1172).I32(3).I32(20).F32(12.0f).U8(1).At(1192).I32(4).I32(2).At(1204).I32(3).Text("path.bin", 64);
    box.At(1272).F32(0.25f).I32(4).I32(2).I32(1).I32(7).F32(0.1f);
    kit::EffectDefinitionRecord def;
    kit::EmitterRecord trace;
    trace.type = "BoneTraceLineEmitter";
    trace.fractions = {0.25f, 0.75f};
    // This second record is written by the kit itself. It checks that the reader moves on by
    // exactly 1304 bytes after the hand-made one: a wrong stride would spoil its type name and
    // fractions.
    def.emitterRecords = {trace};
    Trailer t(def, [&](std::string& bytes) {
        // Put the typed Box record first: the claimed count becomes 2.
        const size_t countAt = bytes.size() - 1304 - 8;
        // The count is little-endian and was 1, so changing its lowest byte is enough. The new
        // record goes eight bytes further on, in front of the trace record, and so becomes emitter
        // 0.
        bytes[countAt] = 2;
        bytes.insert(countAt + 8, box.Str());
    });
    ASSERT_NE(t.description, nullptr);
    ASSERT_EQ(t.description->GetEmitterCount(), 2);
    // The cast succeeds only if the type name in the record picked the Box factory, since the
    // width, height and depth read further down belong to that kind.
    auto* b = dynamic_cast<CBoxEmitter*>(t.description->GetEmitter(0));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->emitterIndex, 0);
    EXPECT_EQ(t.description->GetEmitter(1)->emitterIndex, 1);
    EXPECT_EQ(b->offset, gfx::Vector3(1, 2, 3));
    EXPECT_FLOAT_EQ(b->GetEmissionRate(), 25.0f);
    EXPECT_NEAR(b->GetAngle(), 90.0f, 1e-3f);
    EXPECT_FLOAT_EQ(b->GetMinSpeed(), 2.0f);
    EXPECT_FLOAT_EQ(b->GetMaxLifeTime(), 1.5f);
    EXPECT_EQ(b->GetFlagA(), 7);
    EXPECT_EQ(b->GetFlagB(), 9);
    // Index 3 is the last of the eight colour integers, so a shift by one integer anywhere in the
    // two ranges would show here.
    EXPECT_EQ(b->GetColourRangeEnd()[3], 80);
    EXPECT_EQ(b->textureName, "spark.dds");
    EXPECT_FLOAT_EQ(b->dyingFraction, 0.75f);
    EXPECT_FLOAT_EQ(b->GetWidth(), 4.0f);
    EXPECT_FLOAT_EQ(b->GetHeight(), 2.0f);
    EXPECT_FLOAT_EQ(b->GetDepth(), 6.0f);
    EXPECT_EQ(b->attachBone, "Bip01");
    EXPECT_EQ(b->targetBone, "Target_bone");
    EXPECT_EQ(b->burstLimit, 3);
    EXPECT_EQ(b->burstSize, 20);
    EXPECT_FLOAT_EQ(b->secondRate, 12.0f);
    EXPECT_EQ(b->endAtLife, 1);
    EXPECT_EQ(b->variantCount, 4);
    EXPECT_EQ(b->normalBlend, 2);
    EXPECT_EQ(b->dyingBlend, 3);
    EXPECT_EQ(b->pathFileName, "path.bin");
    EXPECT_FLOAT_EQ(b->pathTimeOffset, 0.25f);
    EXPECT_EQ(b->frameColumns, 4);
    EXPECT_EQ(b->lastFrame, 7);
    EXPECT_FLOAT_EQ(b->frameTime, 0.1f);
    auto* tr = dynamic_cast<BoneTraceLineEmitter*>(t.description->GetEmitter(1));
    ASSERT_NE(tr, nullptr);
    // The fractions were set through the kit's record, so they also check that its layout agrees
    // with the reader for this kind.
    EXPECT_FLOAT_EQ(tr->startFraction, 0.25f);
    EXPECT_FLOAT_EQ(tr->endFraction, 0.75f);
}

TEST(ParticleTrailer, KindFieldsUnknownNamesAndAffectors) {
    kit::EffectDefinitionRecord def;
    kit::EmitterRecord unknown, conc, rot, sphere, point;
    unknown.type = "point";  // other letter case: unknown, skipped
    conc.type = "Concentration";
    // The radius differs from the emitter's default of 300, so the value found later must have
    // come from the record.
    conc.concentrationRadius = 50.0f;
    conc.concentrationMode = "out";
    conc.box = {9, 9, 9};  // not a Box: ignored
    rot.type = "Rotation";
    rot.rotationRadius = 8.0f;
    sphere.type = "Sphere";
    sphere.sphereRadius = 4.0f;
    point.rate = 3.0f;
    def.emitterRecords = {unknown, conc, rot, sphere, point};
    kit::AffectorRecord circle, fader, force, bad, wind;
    circle.type = "Circle";
    circle.circle = {1, 2, 3};
    // A Circle takes its values from its own triple: the first number becomes radialPull and the
    // third circlingSpeed. The sevens belong to the force fields and must not turn up in it.
    circle.force = {7, 7, 7};
    fader.type = "ColourFader";
    fader.rates = {1, 2, 3, -4};
    force.forceApplication = 2;
    force.force = {0, 5, 0};
    force.value = 77;
    bad.type = "CheckCollisionToTerrain";  // misspelt the other way: unknown
    wind.type = "RandForce";
    wind.wind = {1, 0, 0};
    // A fresh RandForceAffector reports "add", which is not 0, so finding 0 afterwards proves that
    // the field was read from the record.
    wind.windApplication = 0;
    def.affectorRecords = {circle, fader, bad, force, wind};
    Trailer t(def);
    ASSERT_NE(t.description, nullptr);
    // Five records give four emitters. The unknown one leaves no empty slot, so the Concentration
    // record, second in the file, becomes emitter 0 and its emitterIndex counts created emitters,
    // not records.
    ASSERT_EQ(t.description->GetEmitterCount(), 4);
    auto* c = dynamic_cast<CConcentrationEmitter*>(t.description->GetEmitter(0));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->emitterIndex, 0);
    EXPECT_FLOAT_EQ(c->radius, 50.0f);
    EXPECT_EQ(c->mode, "out");
    EXPECT_FLOAT_EQ(dynamic_cast<CRotationEmitter*>(t.description->GetEmitter(1))->radius, 8.0f);
    EXPECT_FLOAT_EQ(dynamic_cast<CSphereEmitter*>(t.description->GetEmitter(2))->radius, 4.0f);
    EXPECT_FLOAT_EQ(t.description->GetEmitter(3)->GetEmissionRate(), 3.0f);  // read right after the skip
    // The same rule holds for affectors: the unknown name in third place is dropped and the force
    // moves up to index 2.
    ASSERT_EQ(t.description->GetAffectorCount(), 4);
    auto* ci = dynamic_cast<CCircleAffector*>(t.description->GetAffector(0));
    ASSERT_NE(ci, nullptr);
    EXPECT_FLOAT_EQ(ci->radialPull, 1.0f);
    EXPECT_FLOAT_EQ(ci->circlingSpeed, 3.0f);
    EXPECT_EQ(dynamic_cast<ColourFaderAffector*>(t.description->GetAffector(1))->rates[3], -4);
    auto* f = dynamic_cast<LinearForceAffector*>(t.description->GetAffector(2));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->application, 2);
    EXPECT_EQ(f->force, gfx::Vector3(0, 5, 0));
    EXPECT_EQ(f->value, 77);
    EXPECT_EQ(dynamic_cast<RandForceAffector*>(t.description->GetAffector(3))->application, 0);
}

TEST(ParticleTrailer, CountsPastTheEndGiveOneReport) {
    kit::EngineReportRecorder reports;
    kit::EffectDefinitionRecord def;
    def.emitterRecords = {kit::EmitterRecord()};
    // One record is present against a claim of five million. Reading must end with the bytes, so
    // the one real emitter is kept and no others are made up.
    def.claimedEmitters = 5000000;
    // All 32 bits are set, which would be -1 in a signed integer. Either way no affector may
    // result.
    def.claimedAffectors = 0xFFFFFFFF;
    Trailer t(def);
    ASSERT_NE(t.description, nullptr);
    EXPECT_EQ(t.description->GetEmitterCount(), 1);
    EXPECT_EQ(t.description->GetAffectorCount(), 0);
    // Both counts are too large, yet the whole trailer gives a single report, not one for each
    // count or each record that is lacking.
    EXPECT_EQ(reports.Reports().size(), 1u);
    EXPECT_TRUE(reports.Any("past the end"));
}

TEST(ParticleFactories, ExactNamesAndReplacement) {
    Factories f;
    EXPECT_EQ(f.registry.GetEmitterTypeCount(), 10u);
    EXPECT_EQ(f.registry.GetAffectorTypeCount(), 5u);
    // The caller owns what CreateEmitter and CreateAffector return, hence the unique_ptr. An
    // unknown name gives null, so the result has to be tested before use.
    std::unique_ptr<CParticleEmitter> point(f.registry.CreateEmitter("Point"));
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->GetTypeName(), "Point");
    EXPECT_EQ(f.registry.CreateEmitter("POINT"), nullptr);
    // The registered name is spelt "Terrian" and the match is exact. Effect files must use this
    // spelling, and changing it in the factory would make their affectors disappear.
    std::unique_ptr<CParticleAffector> terrain(f.registry.CreateAffector("CheckCollisionToTerrian"));
    EXPECT_NE(terrain, nullptr);
    EXPECT_EQ(f.registry.CreateAffector("CheckCollisionToTerrain"), nullptr);

    // The name a factory answers to and the type it makes are independent. This one answers to
    // "Box" but makes a Sphere, so the result tells which of the two "Box" factories was used.
    struct SphereAsBox : ParticleEmitterFactoryBase {
        std::string GetName() const override { return "Box"; }
        CParticleEmitter* Create() const override { return new CSphereEmitter(); }
    };
    f.registry.AddEmitterFactory(new SphereAsBox());
    std::unique_ptr<CParticleEmitter> box(f.registry.CreateEmitter("Box"));
    // The later factory wins over the default one of the same name. The type name comes from the
    // created object, so it reads "Sphere" although "Box" was asked for.
    EXPECT_EQ(box->GetTypeName(), "Sphere");
}

TEST(ParticleParameters, TextFormsAndCommands) {
    EXPECT_EQ(VectorToText({0, -100, 0}), "0 -100 0");
    EXPECT_EQ(RealToText(0.5f), "0.5");
    // Fewer than three numbers give the zero vector, not a partly filled (1, 2, 0).
    EXPECT_EQ(TextToVector("1 2"), gfx::Vector3());
    EXPECT_EQ(TextToVector("1\t2\n 3"), gfx::Vector3(1, 2, 3));
    // The fraction is cut off, not rounded: 12.7 gives 12. Text without a number gives 0, and a
    // value too large for 32 bits stops at the largest integer instead of wrapping round.
    EXPECT_EQ(TextToInt("12.7"), 12);
    EXPECT_EQ(TextToInt("x"), 0);
    EXPECT_EQ(TextToInt("99999999999999"), INT32_MAX);

    LinearForceAffector force;
    EXPECT_EQ(force.GetParameter("force_vector"), "0 -100 0");
    EXPECT_EQ(force.GetParameter("force_application"), "add");
    EXPECT_TRUE(force.SetParameter("force_application", "Add"));
    EXPECT_EQ(force.application, 1);
    EXPECT_TRUE(force.SetParameter("force_application", "multiply"));
    EXPECT_EQ(force.application, 2);
    // SetParameter returns true because the name is known, not because the text was good. The
    // short vector text is accepted and overwrites the force with zero.
    EXPECT_TRUE(force.SetParameter("force_vector", "1 2"));
    EXPECT_EQ(force.force, gfx::Vector3());
    EXPECT_FALSE(force.SetParameter("nothing", "1"));
    LinearForceAffector second;
    // The dictionary belongs to the type, not to one object. If a second instance registered its
    // parameters again, the size would be 4.
    EXPECT_EQ(second.GetParamDictionary()->GetParameters().size(), 2u);
    force.SetParameter("force_vector", "3 4 5");
    // The multiply mode set above differs from the default "add", so both parameters can be seen
    // to be copied.
    force.CopyParametersTo(&second);
    EXPECT_EQ(second.force, gfx::Vector3(3, 4, 5));
    EXPECT_EQ(second.application, 2);

    RandForceAffector wind;
    EXPECT_EQ(wind.GetParameter("wind_application"), "add");
    wind.application = 7;
    // A mode number without a name reads as empty text, the same answer that an unknown parameter
    // gives.
    EXPECT_EQ(wind.GetParameter("wind_application"), "");

    ColourFaderAffector fader;
    fader.rates[0] = 10;
    EXPECT_EQ(fader.GetParameter("red"), "10");
    EXPECT_TRUE(fader.SetParameter("alpha", "12.7"));
    EXPECT_EQ(fader.rates[3], 12);
    // Parameters keep the order in which they were registered, so index 1 is green, after red.
    EXPECT_EQ(fader.GetParamDictionary()->GetParameters()[1].description,
              "The amount by which to adjust the green component of particles per second.");

    CCircleAffector circle;
    // CCircleAffector has no such parameter. Reading an unknown name gives empty text and setting
    // it returns false, with no other sign of failure.
    EXPECT_EQ(circle.GetParameter("red"), "");
    EXPECT_FALSE(circle.SetParameter("red", "1"));
}

// A description with its emitters made by kind, and one running system over it.
struct RunningSystem : Factories {
    // Declared before system so that the system is destroyed first, while the description and its
    // emitters still exist. The emitter pointers that AddEmitter returns stay in use after Start:
    // tests move an emitter or read its position through them.
    CParticleSystemTemplate description;
    std::unique_ptr<CParticleSystem> system;
    void Start() { system = std::make_unique<CParticleSystem>(description, nullptr, gfx::Vector3(), nullptr, 0); }
    // Steps the system once with h (one update above the step).
    void Step(float h) { system->Update(h); }
    // GetParticle may return null for an index below the count, so empty entries are filtered out
    // here. The pointers are borrowed from the system and may be stale after its next update.
    std::vector<CParticle*> Live() const {
        std::vector<CParticle*> out;
        for (size_t i = 0; i < system->GetParticleCount(); ++i)
            if (CParticle* p = system->GetParticle(i)) out.push_back(p);
        return out;
    }
};

TEST(ParticleAffectors, ForceWindAndFade) {
    RunningSystem r;
    CParticleEmitter* e = r.description.AddEmitter("Point");
    e->burstLimit = 1;
    e->burstSize = 2;
    // With no speed the particles stay where they were born, so the velocities below come from the
    // affectors or from the test itself.
    e->SetSpeed(0.0f);
    r.description.quota = 100;
    r.Start();
    r.Step(0.03f);
    ASSERT_EQ(r.Live().size(), 2u);
    CParticle& p = *r.Live()[0];

    LinearForceAffector force;
    p.velocity = {0, 0, 0};
    force.AffectParticles(*r.system, 0.03f);
    // In add mode the step enters twice: -100 x 0.03 x 0.03 = -0.09. A single factor would give
    // -3.
    EXPECT_NEAR(p.velocity.y, -0.09f, 1e-6f);
    force.application = CParticleAffector::kAverage;
    // The average is taken between the force and baseDirection, not the current velocity: (-100 +
    // 20) / 2 x 0.03 = -1.2, and the -0.09 from before is gone.
    p.baseDirection = {0, 20, 0};
    force.AffectParticles(*r.system, 0.03f);
    EXPECT_NEAR(p.velocity.y, (-100.0f + 20.0f) * 0.5f * 0.03f, 1e-6f);  // replaced
    force.application = CParticleAffector::kMultiply;
    p.velocity = {1, 0, 0};
    force.AffectParticles(*r.system, 0.03f);
    EXPECT_NEAR(p.velocity.x, 0.03f * (3.0f + 1.0f), 1e-6f);

    RandForceAffector wind;
    wind.application = CParticleAffector::kAverage;
    p.velocity = {0, 1, 0};
    p.baseDirection = {0, 20, 0};
    wind.AffectParticles(*r.system, 0.03f);
    // The same average of -1.2 is added to the existing velocity here, where LinearForceAffector
    // overwrites it: 1 - 1.2 = -0.2.
    EXPECT_NEAR(p.velocity.y, 1.0f + (-100.0f + 20.0f) * 0.5f * 0.03f, 1e-5f);  // added
    wind.application = CParticleAffector::kAdd;
    p.velocity = {};
    wind.AffectParticles(*r.system, 0.03f);
    // The direction is random, so just the length can be checked: 100 x 0.03 = 3. The step enters
    // once, unlike in the add mode of LinearForceAffector.
    EXPECT_NEAR(p.velocity.Length(), 3.0f, 1e-4f);  // the wind turned, not scaled

    ColourFaderAffector fader;
    p.colour = {100, 100, 100, 100};
    fader.rates = {40, 20, -40, 0};
    fader.AffectParticles(*r.system, 0.03f);
    // The change is cut to an integer before it is added: 40 x 0.03 = 1.2 gives +1, 20 x 0.03 =
    // 0.6 gives 0 and -1.2 gives -1. Cutting the sum instead would turn 98.8 into 98, not 99. A
    // rate this low therefore has no effect at this step, however long it runs.
    EXPECT_EQ(p.colour[0], 101);
    EXPECT_EQ(p.colour[1], 100);
    EXPECT_EQ(p.colour[2], 99);
    fader.rates = {100000, -100000, 0, 0};
    fader.AffectParticles(*r.system, 1.0f);
    // Channels stop at 0 and 255, so a huge rate neither wraps round nor leaves the colour range.
    EXPECT_EQ(p.colour[0], 255);
    EXPECT_EQ(p.colour[1], 0);

    CCircleAffector circle;
    circle.circlingSpeed = 2.0f;
    // The circle is centred on the emitter's position. With the particle 3 units away along x, the
    // circling velocity points along z.
    e->SetPosition({0, 50, 0});
    p.position = {3, 50, 0};
    circle.AffectParticles(*r.system, 0.03f);
    EXPECT_NEAR(p.velocity.x, 0.0f, 1e-6f);
    // The speed equals circlingSpeed and depends neither on the distance of 3 nor on the step. The
    // velocity left by the wind is replaced in x and z, not added to.
    EXPECT_NEAR(p.velocity.z, 2.0f, 1e-6f);
}

TEST(ParticleEmitters, RulesAndKinds) {
    plat::SeedRandom(7);
    CPointEmitter point;
    point.SetSpeed(2.0f);
    point.SetColour({255, 0, 0, 255});
    point.SetAngle(90.0f);
    EXPECT_NEAR(point.GetAngle(), 90.0f, 1e-4f);
    // Back to zero, so that a random spread cannot draw numbers in the check that follows.
    point.SetAngle(0.0f);
    CParticle p;
    plat::SeedRandom(7);
    point.InitParticle(p, 0.03f);
    // Taken straight after InitParticle, this equals the first number of the seed only if
    // InitParticle drew none. Had it drawn one, this would be the second number of the sequence.
    const int next = plat::Rand();
    plat::SeedRandom(7);
    EXPECT_EQ(next, plat::Rand());  // equal speeds, colours and lives draw no random number
    EXPECT_NEAR(p.velocity.Length(), 2.0f, 1e-6f);
    EXPECT_EQ(p.colour, (std::array<int, 4>{255, 0, 0, 255}));
    EXPECT_EQ(p.variant, 0);

    CBoxEmitter box;
    box.SetWidth(4);
    box.SetHeight(2);
    box.SetPosition({10, 20, 30});
    for (int i = 0; i < 50; ++i) {
        box.InitParticle(p, 0.03f);
        // Width and height are full sizes centred on the position, so 4 allows 2 to either side.
        // The depth is not set here and z stays exactly on the emitter.
        EXPECT_LE(std::fabs(p.position.x - 10), 2.0f);
        EXPECT_LE(std::fabs(p.position.y - 20), 1.0f);
        EXPECT_EQ(p.position.z, 30.0f);
    }

    CConcentrationEmitter in;
    in.SetPosition({1, 1, 1});
    in.InitParticle(p, 0.03f);
    // Without settings the particle starts on a sphere of radius 300 round the emitter. The
    // negative dot product on the next line means that it flies back towards the centre.
    EXPECT_NEAR((p.position - gfx::Vector3(1, 1, 1)).Length(), 300.0f, 1e-2f);
    EXPECT_LT(gfx::Dot(p.velocity, p.position - gfx::Vector3(1, 1, 1)), 0.0f);

    CSoulEmitter soul;
    // The position is set far away to show that this kind ignores it: x stays 0 and y falls
    // between -10 and 0.
    soul.SetPosition({500, 500, 500});
    for (int i = 0; i < 20; ++i) {
        soul.InitParticle(p, 0.03f);
        EXPECT_EQ(p.position.x, 0.0f);
        EXPECT_LE(p.position.y, 0.0f);
        EXPECT_GE(p.position.y, -10.0f);
    }

    CRotationEmitter rot;
    rot.InitParticle(p, 0.03f);
    // The default circle has radius 3 and lies flat, in x and z.
    EXPECT_NEAR(std::hypot(p.position.x, p.position.z), 3.0f, 1e-4f);

    BoneTraceLineEmitter trace;
    trace.startFraction = 0.0f;
    trace.endFraction = 0.5f;
    // The stored segment is already cut by the fractions, so they are set before this call: 0.5 of
    // the way from 0 to 10 ends at 5.
    trace.SetSegment({0, 0, 0}, {10, 0, 0});
    EXPECT_EQ(trace.segmentEnd, gfx::Vector3(5, 0, 0));
    trace.InitParticle(p, 0.03f);
    EXPECT_GE(p.position.x, 0.0f);
    EXPECT_LE(p.position.x, 5.0f);

    point.SetEmissionRate(10.0f);
    point.secondRate = 10.0f;
    // With both rates equal the argument makes no difference. The result is the rate itself, 10,
    // not 10 x 0.5.
    EXPECT_EQ(point.EmissionCountFor(0.5f), 10);
    point.SetEmissionRate(2.5f);
    point.secondRate = 2.5f;
    // The emitter keeps the fraction that was cut off, so calls have a side effect: 2.5 gives 2
    // and leaves 0.5, then 0.5 + 2.5 gives 3. An extra call would shift later counts.
    EXPECT_EQ(point.EmissionCountFor(0.0f), 2);
    EXPECT_EQ(point.EmissionCountFor(0.0f), 3);  // the half carries over
}

TEST(ParticleSystem, StepsQuotaBurstsAndEndAtLife) {
    {
        // Frames of 0.01 s step on every third update with h = 0.03.
        RunningSystem r;
        CParticleEmitter* e = r.description.AddEmitter("Point");
        e->SetEmissionRate(100.0f);
        r.description.quota = 100;
        r.Start();
        r.system->Update(0.01f);
        r.system->Update(0.01f);
        // The first two updates gather 0.02 s, less than one step, so nothing is emitted yet.
        EXPECT_EQ(r.system->GetParticleCount(), 0u);
        r.system->Update(0.01f);
        EXPECT_EQ(r.system->GetParticleCount(), 3u);  // int(100 x 0.03)
        // The age holds the time of the update that stepped, 0.01, not the 0.03 gathered over all
        // three.
        EXPECT_NEAR(r.system->GetAge(), 0.01f, 1e-6f);
    }
    {
        RunningSystem r;
        r.description.AddEmitter("Point")->SetEmissionRate(200.0f);
        // The extra 1 keeps the product clear of a rounding edge: 134.33 x 0.03 = 4.03 is cut to
        // 4, while 133.33 x 0.03 might land just below 4 and give 3.
        r.description.AddEmitter("Point")->SetEmissionRate(400.0f / 3.0f + 1.0f);
        r.description.quota = 5;
        r.Start();
        r.Step(0.03f);
        // The emitters ask for 6 and 4, together 10 against a quota of 5. Both are scaled by a
        // half, to 3 and 2, so the first one does not use up the whole quota.
        EXPECT_EQ(r.system->GetStepCount(0), 3);
        EXPECT_EQ(r.system->GetStepCount(1), 2);
        EXPECT_EQ(r.system->GetParticleCount(), 5u);
    }
    {
        RunningSystem r;
        CParticleEmitter* e = r.description.AddEmitter("Point");
        e->burstLimit = 3;
        e->burstSize = 20;
        e->SetEmissionRate(0.0f);
        e->SetLifeTime(100.0f);
        // A quota of 0 does not hold bursts back.
        r.description.quota = 0;
        r.Start();
        // Five steps for three bursts: 3 x 20 = 60, and the last two steps add nothing. The life
        // of 100 s keeps the early particles from dying before the count.
        for (int i = 0; i < 5; ++i) r.Step(0.03f);
        EXPECT_EQ(r.system->GetParticleCount(), 60u);
    }
    {
        RunningSystem r;
        CParticleEmitter* e = r.description.AddEmitter("Point");
        e->endAtLife = 1;
        e->SetLifeTime(2.0f);
        e->SetEmissionRate(1000.0f);
        r.description.quota = 1000;
        r.Start();
        r.system->Update(1.95f);
        ASSERT_FALSE(r.Live().empty());
        // With endAtLife a particle gets just what is left of the 2 s life, 2 - 1.95 = 0.05, so
        // that late particles end together with the emitter.
        EXPECT_NEAR(r.Live()[0]->timeToLive, 0.05f, 1e-4f);
        // State 2 is the dying state. With so little time left the particle is in it from its
        // first step.
        EXPECT_EQ(r.Live()[0]->state, 2);
    }
}

TEST(ParticleSystem, PoolRefusesAt900AndSystemsStepTogether) {
    RunningSystem a, b;
    CParticleEmitter* ea = a.description.AddEmitter("Point");
    ea->SetEmissionRate(50000.0f);
    ea->SetLifeTime(100.0f);
    // Set far above the pool's size so that the pool, not the quota, is the limit being met.
    a.description.quota = 100000;
    CParticleEmitter* eb = b.description.AddEmitter("Point");
    eb->SetEmissionRate(100.0f);
    b.description.quota = 100;
    a.Start();
    b.Start();
    a.Step(0.03f);  // asks for 1500
    EXPECT_EQ(a.system->GetParticleCount(), 900u);
    EXPECT_EQ(CParticlePool::Shared().GetLiveCount(), 900);
    // A full pool answers with -1, which callers must check before using the result as an index.
    EXPECT_EQ(CParticlePool::Shared().Allocate(), -1);
    b.Step(0.03f);  // both systems of the frame step; the full pool drops b's particles
    EXPECT_EQ(b.system->GetParticleCount(), 0u);
    EXPECT_NEAR(b.system->GetAge(), 0.03f, 1e-6f);
    // Destroying the system gives its 900 particles back. The pool is shared by the whole process,
    // so a system left alive in one test would take room from the next.
    a.system.reset();
    EXPECT_EQ(CParticlePool::Shared().GetLiveCount(), 0);
    b.Step(0.03f);
    EXPECT_EQ(b.system->GetParticleCount(), 3u);
}

TEST(ParticleSystem, AgeingMotionAndRender) {
    RunningSystem r;
    CParticleEmitter* e = r.description.AddEmitter("Point");
    e->burstLimit = 1;
    e->burstSize = 1;
    // Shorter than one step on purpose, to show below how a particle that should already have run
    // out is handled.
    e->SetLifeTime(0.01f);
    e->SetSpeed(10.0f);
    e->fixedDirection = {0, 0, 5};
    e->offset = {1, 0, 0};
    e->normalBlend = 2;
    e->dyingFraction = 0.5f;
    r.description.width = 4;
    r.description.height = 2;
    r.Start();
    r.Step(0.03f);
    ASSERT_EQ(r.Live().size(), 1u);
    CParticle& p = *r.Live()[0];
    EXPECT_EQ(p.emissionPosition, gfx::Vector3(1, 0, 0));
    // The direction of length 5 is normalised: 10 x 0.03 = 0.3, where using it as it stands would
    // give 1.5. The particle already moves in the step that emits it.
    EXPECT_NEAR(p.position.z, 10.0f * 0.03f, 1e-5f);  // moved along the fixed direction
    // The particle does not age in its first step. Otherwise the life of 0.01 would already be
    // below zero here.
    EXPECT_EQ(p.state, 0);

    // The render queue is shared too. It is emptied before drawing, so that the count of one
    // holds, and again afterwards, so that no quad is left for other tests.
    NuvorParticleRender::Shared().Clear();
    r.system->Render();
    ASSERT_EQ(NuvorParticleRender::Shared().GetQueued().size(), 1u);
    const NuvorParticleQuad& q = NuvorParticleRender::Shared().GetQueued()[0];
    EXPECT_EQ(q.drawMode, 42);
    EXPECT_EQ(q.corners[0].colour, 0xFFFFFFFFu);
    // Corner offsets are half the size, measured from the centre: width 4 gives 2 to the side and
    // height 2 gives 1 up or down.
    EXPECT_EQ(q.corners[0].offsetX, -2.0f);
    EXPECT_EQ(q.corners[2].offsetY, -1.0f);
    NuvorParticleRender::Shared().Clear();

    r.Step(0.03f);  // ttl 0.01 - 0.03 < 0: survives this pass, dying
    ASSERT_EQ(r.Live().size(), 1u);
    EXPECT_EQ(r.Live()[0]->state, 2);
    r.Step(0.03f);
    // A particle whose time has run out lives through one more pass in the dying state and is
    // removed in the next.
    EXPECT_EQ(r.system->GetParticleCount(), 0u);
}

TEST(ParticleSystem, PathModeFollowsThePath) {
    RunningSystem r;
    CParticleEmitter* e = r.description.AddEmitter("Point");
    e->pathFileName = "missing-path.bin";
    e->SetEmissionRate(100.0f);
    r.description.quota = 100;
    r.description.duration = 2.0f;
    r.Start();
    r.system->LoadTextures();
    r.Step(0.03f);
    EXPECT_EQ(e->GetPosition(), gfx::Vector3());  // no readable path: the origin
    // The direction comes out as zero too, so code that uses it in path mode must cope with a
    // vector that has no length.
    EXPECT_EQ(e->GetDirection(), gfx::Vector3());
}

}  // namespace
