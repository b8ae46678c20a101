// The effect system's files: variant names, load order, the text format, technique fallbacks and
// passes, and the end of the client when an effect cannot be made.
#include "EngineLib/Src/render/ShaderSystem.h"

#include "EngineLib/Src/actor/NuvorRenderRecord.h"
#include "EngineLib/Src/render/NuvorCamera.h"
#include "EngineLib/Src/render/NuvorDevice.h"
#include "platform/gfx/RecordingDevice.h"
#include "support/EngineReports.h"
#include "support/EngineTestKit.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

// Checks the effect layer on two levels: single ShaderEffect objects parsed from text, and the
// shared ShaderSystem driven through a started RecordingEngine, whose device logs calls and keeps
// render states. The binding tests share one order: select an effect, let ShaderSystem push scene,
// material or transform values, then read them back from the current effect by registry key.
// ShaderSystem is reached through Instance(), so tests that leave an effect selected finish with
// OnResetDevice, which leaves none current. The last test reloads from a folder lacking one file
// and traps the exit that follows.
TEST(ShaderSystemFiles, VariantFilesFollowTheDeviceLevels) {
    // shader model 2, NVIDIA 5200, shader model 1, vertex shaders only
    EXPECT_EQ(ShaderSystem::EffectFileName(2, true, false, true, false), "skinningminspec2020.fxo");
    // Only the second flag differs from the call above, and it wins over the first: the suffix
    // turns from 2020 to 1111.
    EXPECT_EQ(ShaderSystem::EffectFileName(2, true, true, true, false), "skinningminspec1111.fxo");
    EXPECT_EQ(ShaderSystem::EffectFileName(9, false, false, false, true), "diffusespecularreflectionminspec110.fxo");
    // With no flag set the name carries no minspec suffix at all.
    EXPECT_EQ(ShaderSystem::EffectFileName(28, false, false, false, false), "nolightmapwithlightmin.fxo");
    EXPECT_EQ(ShaderSystem::EffectFileName(3, false, false, false, false), "skinningdiffusespecularreflectionlights.fxo");
    // Kind 16 gets the same flags that gave kind 2 its 2020 suffix, yet keeps its plain name: not
    // every kind has variants.
    EXPECT_EQ(ShaderSystem::EffectFileName(16, true, false, true, false), "HDRLighting.fxo");
    // An empty name means the kind has no file.
    EXPECT_EQ(ShaderSystem::EffectFileName(4, true, false, true, false), "");

    // The order matters because loading stops at the first failure: what comes earlier stays
    // loaded, what comes later is never made.
    const std::vector<int32_t> full = ShaderSystem::LoadOrder(true);
    ASSERT_EQ(full.size(), 25u);
    EXPECT_EQ(std::vector<int32_t>(full.begin(), full.begin() + 12),
              (std::vector<int32_t>{3, 1, 2, 5, 6, 7, 8, 9, 10, 12, 13, 16}));
    const std::vector<int32_t> low = ShaderSystem::LoadOrder(false);
    EXPECT_EQ(low.size(), 18u);
    // The short list starts with 1, so kind 3, which leads the full list, is not first here.
    EXPECT_EQ(low.front(), 1);
}

