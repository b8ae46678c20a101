// The effect resource manager, the textured, model and sound elements, the render units with their
// blend states, and the flying-object base.
#include "EngineLib/Src/render/NuvorParticleRender.h"
#include "Etc/EffectEngine/Src/EffectEngineHost.h"
#include "Etc/EffectEngine/Src/EffectInstance.h"
#include "Etc/EffectEngine/Src/EffectRenderUnit.h"
#include "Etc/EffectEngine/Src/EffectResourceMgr.h"
#include "Etc/EffectEngine/Src/EffectTemplate.h"
#include "Etc/EffectEngine/Src/PolygonShape.h"
#include "Etc/EffectEngine/Src/SoundElement.h"
#include "Etc/EffectEngine/Src/UFO_Entity.h"
#include "platform/gfx/GfxTypes.h"
#include "platform/gfx/RecordingDevice.h"
#include "support/EffectFiles.h"
#include "support/EngineReports.h"
#include "support/EngineTestKit.h"
#include "support/ModelFiles.h"
#include "support/TextureFiles.h"
#include "EngineLib/Src/actor/NuvorActorInstance.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Starts a recording engine on a temporary folder and makes its root the host of the effect
// engine. The folder is declared before the engine, so it is destroyed after it.
struct ResourceFixture : ::testing::Test {
    void SetUp() override {
        ASSERT_TRUE(engine.Start(nullptr, (root.Path() + "/client").c_str()));
        SetEffectEngineHost(engine.root.get(), nullptr);
    }
    // Clears the host before the fixture's members go, so that no later test finds a pointer to a
    // destroyed engine root.
    void TearDown() override { SetEffectEngineHost(nullptr, nullptr); }
    // The game path of a file written below the engine's root.
    std::string Write(const std::string& relative, const std::string& bytes) {
        root.WriteFile(relative, bytes);
        // The slashes of the whole path are turned, the root's included: bitmaps/effect/a.qtx
        // comes back as the root path followed by \bitmaps\effect\a.qtx.
        std::string path = std::string(engine.root->GetRootPath()) + "\\" + relative;
        for (char& c : path)
            if (c == '/') c = '\\';
        return path;
    }
    std::string Texture() {
        kit::DdsDesc desc;
        desc.width = desc.height = 8;
        return kit::QtxFile(desc);
    }

    kit::TempDataRoot root;
    kit::EngineReportRecorder reports;
    kit::RecordingEngine engine;
    kit::EffectClock clock;
};

TEST_F(ResourceFixture, TexturesLoadOncePerKeyAndPathAndAFailedLoadIsReportedAndNotRecorded) {
    EffectResourceMgr resources(engine.root.get());
    const std::string a = Write("bitmaps/effect/a.qtx", Texture());
    const std::string b = Write("bitmaps/effect/b.qtx", Texture());
    resources.RegisterTexture(a, 3, 1);
    const EffectResourceMgr::Handle first = resources.GetTextureHandle(3, 1);
    ASSERT_FALSE(EffectResourceMgr::IsNullHandle(first));
    resources.RegisterTexture(a, 3, 1);
    EXPECT_EQ(resources.GetTextureCount(), 1u);
    EXPECT_EQ(resources.GetTextureHandle(3, 1), first);
    resources.RegisterTexture(b, 3, 1);  // a new path reloads under the same key
    EXPECT_EQ(resources.GetTextureCount(), 1u);
    EXPECT_NE(resources.GetTextureHandle(3, 1), first);
    EXPECT_EQ(*resources.GetTexturePath(3, 1), b);
    EXPECT_TRUE(reports.Reports().empty());

    // A name the engine has no loader for gets the null handle.
    const std::string missing = std::string(engine.root->GetRootPath()) + "\\bitmaps\\effect\\none.dds";
    // Counts over the whole report list each time, so the expected numbers are running totals, 1
    // and then 2. Both the message and the source path must match, which leaves out reports that
    // come from elsewhere about the same file.
    auto ours = [&] {
        int n = 0;
        for (const auto& r : reports.Reports())
            if (r.body.find("Invalid Handle res : " + missing) != std::string::npos &&
                r.body.find("Etc/EffectEngine/Src/EffectResourceMgr") != std::string::npos)
                ++n;
        return n;
    };
    resources.RegisterTexture(missing, 4, 0);
    EXPECT_TRUE(EffectResourceMgr::IsNullHandle(resources.GetTextureHandle(4, 0)));
    EXPECT_EQ(resources.GetTextureCount(), 1u);
    EXPECT_EQ(ours(), 1);
    // A failed reload keeps the old name and handle, so the next registration tries again.
    const EffectResourceMgr::Handle kept = resources.GetTextureHandle(3, 1);
    EXPECT_FALSE(resources.ChangeTexture(missing, 3, 1));
    EXPECT_EQ(resources.GetTextureHandle(3, 1), kept);
    EXPECT_EQ(*resources.GetTexturePath(3, 1), b);
    EXPECT_EQ(ours(), 2);
    EXPECT_FALSE(resources.ChangeTexture(a, 9, 9));  // no such key
}

