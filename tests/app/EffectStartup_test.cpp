// The real client loads the effect files that the project's tools generate into its game folder.
#include "Etc/EffectEngine/Src/EffectFileReader.h"
#include "Etc/EffectEngine/Src/ParticleFactoryRegistry.h"
#include "Etc/EffectEngine/Src/ParticleSystem.h"
#include "platform/FileSystem.h"
#include "support/ArchiveWriter.h"
#include "support/ClientProcess.h"
#include "support/EffectFiles.h"
#include "support/LoopbackServers.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

TEST(EffectStartup, ClientLoadsTheGeneratedEffectFilesFromItsGameFolder) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    std::string why;
    ASSERT_TRUE(kit::MakeGeneratedGameFolder(root, why)) << why;
    ASSERT_TRUE(root.Exists("data/KavelEffectFile.ebf"));
    ASSERT_TRUE(root.Exists("data/KavelProgEffectFile.pef"));
    ASSERT_TRUE(root.Exists("data/EtcEffect.bin"));
    ASSERT_TRUE(root.Exists("data/GameEffect.bin"));
    ASSERT_TRUE(root.Exists("data/KavelSwordEffectFindMap.eef"));
    // What the tool wrote reads back as the source says.
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(plat::ReadWholeFile(root.Path() + "/data/KavelEffectFile.ebf", bytes));
    EffectTemplateManager templates;
    CEffectFileReader reader;
    CParticleFactoryRegistry factories(nullptr);
    factories.RegisterDefaults();
    ASSERT_EQ(reader.LoadEffectData(bytes.data(), bytes.size(), &templates), 10);
    // The three NPC quest marks, each on its own one-colour picture in the effect bitmap folder.
    for (const char* mark : {"Quest_Open", "Quest_Success", "Quest_Ing"}) {
        const CEffectTemplate* effect = templates.FindTemplate(mark);
        ASSERT_NE(effect, nullptr) << mark;
        ASSERT_EQ(effect->polygonDefs.size(), 1u) << mark;
        const std::string texture = effect->polygonDefs[0]->GetTextureFileName();
        EXPECT_TRUE(root.Exists("bitmaps/effect/" + texture)) << texture;
        EXPECT_EQ(effect->polygonDefs[0]->GetKeyCount(1), 1) << mark;
    }
    // The critical burst plays once, on its own picture there too.
    const CEffectTemplate* critical = templates.FindTemplate("Kavel_Sample_Critical");
    ASSERT_NE(critical, nullptr);
    ASSERT_EQ(critical->polygonDefs.size(), 1u);
    EXPECT_TRUE(root.Exists("bitmaps/effect/" + critical->polygonDefs[0]->GetTextureFileName()));
    EXPECT_EQ(critical->polygonDefs[0]->GetKeyCount(0), 1);
    const CEffectTemplate* hit = templates.FindTemplate("Kavel_Sample_Hit");
    ASSERT_NE(hit, nullptr);
    ASSERT_EQ(hit->polygonDefs.size(), 1u);
    EXPECT_EQ(hit->polygonDefs[0]->GetTextureFileName(), "hit_flash.dds");
    EXPECT_EQ(hit->polygonDefs[0]->frameColumns, 4);
    EXPECT_EQ(hit->polygonDefs[0]->GetKey(0, 0)->endColor.a, 0);
    ASSERT_EQ(hit->simpleParticleDefs.size(), 1u);
    EXPECT_FLOAT_EQ(hit->simpleParticleDefs[0]->params.sourcePoint.y, 50.0f);
    EXPECT_EQ(hit->soundDefs[0]->GetSoundName(), "hit_flash.wav");
    const CEffectTemplate* aura = templates.FindTemplate("Kavel_Sample_Aura");
    ASSERT_NE(aura, nullptr);
    EXPECT_EQ(aura->polygonDefs[0]->GetFirstBoneName(), "Bip01 Spine");
    EXPECT_EQ(aura->polygonDefs[0]->GetKeyCount(2), 1);
    // All ten emitter kinds (an unknown one passed over) and the five affector kinds, one emitter on
    // a motion path the tool laid into the effect bitmap folder.
    const CParticleSystemTemplate& dust = aura->particleDefs[0]->description;
    ASSERT_EQ(dust.GetEmitterCount(), 11);
    EXPECT_EQ(dust.GetAffectorCount(), 5);
    EXPECT_EQ(dust.GetEmitter(9)->GetTypeName(), "BoneTraceLineEmitter");
    EXPECT_EQ(dust.GetEmitter(10)->pathFileName, "aura_orbit.pth");
    CPathFile orbit;
    ASSERT_TRUE(orbit.Read(root.Path() + "/bitmaps/effect/aura_orbit.pth"));
    EXPECT_EQ(orbit.GetKind(), 2);
    EXPECT_EQ(orbit.GetPoints().size(), 5u);
    kit::ShownClient client;
    ASSERT_TRUE(client.Show(root, why)) << why;
    // The sample effects of mixed versions and four programmatic trails (data/effect/effects.txt),
    // two model effects and two far sounds (data/tables).
    EXPECT_NE(client.Stderr().find("effect system: 10 effect templates, 4 programmatic effects, 2 model effects, "
                                   "2 far sounds, 11 particle emitters, 5 particle affectors, 11 catalogue effects"),
              std::string::npos)
        << client.Stderr();
    EXPECT_TRUE(client.Close(why)) << why;
}