// Parses a small effect, then follows its techniques through the device's render states. Passes
// are numbered from 0 within their technique, so in DTwoPass the "like 1" pass is number 2 and
// repeats the one that sets SrcBlend.
TEST(ShaderSystemFiles, AHandWrittenFileGivesTechniquesPassesAndParameters) {
    // The text mixes what the parser has to accept: comment lines and trailing comments, blank
    // lines, two names on one technique, and numbers in decimal or hex (0x5 is read back as 5).
    const std::string text =
        "# two techniques\n"
        "\n"
        "technique DFirst\n"
        "  pass\n"
        "    state ZWriteEnable 0   # no depth\n"
        "technique DTwoPass DTwoPassAgain\n"
        "  pass\n"
        "    state AlphaBlendEnable 0\n"
        "  pass\n"
        "    state AlphaBlendEnable 1\n"
        "    state SrcBlend 0x5\n"
        "  pass like 1\n"
        "    state DestBlend 2\n"
        "parameter gBones\n"
        "parameter g_PerObjBloomScale\n";
    kit::RecordingEngine engine;
    ASSERT_TRUE(engine.Start());
    ShaderEffect effect(3);
    effect.SetDevice(engine.device);
    std::string error;
    ASSERT_TRUE(effect.Parse(text, error)) << error;
    EXPECT_EQ(effect.GetTechniqueNames(), (std::vector<std::string>{"DFirst", "DTwoPass", "DTwoPassAgain"}));
    // Parameters are asked for by registry number: the two declared ones answer to 0 and 89, while
    // 38 is a number the text does not declare.
    EXPECT_TRUE(effect.HasParameter(0));
    EXPECT_TRUE(effect.HasParameter(89));
    EXPECT_FALSE(effect.HasParameter(38));

    // The return value is the technique's number of passes.
    EXPECT_EQ(effect.BeginTechnique("dtwopass"), 3);  // names ignore case
    EXPECT_EQ(engine.device->GetRenderState(gfx::rs::AlphaBlendEnable), 0u);
    effect.Pass(1);
    EXPECT_EQ(engine.device->GetRenderState(gfx::rs::AlphaBlendEnable), 1u);
    EXPECT_EQ(engine.device->GetRenderState(gfx::rs::SrcBlend), 5u);
    // "pass like 1": pass 1's states again, with its own after them.
    engine.device->SetRenderState(gfx::rs::SrcBlend, 1);
    // Both states are spoiled before pass 2 is applied. Otherwise the 1 and 5 left by pass 1 would
    // satisfy the checks even if "like" copied nothing.
    engine.device->SetRenderState(gfx::rs::AlphaBlendEnable, 0);
    effect.Pass(2);
    EXPECT_EQ(engine.device->GetRenderState(gfx::rs::AlphaBlendEnable), 1u);
    EXPECT_EQ(engine.device->GetRenderState(gfx::rs::SrcBlend), 5u);
    EXPECT_EQ(engine.device->GetRenderState(gfx::rs::DestBlend), 2u);
    // Emptying the log first lets an empty log prove that the repeated begin never reached the
    // device.
    engine.device->calls.clear();
    EXPECT_EQ(effect.BeginTechnique("DTWOPASS"), 3);  // already begun: nothing happens
    EXPECT_TRUE(engine.device->calls.empty());
    EXPECT_EQ(effect.BeginTechnique("DTwoPassAgain"), 3);  // the same passes under its second name
    effect.Pass(1);
    EXPECT_EQ(engine.device->GetRenderState(gfx::rs::SrcBlend), 5u);
    // No such technique and no "DM1": the first one.
    EXPECT_EQ(effect.BeginTechnique("DMissing2020"), 1);
    // No Pass call stands between the begin and this read, so DFirst's single state is expected as
    // soon as the technique has begun.
    EXPECT_EQ(engine.device->GetRenderState(gfx::rs::ZWriteEnable), 0u);
    // The effect remembers the name that was asked for, not that of the technique it fell back to.
    EXPECT_EQ(effect.GetTechniqueName(), "DMissing2020");

    // The pass counts tell the two fallbacks apart: DA, the first technique, has one pass and DM1
    // has two, so a result of 2 shows that DM1 is preferred to the first. This effect is given no
    // device; beginning a technique still returns its count.
    ShaderEffect fallback(8);
    ASSERT_TRUE(fallback.Parse("technique DA\n pass\ntechnique DM1\n pass\n pass\n", error)) << error;
    EXPECT_EQ(fallback.BeginTechnique("DNothing"), 2);  // "DM1"
}