TEST_F(ResourceFixture, LooseBundlesAreFiledLowerCaseAndModelElementsFindThemOrEnd) {
    kit::QbfBundle bundle;
    Write("model/effect/bin/FIRE01.QBF", bundle.Bytes());
    Write("model/effect/bin/notes.txt", "not a bundle");
    // The manager collects the bundles without a further call, so the files have to be in place
    // before it is constructed. The text file lies in the same folder and must not count.
    EffectResourceMgr resources(engine.root.get());
    EXPECT_EQ(resources.GetModelBundleCount(), 1u);
    EXPECT_NE(resources.FindModelBundle("fire01.qbf"), nullptr);
    EXPECT_EQ(resources.FindModelBundle("FIRE01.QBF"), nullptr);

    CEffectTemplate effect;
    // One name matches a bundle apart from its case, the other matches none. FIRE01.qbf is found
    // although FindModelBundle does not fold case, so the element has to lower the name before
    // asking.
    for (const char* model : {"FIRE01.qbf", "water.qbf"}) {
        auto* def = new CPolygonElementDef();
        def->kindName = "SEP_Model";
        def->texts[4] = model;
        def->AddKey(1)->duration = 1.0f;
        // The template takes the raw pointer over and keeps it in polygonDefs, so the test must
        // not delete def.
        effect.AddPolygonDef(def);
    }
    // Prepare works out totals from the keys, so it runs after the last key and definition are in
    // and before an instance is made.
    effect.Prepare();
    std::unique_ptr<CEffectInstance> instance(effect.CreateInstance());
    ASSERT_EQ(instance->shapes.size(), 2u);
    auto* found = dynamic_cast<CModelElement*>(instance->shapes[0].get());
    auto* lost = dynamic_cast<CModelElement*>(instance->shapes[1].get());
    ASSERT_TRUE(found && lost);
    EXPECT_TRUE(found->Update(0.1f, 1.0f));
    EXPECT_EQ(found->GetBundle(), resources.FindModelBundle("fire01.qbf"));
    EXPECT_FALSE(lost->Update(0.1f, 1.0f));  // no bundle: the element ends at its start
}