// A particle trailer that claims more records than the file holds: the client reports it once to the
// report host and runs on.
TEST(EffectStartup, ClientReportsACutParticleTrailerOnceAndRunsOn) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    kit::HttpTestServer http;
    std::string why;
    ASSERT_TRUE(kit::MakeGeneratedGameFolder(root, why, "setvariable BugReportHost " + http.HostPort() + "\n")) << why;
    kit::EffectRecord e;
    e.name = "Cut";
    kit::EffectDefinitionRecord particles;
    particles.kind = kit::EffectKind::Particle;
    particles.headName = "Particle";
    particles.emitterRecords = {kit::EmitterRecord()};
    particles.claimedEmitters = 1000;
    e.definitions = {particles};
    root.WriteFile("data/KavelEffectFile.ebf", kit::EffectFileBytes({e}));
    kit::ShownClient client;
    ASSERT_TRUE(client.Show(root, why)) << why;
    ASSERT_TRUE(http.WaitForRequests(1, 5000)) << client.Stderr();
    EXPECT_TRUE(client.Close(why)) << why;
    const auto requests = http.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_NE(requests[0].body.find("past%20the%20end"), std::string::npos) << requests[0].body;
}

// A damaged bundle in the effect model folder: the client reports that bundle's load once to the
// report host when the effect system starts, and runs on.
TEST(EffectStartup, ClientReportsADamagedEffectBundleAndRunsOn) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY";
    kit::TempDataRoot root;
    kit::HttpTestServer http;
    std::string why;
    ASSERT_TRUE(kit::MakeGeneratedGameFolder(root, why, "setvariable BugReportHost " + http.HostPort() + "\n")) << why;
    // The game runs on its archives: the bundles of "model\effect\bin" are listed from the
    // "effect\Bin\" archive. This one is of an old bundle version.
    kit::ArchiveSet set(root);
    set.Add("effect\\Bin\\", "effect.pak").AddFile("Broken_Fire.qbf", std::string("\x01\x00\x00\x00", 4));
    set.Write();
    std::filesystem::remove(root.Path() + "/Tam.cfg");
    std::filesystem::rename(root.Path() + "/tam.cfg", root.Path() + "/Tam.cfg");
    kit::ShownClient client;
    ASSERT_TRUE(client.Show(root, why)) << why;
    ASSERT_TRUE(http.WaitForRequests(1, 5000)) << client.Stderr();
    EXPECT_NE(client.Stderr().find("1 effect model bundles"), std::string::npos) << client.Stderr();
    EXPECT_TRUE(client.Close(why)) << why;
    const auto requests = http.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_NE(requests[0].body.find("broken_fire.qbf"), std::string::npos) << requests[0].body;
    EXPECT_NE(requests[0].body.find("Old%20Version%20QBF%20File"), std::string::npos) << requests[0].body;
}

}  // namespace