// While the water reflection draws, the ground asks for its reflection technique, which the game's
// terrain effect names beside the plain one.
TEST(ShaderSystemFiles, TheWaterReflectionsGroundHasATechniqueOfItsOwnName) {
    kit::RecordingEngine engine;
    ASSERT_TRUE(engine.Start());
    NuvorDevice& device = engine.Device();
    ShaderSystem& shaders = ShaderSystem::Instance();
    EXPECT_FALSE(shaders.CurrentContext().waterReflectionPass);
    device.reflectionPass = true;
    const TechniqueContext reflecting = shaders.CurrentContext();
    // The context is a copy, so it still says "reflecting" after the device's flag is put back.
    // Restoring the flag here keeps it out of the rest of the test.
    device.reflectionPass = false;
    ASSERT_TRUE(reflecting.waterReflectionPass);
    EXPECT_EQ(ShaderSystem::TechniqueName(7, nullptr, 3, "", reflecting).substr(0, 3), "DNL");

    std::ifstream file(std::string(KAVEL_SOURCE_DIR) + "/data/shaders/terrain.fx");
    ASSERT_TRUE(file);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ShaderEffect terrain(7);
    std::string error;
    ASSERT_TRUE(terrain.Parse(text, error)) << error;
    const std::vector<std::string> names = terrain.GetTechniqueNames();
    // Compares eight names, four layer counts with and without the reflection, against the file's
    // own list. Beginning a technique would not reveal a missing name, because it quietly falls
    // back to another one.
    for (int layers = 1; layers <= 4; ++layers) {
        TechniqueContext plain = reflecting;
        plain.waterReflectionPass = false;
        for (const TechniqueContext& c : {plain, reflecting}) {
            const std::string name = ShaderSystem::TechniqueName(7, nullptr, layers, "", c);
            EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
        }
    }
}