TEST_F(ResourceFixture, ModelElementsMakeAnInstanceOfTheirBundleAndPlaceIt) {
    for (const auto& [path, bytes] : kit::TwoBoneModelFiles()) Write("model/effect/" + path, bytes);
    EffectResourceMgr resources(engine.root.get());
    ASSERT_NE(resources.FindModelBundle("two.qbf"), nullptr);
    CEffectTemplate effect;
    auto* def = new CPolygonElementDef();
    def->kindName = "SEP_Model";
    def->texts[4] = "TWO.QBF";
    def->basePosition = {1, 2, 3};
    def->flags[CEffectElementDef::kScaleFlag] = 1;
    def->flags[CEffectElementDef::kPositionFlag] = 1;
    KeyFrame* key = def->AddKey(1);
    key->duration = 10.0f;
    // Start and end are equal, so the position does not depend on how far the update has moved
    // through the key: x is 10 + 1 = 11 at any time.
    key->startPosition = key->endPosition = {10, 0, 0};
    effect.AddPolygonDef(def);
    effect.Prepare();
    std::unique_ptr<CEffectInstance> instance(effect.CreateInstance());
    auto* model = dynamic_cast<CModelElement*>(instance->shapes[0].get());
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->GetModelInstance(), nullptr);
    ASSERT_TRUE(model->Update(0.1f, 1.0f));
    NuvorActorInstance* made = model->GetModelInstance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetCore(), resources.FindModelBundle("two.qbf"));
    EXPECT_EQ(made->GetId(), CModelElement::kActorId);
    // No owner: the key's position plus the definition's first vector, at scale 1.
    EXPECT_TRUE(made->IsPlaced());
    EXPECT_FLOAT_EQ(made->GetPosition().x, 11.0f);
    EXPECT_FLOAT_EQ(made->GetPosition().y, 2.0f);
    EXPECT_FLOAT_EQ(made->GetPosition().z, 3.0f);
    EXPECT_FLOAT_EQ(made->GetWorld()._11, 1.0f);
    gfx::Vector3 tip;
    ASSERT_TRUE(made->GetBonePosition("Tip", tip));
    EXPECT_FALSE(made->GetBonePosition("Bip01 Head", tip));
}

TEST_F(ResourceFixture, TexturedElementsRegisterTheirTextureAndScrollOnlyFlaggedChannels) {
    EffectResourceMgr resources(engine.root.get());
    Write("bitmaps/effect/glow.qtx", Texture());
    CEffectTemplate effect;
    effect.templateNumber = 5;
    auto* def = new CPolygonElementDef();
    def->kindName = "SEP_Quad";
    def->texts[1] = "glow.qtx";
    def->frameColumns = 2;
    def->frameRows = 2;
    def->flags[CEffectElementDef::kExtra2Flag] = 1;
    KeyFrame* key = def->AddKey(1);
    key->duration = 10.0f;
    // Set although its flag stays clear: u must not move by it, while v, whose flag is set, moves
    // by extraValue2.
    key->extraValue1 = 0.25f;
    key->extraValue2 = 0.5f;
    effect.AddPolygonDef(def);
    effect.Prepare();
    std::unique_ptr<CEffectInstance> instance(effect.CreateInstance());
    auto* shape = static_cast<CTexturedElement*>(instance->shapes[0].get());
    EXPECT_EQ(shape->GetTextureHandle(), resources.GetTextureHandle(5, 0));
    EXPECT_FALSE(EffectResourceMgr::IsNullHandle(shape->GetTextureHandle()));
    EXPECT_EQ(shape->GetAnimator().GetColumns(), 2u);
    clock.Advance(0.1);
    ASSERT_TRUE(shape->Update(0.1f, 1.0f));
    ASSERT_TRUE(shape->Update(0.1f, 1.0f));
    // u stays 0, 0, 1, 1 (flag clear); v moves by extra value 2 each update.
    EXPECT_FLOAT_EQ(shape->GetScrollCorner(2).u, 1.0f);
    EXPECT_FLOAT_EQ(shape->GetScrollCorner(0).u, 0.0f);
    // Two updates of 0.5 shift v by 1.0 in all. The time step of 0.1 does not scale the shift, or
    // it would be only 0.1. Corners 0 and 1 stay one texture height apart, at 0 and -1.
    EXPECT_FLOAT_EQ(shape->GetScrollCorner(0).v, 0.0f);
    EXPECT_FLOAT_EQ(shape->GetScrollCorner(1).v, -1.0f);

    // A texture name that climbs out of the effect bitmaps is not asked for.
    Write("secret.qtx", Texture());
    CEffectTemplate other;
    other.templateNumber = 6;
    auto* outside = new CPolygonElementDef();
    outside->kindName = "SEP_Quad";
    // The name leads two folders up to a file that was really written there, so the null handle
    // cannot come from a missing file.
    outside->texts[1] = "..\\..\\secret.qtx";
    other.AddPolygonDef(outside);
    other.Prepare();
    std::unique_ptr<CEffectInstance> climbing(other.CreateInstance());
    EXPECT_EQ(static_cast<CTexturedElement*>(climbing->shapes[0].get())->GetTextureHandle(), (std::array<int, 2>{-1, -1}));
    EXPECT_EQ(resources.GetTextureCount(), 1u);
}