// The effects' matrices follow the camera; with the reflection clip on, the kinds drawn into the
// water reflection take the clipped projection and the others keep the plain one.
TEST(ShaderTransforms, TheClipProjectionReachesOnlyTheReflectedKinds) {
    kit::RecordingEngine engine;
    ASSERT_TRUE(engine.Start([](gfx::RecordingDevice& d) {
        d.caps.vertexShaderVersion = gfx::caps::VertexShaderVersion(2, 0);
        d.caps.pixelShaderVersion = gfx::caps::PixelShaderVersion(2, 0);
    }));
    NuvorCamera& camera = engine.Camera();
    camera.SetLookAt(100.0f, 500.0f, 100.0f, 400.0f, 300.0f, 900.0f);
    // The plane is y = 200; the eye, at y = 500, lies 300 above it.
    camera.clipPlane = gfx::Plane{0.0f, 1.0f, 0.0f, -200.0f};
    ShaderSystem& shaders = ShaderSystem::Instance();
    const gfx::Matrix4 world = gfx::Translation(1000.0f, 0.0f, 0.0f);
    // Sets the clip flag before SetTransforms, since the matrices are worked out in that call,
    // then joins both projection matrices into one list. A matrix the effect holds no value for is
    // left out. An effect must already be selected, as GetCurrent is used without a null check.
    const auto matrices = [&](bool clip) {
        camera.reflectionClip = clip;
        shaders.SetTransforms(world);
        std::vector<float> out;
        for (const char* name : {"gmatViewProj", "gmatWorldViewProj"})
            if (const std::vector<float>* v = shaders.GetCurrent()->GetValue(ShaderEffect::RegistryKey(name)))
                out.insert(out.end(), v->begin(), v->end());
        return out;
    };
    // For kinds missing from this list the matrices must be identical with the clip on and off.
    const std::vector<int32_t> clipped = {1, 2, 3, 5, 6, 7, 8, 9, 18, 23, 24, 25, 27, 28, 29};
    for (int32_t kind = 1; kind <= 29; ++kind) {
        // Ids without an effect, such as 4, are passed over.
        if (!shaders.SelectEffect(kind)) continue;
        // The two calls run from left to right, so the clip is still on when this line ends.
        const std::vector<float> plain = matrices(false), withClip = matrices(true);
        ASSERT_FALSE(plain.empty()) << kind;
        const bool isClipped = std::find(clipped.begin(), clipped.end(), kind) != clipped.end();
        // A difference in either matrix is enough to count as clipped, because the joined lists
        // are compared whole.
        EXPECT_EQ(plain != withClip, isClipped) << "kind " << kind;
    }
    camera.reflectionClip = false;
    // The static meshes' world is relative to the eye; the dome's view has no translation.
    ASSERT_TRUE(shaders.SelectEffect(8));
    shaders.SetTransforms(world);
    const std::vector<float>* relative = shaders.GetCurrent()->GetValue(ShaderEffect::RegistryKey("gmatWorld"));
    ASSERT_TRUE(relative && relative->size() == 16u);
    // Elements 12 to 14 are the translation. World x 1000 minus eye x 100 gives 900, and world y 0
    // minus eye y 500 gives -500.
    EXPECT_FLOAT_EQ((*relative)[12], 900.0f);
    EXPECT_FLOAT_EQ((*relative)[13], -500.0f);
    ASSERT_TRUE(shaders.SelectEffect(10));
    shaders.SetTransforms(world);
    const std::vector<float>* still = shaders.GetCurrent()->GetValue(ShaderEffect::RegistryKey("gmatView"));
    ASSERT_TRUE(still && still->size() == 16u);
    EXPECT_EQ((*still)[12], 0.0f);
    EXPECT_EQ((*still)[14], 0.0f);
    // For kind 10 the combined matrix is expected to be the world matrix itself, without view or
    // projection; its 16 floats are read in a row from m[0][0].
    EXPECT_EQ(*shaders.GetCurrent()->GetValue(ShaderEffect::RegistryKey("gmatWorldViewProj")),
              std::vector<float>(&world.m[0][0], &world.m[0][0] + 16));
    shaders.OnResetDevice();
}

// Copies a parameter of the current effect, or gives an empty list when it has no value. Callers
// check the size before indexing, and an effect must be selected first.
std::vector<float> Value(const ShaderSystem& shaders, const char* name) {
    const std::vector<float>* v = shaders.GetCurrent()->GetValue(ShaderEffect::RegistryKey(name));
    return v ? *v : std::vector<float>();
}

// Runs the same scene settings twice, on a device with shader versions 2.0 and on one with none,
// because the specular rule depends on it.
TEST(ShaderBinding, SceneValuesFollowTheKindAndTheDevice) {
    for (const bool shaders2 : {true, false}) {
        kit::RecordingEngine engine;
        // The unary plus turns a lambda without captures into a plain function pointer, so that
        // two lambdas of different types can share this variable.
        void (*script)(gfx::RecordingDevice&) = +[](gfx::RecordingDevice& d) {
            d.caps.vertexShaderVersion = gfx::caps::VertexShaderVersion(2, 0);
            d.caps.pixelShaderVersion = gfx::caps::PixelShaderVersion(2, 0);
        };
        if (!shaders2)
            script = +[](gfx::RecordingDevice& d) {
                d.caps.vertexShaderVersion = 0;
                d.caps.pixelShaderVersion = 0;
            };
        ASSERT_TRUE(engine.Start(script));
        NuvorDevice& device = engine.Device();
        ASSERT_EQ(device.HasNoShaders(), !shaders2);
        device.SetFog(1, 3, 0, 0, 0, 0.25f, 0.5f, 0);
        device.SetAmbientScale(2.0f);
        device.SetSceneMaterialSpecular(0.4f, 0.2f, 0.1f, 8.0f);
        NuvorCamera& camera = engine.Camera();
        camera.casterColor[0] = 51.0f;
        camera.casterColor[3] = 255.0f;
        ShaderSystem& shaders = ShaderSystem::Instance();
        const float nearPlane = camera.GetNear(), farPlane = camera.GetFar();
        for (int32_t kind : {2, 18, 24}) {
            if (!shaders.SelectEffect(kind)) continue;
            shaders.SetSceneParameters();
            const std::vector<float> fog = Value(shaders, "gFogStartEnd");
            ASSERT_EQ(fog.size(), 4u) << kind;
            // Fog distances are given as fractions of the span between the near and far planes.
            // With near 10 and far 1010, a fraction of 0.25 would give 260.
            EXPECT_FLOAT_EQ(fog[0], nearPlane + (farPlane - nearPlane) * 0.25f);
            EXPECT_FLOAT_EQ(fog[1], nearPlane + (farPlane - nearPlane) * 0.5f);
            // Without any shaders the specular is halved; else scaled by the ambient scale.
            const std::vector<float> specular = Value(shaders, "material.specular");
            ASSERT_EQ(specular.size(), 4u) << kind;
            // With shaders, 0.4 times the ambient scale 2 gives 0.8. Without them 0.4 is halved to
            // 0.2 and the scale plays no part.
            EXPECT_FLOAT_EQ(specular[0], shaders2 ? 0.8f : 0.2f) << kind;
            EXPECT_EQ(Value(shaders, "geyePosition"), std::vector<float>(4, 0.0f)) << kind;
        }
        if (shaders.SelectEffect(19)) {
            shaders.SetSceneParameters();
            const std::vector<float> tint = Value(shaders, "gTFactor");
            ASSERT_EQ(tint.size(), 4u);
            // The caster colour counts from 0 to 255 and the effect takes 0 to 1: 51 / 255 is 0.2,
            // and 255 / 255 is 1.
            EXPECT_FLOAT_EQ(tint[0], 0.2f);
            EXPECT_FLOAT_EQ(tint[3], 1.0f);
        }
        // Done in each round, before this round's engine is destroyed and the next one starts.
        shaders.OnResetDevice();
    }
}

TEST(ShaderBinding, MaterialValuesByKind) {
    kit::RecordingEngine engine;
    ASSERT_TRUE(engine.Start([](gfx::RecordingDevice& d) {
        d.caps.vertexShaderVersion = gfx::caps::VertexShaderVersion(2, 0);
        d.caps.pixelShaderVersion = gfx::caps::PixelShaderVersion(2, 0);
    }));
    kit::EngineReportRecorder reports;
    ShaderSystem& shaders = ShaderSystem::Instance();
    ASSERT_TRUE(shaders.SelectEffect(3));
    NuvorRenderRecord material;  // every handle empty
    const float glow[4] = {0.7f, 0.7f, 0.7f, 0.7f};
    // A known bloom value is stored beforehand, so that the later read can tell "left alone" from
    // "overwritten". It comes before the log position is taken, which keeps its own call out of
    // the lines examined.
    shaders.GetCurrent()->SetVector(effectparam::Bloom, glow);
    const size_t before = engine.device->calls.size();
    shaders.SetMaterial(material, 3.0f);
    // No first texture binds no "Tex0"; no third unbinds "Tex1" and leaves the bloom as it was.
    const std::vector<std::string> calls(engine.device->calls.begin() + ptrdiff_t(before), engine.device->calls.end());
    // Matches whole log lines, and only those written by the SetMaterial call above.
    const auto told = [&](const std::string& text) { return std::find(calls.begin(), calls.end(), text) != calls.end(); };
    EXPECT_TRUE(told("effect 3 texture 12 null"));
    EXPECT_FALSE(told("effect 3 texture 11 set"));
    EXPECT_FALSE(told("effect 3 texture 11 null"));
    EXPECT_EQ(Value(shaders, "g_PerObjBloomScale")[0], 0.7f);
    EXPECT_TRUE(reports.Reports().empty());
    // A handle of no loaded texture reports code 4 and ends the material's binding.
    material.diffuse = ResHandle(0x00020001u, 77);
    shaders.SetMaterial(material, 3.0f);
    // The report is recognised by the 77 that the handle was made with.
    EXPECT_TRUE(reports.Any("77"));
    // Bones go to the skinned kinds only.
    ASSERT_TRUE(shaders.SelectEffect(8));
    const gfx::Matrix4 bones[2];
    shaders.SetBones(bones, 2);
    // Null means the parameter was never given a value: kind 8 ignored the bones.
    EXPECT_EQ(shaders.GetCurrent()->GetValue(effectparam::Bones), nullptr);
    shaders.OnResetDevice();
}