TEST(SoundElement, VolumeByNameAndNumbersCycleThrough6000) {
    kit::EffectClock clock;
    CEffectTemplate effect;
    // The names differ only in the case of the first letter, and the lower-case one gets full
    // volume while the other gets 0.7, so the name check is case-sensitive.
    for (const char* name : {"h_vol_x.wav", "H_vol_x.wav"}) {
        auto* def = new CSoundElementDef();
        def->soundName = name;
        def->AddKey(0)->duration = 0.5f;
        effect.AddSoundDef(def);
    }
    effect.Prepare();
    std::unique_ptr<CEffectInstance> instance(effect.CreateInstance());
    CSoundElement& loud = *instance->soundElements[0];
    CSoundElement& soft = *instance->soundElements[1];
    EXPECT_TRUE(loud.Update(0.0f, 1.0f));
    EXPECT_TRUE(soft.Update(0.0f, 1.0f));
    EXPECT_EQ(loud.GetSoundPath(), "spell\\h_vol_x.wav");
    EXPECT_FLOAT_EQ(loud.GetVolume(), 1.0f);
    EXPECT_FLOAT_EQ(soft.GetVolume(), 0.7f);
    EXPECT_EQ(loud.GetSoundKind(), 8080);
    EXPECT_EQ(soft.GetSoundNumber(), loud.GetSoundNumber() + 1);
    // The numbers run 1 .. 5999, then 0.
    int last = soft.GetSoundNumber();
    bool wrapped = false;
    // The starting number depends on the sounds updated earlier, so the loop walks until it meets
    // 0; a cycle of 6000 numbers is bound to reach it within 6000 passes.
    for (int i = 0; i < 6000 && !wrapped; ++i) {
        std::unique_ptr<CEffectInstance> next(effect.CreateInstance());
        // Only the first of the two sounds in each new instance is updated, yet the numbers rise
        // by one, so a number is taken on update and not when the instance is created.
        next->soundElements[0]->Update(0.0f, 1.0f);
        const int number = next->soundElements[0]->GetSoundNumber();
        if (number == 0) {
            EXPECT_EQ(last, 5999);
            wrapped = true;
        } else {
            EXPECT_EQ(number, last + 1);
        }
        last = number;
    }
    EXPECT_TRUE(wrapped);
}

TEST(EffectRenderUnit, BlendKindsGiveTheirDrawModesAndDeviceFactors) {
    gfx::RecordingDevice device;
    // Kind 0 adds the source scaled by its alpha, kind 2 adds it unscaled, kind 3 multiplies the
    // target by the source colour and kind 1 is ordinary alpha blending. One device serves all
    // cases, so a factor that a call failed to set would keep the value of the case before.
    const struct {
        int kind, code;
        uint32_t source, destination;
    } cases[] = {{0, 10, gfx::blend::SrcAlpha, gfx::blend::One},
                 {2, 42, gfx::blend::One, gfx::blend::One},
                 {3, 43, gfx::blend::Zero, gfx::blend::SrcColor},
                 {1, 1, gfx::blend::SrcAlpha, gfx::blend::InvSrcAlpha}};
    for (const auto& c : cases) {
        EXPECT_EQ(BlendCodeToDrawMode(c.kind), c.code);
        SetEffectBlendStates(&device, c.kind);
        EXPECT_EQ(device.GetRenderState(gfx::rs::SrcBlend), c.source) << c.kind;
        EXPECT_EQ(device.GetRenderState(gfx::rs::DestBlend), c.destination) << c.kind;
    }
    SetEffectBlendStates(nullptr, 0);
}

TEST(EffectRenderUnit, QuadsAndTrianglesReachTheBatch) {
    kit::EffectClock clock;
    // The batch is one shared object, so it is cleared here and again at the end; otherwise quads
    // left by another test would shift the counts and indices.
    NuvorParticleRender& batch = NuvorParticleRender::Shared();
    batch.Clear();
    EffectRenderUnit unit;
    unit.corners[0] = {0, 0, 0};
    unit.corners[1] = {4, 0, 0};
    unit.corners[2] = {0, 2, 0};
    unit.corners[3] = {4, 2, 0};
    unit.colours[2] = 0xFF00FF00u;
    unit.Draw(1);
    ASSERT_EQ(batch.GetQueued().size(), 1u);
    const NuvorParticleQuad& q = batch.GetQueued()[0];
    EXPECT_EQ(q.textureHandle[0], -1);
    EXPECT_EQ(q.textureHandle[1], -1);
    EXPECT_EQ(q.kind, 3);
    EXPECT_EQ(q.drawMode, 1);
    EXPECT_FLOAT_EQ(q.centre.x, 2.0f);
    // The half extents follow the quad's edges, not the x and y axes: corners 0 and 2 are 2 apart
    // and give X 1, corners 0 and 1 are 4 apart and give Y 2.
    EXPECT_FLOAT_EQ(q.halfExtentX, 1.0f);
    EXPECT_FLOAT_EQ(q.halfExtentY, 2.0f);
    // The strip-ordered corners reach the batch going round, as it draws them (0 1 2, 0 2 3).
    EXPECT_EQ(q.corners[3].colour, 0xFF00FF00u);
    const gfx::Vector3 round[4] = {{0, 0, 0}, {4, 0, 0}, {4, 2, 0}, {0, 2, 0}};
    for (int c = 0; c < 4; ++c) EXPECT_EQ(q.corners[c].position, round[c]) << c;

    // An 8-frame sequence runs once a second from the first draw.
    TextureSequence sequence;
    for (int i = 0; i < 8; ++i) sequence.frames.push_back(ResHandle(uint32_t(100 + i), uint32_t(i)));
    unit.Setup(nullptr, 1.0f, 2.0f, &sequence, {7, 7});
    // Time that passes before the first draw must not count: after 3 seconds the first draw still
    // shows frame 0, handle 100. Half a second later, 8 frames a second give frame 4, handle 104.
    clock.Advance(3.0);
    unit.Draw(0);
    clock.Advance(0.5);
    unit.Draw(0);
    ASSERT_EQ(batch.GetQueued().size(), 3u);
    EXPECT_EQ(batch.GetQueued()[1].textureHandle[0], 100);
    EXPECT_EQ(batch.GetQueued()[2].textureHandle[0], 104);
    unit.Setup(nullptr, 0, 0, nullptr, {7, 8});
    EXPECT_EQ(unit.player, nullptr);

    EffectRenderTriangle triangle;
    // Corner 0 keeps its default, the origin. The centre is the mean of the three corners, so its
    // x is (0 + 3 + 0) / 3 = 1.
    triangle.corners[1] = {3, 0, 0};
    triangle.corners[2] = {0, 3, 0};
    triangle.Draw(3);
    const NuvorParticleQuad& t = batch.GetQueued().back();
    EXPECT_EQ(t.kind, 4);
    EXPECT_EQ(t.drawMode, 43);
    EXPECT_FLOAT_EQ(t.centre.x, 1.0f);
    EXPECT_FLOAT_EQ(t.halfExtentX, 0.0f);
    batch.Clear();
}