// Walks through losing and resetting the device: the loss ends the begun technique, and the reset
// then clears the current effect and the system's technique name.
TEST(ShaderBinding, ADeviceResetEndsBegunTechniquesAndForgetsTheCurrentEffect) {
    kit::RecordingEngine engine;
    ASSERT_TRUE(engine.Start([](gfx::RecordingDevice& d) {
        d.caps.vertexShaderVersion = gfx::caps::VertexShaderVersion(2, 0);
        d.caps.pixelShaderVersion = gfx::caps::PixelShaderVersion(2, 0);
    }));
    ShaderSystem& shaders = ShaderSystem::Instance();
    ASSERT_TRUE(shaders.SelectEffect(3));
    // The pointer is kept because GetCurrent returns null after the reset, while the effect object
    // itself lives on and is looked at again.
    ShaderEffect* effect = shaders.GetCurrent();
    NuvorRenderRecord material;
    ASSERT_GT(shaders.SelectTechnique(material, 0, ""), 0);
    ASSERT_FALSE(effect->GetTechniqueName().empty());
    shaders.OnLostDevice();
    EXPECT_TRUE(effect->GetTechniqueName().empty());
    shaders.OnResetDevice();
    EXPECT_EQ(shaders.GetCurrent(), nullptr);
    EXPECT_TRUE(shaders.GetTechniqueName().empty());
    // Selecting again begins the technique anew.
    ASSERT_TRUE(shaders.SelectEffect(3));
    EXPECT_GT(shaders.SelectTechnique(material, 0, ""), 0);
    EXPECT_FALSE(effect->GetTechniqueName().empty());
    // Ending the effect gives the fixed pipeline back its fog as the device keeps it.
    engine.device->SetRenderState(gfx::rs::FogTableMode, gfx::fog::Exp2);
    // Both fog states are set to values EndEffect must change, so the checks cannot pass on what
    // was there before.
    engine.device->SetRenderState(gfx::rs::FogVertexMode, gfx::fog::None);
    shaders.EndEffect();
    EXPECT_EQ(engine.device->GetRenderState(gfx::rs::FogTableMode), gfx::fog::None);
    EXPECT_EQ(engine.device->GetRenderState(gfx::rs::FogVertexMode), uint32_t(engine.Device().GetFogMode()));
    EXPECT_EQ(engine.Device().GetFogMode(), 3);
    shaders.OnResetDevice();
}