TEST(EffectRenderUnit, QuaternionBuilders) {
    const gfx::Quaternion x = QuaternionFromAngles(1.0f, 0.0f, 0.0f);
    // A rotation quaternion holds half the angle, so an angle of 1 gives sin(0.5) and cos(0.5).
    EXPECT_NEAR(x.x, std::sin(0.5f), 1e-6f);
    EXPECT_NEAR(x.w, std::cos(0.5f), 1e-6f);
    const gfx::Quaternion both = QuaternionFromAngles(0.3f, 0.7f, 0.0f);
    // X then Y: the vector (0, 0, 1) turned about X by 0.3, then about Y by 0.7.
    const gfx::Vector3 v = gfx::Quaternion::RotateVector(both, {0, 0, 1});
    // The turn about X takes (0, 0, 1) to (0, -sin 0.3, cos 0.3). The turn about Y then carries z
    // into x by sin 0.7 and leaves y alone. In the reverse order y would be -sin 0.3 times cos
    // 0.7, so the check tells the two orders apart.
    const gfx::Vector3 afterX(0.0f, -std::sin(0.3f), std::cos(0.3f));
    EXPECT_NEAR(v.x, afterX.z * std::sin(0.7f), 1e-5f);
    EXPECT_NEAR(v.y, afterX.y, 1e-5f);
    // The axis has length 5 and z must still come out as sin(1), so the builder has to normalise
    // the axis.
    const gfx::Quaternion axis = QuaternionFromAxisAngle({0, 0, 5}, 2.0f);
    EXPECT_NEAR(axis.z, std::sin(1.0f), 1e-6f);
    EXPECT_NEAR(axis.w, std::cos(1.0f), 1e-6f);
}

class CountingUfo : public UFO_Entity {
public:
    void OnHold() override { ++holds; }
    void OnFlight() override { ++flights; }
    void OnEnd() override { ++ends; }
    int holds = 0, flights = 0, ends = 0;
};

TEST(UFOEntity, StatesRunTheirHooksAndTheEndStopsTheEffectsOnce) {
    kit::EffectClock clock;
    CEffectTemplate effect;
    auto* def = new CPolygonElementDef();
    def->kindName = "SEP_Quad";
    def->AddKey(1)->duration = 1.0f;
    // Five seconds of end keys keep the stopped effect in the list through the last update, about
    // one second after the stop; with a short key it could already have finished there.
    def->AddKey(2)->duration = 5.0f;
    effect.AddPolygonDef(def);
    effect.Prepare();
    CountingUfo ufo;
    auto step = [&] {
        clock.Advance(0.05);
        ufo.Update();
    };
    ufo.GetEffectList()->Add(effect.CreateInstance(), false);
    step();
    ufo.state = 1;
    step();
    ufo.state = 4;
    step();
    ufo.state = 2;
    step();
    // Four steps in states 0, 1, 4 and 2 give one hold and two flights, so one of these states
    // runs none of the counted hooks.
    EXPECT_EQ(ufo.holds, 1);
    EXPECT_EQ(ufo.flights, 2);
    EXPECT_EQ(ufo.ends, 0);
    CEffectInstance* running = ufo.GetEffectList()->GetAt(0);
    ASSERT_NE(running, nullptr);
    EXPECT_EQ(running->shapes[0]->GetPhase(), 1);
    ufo.state = 3;
    step();
    EXPECT_EQ(running->shapes[0]->GetPhase(), 2);  // stopped: the end keys run
    clock.Advance(1.0);
    ufo.Update();
    // OnEnd runs on both updates made in state 3, while the effects are stopped only on the first,
    // which endHandled records.
    EXPECT_EQ(ufo.ends, 2);
    EXPECT_EQ(ufo.GetEffectList()->GetCount(), 1u);  // still finishing, not stopped again
    EXPECT_EQ(ufo.endHandled, 1);
    // The pointer running refers to an instance in the list and must not be used after Reset,
    // which empties that list.
    ufo.Reset();
    EXPECT_EQ(ufo.state, 0);
    EXPECT_EQ(ufo.endHandled, 0);
    EXPECT_EQ(ufo.GetEffectList()->GetCount(), 0u);
}

}  // namespace