TEST(ShaderSystemFiles, MalformedTextFailsWithItsLine) {
    // The less obvious cases: 99999999999 is beyond the 32-bit limit of 4294967295; "like 1" in
    // the second pass names that pass itself, as counting starts at 0; and "-0" is refused for its
    // sign although its value is zero.
    const char* const bad[] = {
        "pass\n",                                    // before any technique
        "technique DM1\n  state ZEnable 1\n",        // state outside a pass
        "technique DM1\n pass\n state Bogus 1\n",    // unknown state
        "technique DM1\n pass\n state ZEnable -1\n",  // not a number
        "technique DM1\n pass\n state ZEnable 1x\n",
        "technique DM1\n pass\n state ZEnable 99999999999\n",
        "technique DM1\n",                           // no pass
        "technique\n pass\n",                        // no name
        "parameter gNothing\n",                      // not in the registry
        "shader main\n",                             // unknown word
        "technique DM1\n pass like 0\n",             // no earlier pass to repeat
        "technique DM1\n pass\n pass like 1\n",      // only an earlier one
        "technique DM1\n pass\n pass as 0\n",
        "technique DM1\n pass\n pass like -0\n",
    };
    for (const char* text : bad) {
        // A new effect for each text, so nothing from one parse can carry over to the next.
        ShaderEffect effect(1);
        std::string error;
        EXPECT_FALSE(effect.Parse(text, error)) << text;
        EXPECT_FALSE(error.empty()) << text;
        // Failure is all or nothing: several texts hold a valid technique and pass before the bad
        // line, and the effect still must not count as loaded.
        EXPECT_FALSE(effect.IsLoaded()) << text;
    }
}

// Covers a complete start-up first and then a load that fails. The recorders are set up before the
// engine so that they also catch what is raised during its start.
TEST(ShaderSystemFiles, StartUpLoadsEveryEffectAndAMissingFileEndsTheClient) {
    kit::EngineReportRecorder reports;
    kit::MessageBoxRecorder boxes;
    kit::RecordingEngine engine;
    ASSERT_TRUE(engine.Start());
    ShaderSystem& shaders = ShaderSystem::Instance();
    for (int32_t id : ShaderSystem::LoadOrder(true)) EXPECT_TRUE(shaders.IsLoaded(id)) << id;
    EXPECT_FALSE(shaders.IsLoaded(4));

    // The skinned default's two-pass technique applies passes 0 and 1.
    ASSERT_TRUE(shaders.SelectEffect(3));
    NuvorRenderRecord material;
    EXPECT_EQ(shaders.GetCurrent()->BeginTechnique("DTwoPass"), 2);
    // Drops whatever the begin logged, so each count of 1 below comes from ApplyPass alone.
    engine.device->calls.clear();
    shaders.ApplyPass(0, 2);
    shaders.ApplyPass(1, 2);
    EXPECT_EQ(engine.device->CountCalls("effect 3 apply pass 0"), 1u);
    EXPECT_EQ(engine.device->CountCalls("effect 3 apply pass 1"), 1u);
    shaders.EndEffect();
    // An id without an effect leaves none current and the dependent calls do nothing.
    EXPECT_FALSE(shaders.SelectEffect(14));
    // With no effect current the result is 0 passes rather than an error.
    EXPECT_EQ(shaders.SelectTechnique(material, 0, ""), 0);

    kit::TempDataRoot root;
    // Writes the whole set of files first and then takes one away, leaving the missing file as the
    // only difference from a good folder.
    kit::WriteShaderFiles(root.Path());
    std::filesystem::remove(root.Path() + "/shaderbin/LightMap.fxo");
    // Throws out the effects loaded at start-up. Without this the IsLoaded checks at the end could
    // be answered by the earlier load.
    shaders.Clear();
    // Turns the client's exit into an exception, so the test process survives and can look at the
    // exit code, the message box and the reports.
    kit::ExitTrap trap;
    try {
        shaders.LoadEffects(root.Path());
        FAIL() << "the client went on without an effect";
    } catch (const kit::ExitTrap::Exited& exited) {
        EXPECT_NE(exited.code, 0);
    }
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "create shader  failed -- 88760866");
    EXPECT_EQ(boxes.Boxes()[0].caption, "error");
    bool reported = false;
    for (const auto& report : reports.Reports()) reported = reported || report.subject == "shadercreationfail";
    EXPECT_TRUE(reported);
    // The effects loaded before the missing one stay; the rest were never made.
    EXPECT_TRUE(shaders.IsLoaded(3));
    EXPECT_FALSE(shaders.IsLoaded(26));
}

}  // namespace
