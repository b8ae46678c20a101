// Element definitions, keyframes, templates, instances, effect lists and the effect timer.
#include "Etc/EffectEngine/Src/EffectElement.h"
#include "Etc/EffectEngine/Src/EffectInstance.h"
#include "Etc/EffectEngine/Src/EffectTemplate.h"
#include "Etc/EffectEngine/Src/HighResTimer.h"
#include "Etc/EffectEngine/Src/PolygonShape.h"
#include "Etc/EffectEngine/Src/SoundElement.h"
#include "support/EffectFiles.h"

#include <gtest/gtest.h>

namespace {

// List 0 holds the start keys, 1 the loop keys and 2 the end keys. The definition keeps the key;
// the returned pointer stays usable after more keys are added.
KeyFrame* AddKey(CEffectElementDef& def, int list, float duration) {
    KeyFrame* k = def.AddKey(list);
    k->duration = duration;
    return k;
}

// A running element of a definition, started at once.
struct Running {
    // Declared before the element, which is given its address, so it is built first and destroyed
    // last.
    CEffectInstance instance;
    CEffectElement element;
    // Add all keys before building a Running: PrepareKeys computes the deltas and the total
    // duration from the keys present now. CheckStart must succeed too, because an element that has
    // not started refuses UpdateKeys.
    explicit Running(CEffectElementDef& def) : element(&def, &instance) {
        def.PrepareKeys();
        EXPECT_TRUE(element.CheckStart(1.0f));
    }
};

TEST(EffectElementDef, DefaultsAndKeyLists) {
    CEffectElementDef def;
    EXPECT_EQ(std::vector<uint8_t>(def.flags, def.flags + 7), (std::vector<uint8_t>{1, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(def.boneOrientation, 2);
    EXPECT_EQ(def.int2, 2);
    EXPECT_EQ(def.value16a, 0xFFFF);
    // A list number above 2 falls back to the end list: the key added to 7 is counted under 2, and
    // asking for 9 reads that same list.
    AddKey(def, 7, 1.0f);
    EXPECT_EQ(def.GetKeyCount(2), 1);
    EXPECT_EQ(def.GetKeyCount(9), 1);
    EXPECT_EQ(def.GetKey(2, 1), nullptr);
    CPolygonElementDef a;
    EXPECT_EQ(a.frameColumns, 1);
    EXPECT_FLOAT_EQ(a.frameTime, 1.0f);
    EXPECT_FLOAT_EQ(a.polygonVector.z, 1.0f);
    CParticleElementDef b;
    EXPECT_EQ(b.description.GetEmitterCount(), 0);
    EXPECT_EQ(b.description.GetAffectorCount(), 0);
    CInertElementDef c;
    EXPECT_FLOAT_EQ(c.inertFloats[2], 1.0f);
    CSoundElementDef d;
    EXPECT_FLOAT_EQ(d.soundValue, 1.0f);
}

// Preparation turns each start and end pair into a change per second, (end - start) / duration.
// Red gives 255 / 2 = 127.5, stored as 127, and blue gives (250 - 255) / 2 = -2.5, stored as -2.
// Position keeps its fraction.
TEST(KeyFrame, PreparationAndInterpolation) {
    CEffectElementDef def;
    def.flags[CEffectElementDef::kColorFlag] = 1;
    def.flags[CEffectElementDef::kPositionFlag] = 1;
    def.flags[CEffectElementDef::kExtra1Flag] = 1;
    KeyFrame* k = AddKey(def, 0, 2.0f);
    k->startColor.Set(0, 100, 255, 255);
    k->endColor.Set(255, 0, 250, 0);
    k->endPosition = {10, 0, -4};
    k->extraValue1 = 0.25f;
    k->extraValue2 = 9.0f;
    KeyFrame* instant = AddKey(def, 0, 0.0f);
    instant->endColor.Set(0, 0, 0, 0);
    instant->endPosition = {1, 1, 1};
    Running r(def);
    EXPECT_FLOAT_EQ(def.totalDuration, 2.0f);
    EXPECT_EQ(k->colorDelta[0], 127);  // truncated toward zero
    EXPECT_EQ(k->colorDelta[2], -2);
    EXPECT_FLOAT_EQ(k->positionDelta.x, 5.0f);
    // A key of no duration is an instant step, without a division by zero.
    EXPECT_EQ(instant->colorDelta[3], 0);
    EXPECT_FLOAT_EQ(instant->positionDelta.x, 0.0f);

    // One second into the two-second key: green is 100 - 50 = 50 and z is 0 - 4 / 2 = -2.
    ASSERT_TRUE(r.element.UpdateKeys(1.0f));
    EXPECT_EQ(r.element.GetColor().r, 127);
    EXPECT_EQ(r.element.GetColor().g, 50);
    EXPECT_FLOAT_EQ(r.element.GetPosition().x, 5.0f);
    EXPECT_FLOAT_EQ(r.element.GetPosition().z, -2.0f);
    EXPECT_FLOAT_EQ(r.element.GetScale().x, 0.0f);  // scale flag off: untouched
    EXPECT_FLOAT_EQ(r.element.GetExtraValue1(), 0.25f);
    // The key carries 9, but the flag for the second extra value is off, so the element keeps its
    // zero.
    EXPECT_FLOAT_EQ(r.element.GetExtraValue2(), 0.0f);

    EffectColor c;
    // Out-of-range channels are clamped: 300 becomes 255 and -5 becomes 0. The packed order is
    // alpha, red, green, blue, hence 80 FF 00 10.
    c.Set(300, -5, 16, 128);
    EXPECT_EQ(c.Pack(), 0x80FF0010u);
}

// A key is left only when the time in it exceeds its duration; equality still belongs to the key.
// At 0.5 of 0.5 the element stays in phase 0, and the next update takes it to phase 1.
TEST(EffectElement, StrictKeyStepsLoopsAndEnds) {
    CEffectElementDef def;
    AddKey(def, 0, 0.5f);
    AddKey(def, 1, 0.1f);
    AddKey(def, 1, 0.1f);
    AddKey(def, 1, 0.1f);
    AddKey(def, 2, 0.1f);
    AddKey(def, 2, 0.1f);
    Running r(def);
    EXPECT_TRUE(r.element.UpdateKeys(0.5f));  // time in key reached 0.5: still the first key
    EXPECT_EQ(r.element.GetPhase(), 0);
    EXPECT_TRUE(r.element.UpdateKeys(0.5f));
    EXPECT_EQ(r.element.GetPhase(), 1);
    std::vector<int> loop;
    for (int i = 0; i < 5; ++i) {
        // Each update moves on by one key at most: 0.2 seconds would cover two keys of 0.1, yet
        // the index goes up by one and wraps from 2 to 0.
        r.element.UpdateKeys(0.2f);
        loop.push_back(r.element.GetKeyIndex());
    }
    EXPECT_EQ(loop, (std::vector<int>{1, 2, 0, 1, 2}));
    // Finish leaves the loop at once and enters the end keys at index 0. The next update steps to
    // key 1, the last, and the one after returns false without moving past it. IsFinished stays
    // false here, unlike with an empty end list.
    r.element.Finish();
    EXPECT_EQ(r.element.GetPhase(), 2);
    EXPECT_TRUE(r.element.UpdateKeys(0.2f));
    EXPECT_EQ(r.element.GetKeyIndex(), 1);
    EXPECT_FALSE(r.element.UpdateKeys(0.2f));  // holds on the last end key
    EXPECT_EQ(r.element.GetKeyIndex(), 1);
    EXPECT_FALSE(r.element.IsFinished());
}

TEST(EffectElement, NoKeysFinishAtOnceAndStartWaitsForItsDelay) {
    CEffectElementDef none;
    Running r(none);
    // With all three lists empty, one short update runs through every phase and ends the element.
    EXPECT_FALSE(r.element.UpdateKeys(0.016f));
    EXPECT_EQ(r.element.GetPhase(), 2);
    EXPECT_TRUE(r.element.IsFinished());

    CEffectElementDef delayed;
    delayed.startDelay = 1.0f;
    CEffectInstance instance;
    CEffectElement e(&delayed, &instance);
    EXPECT_FALSE(e.UpdateKeys(0.1f));  // not started
    // The time is multiplied by the argument before it is compared with the delay: 0.9 × 1 is
    // below 1.0, while 0.9 × 2 = 1.8 is past it.
    instance.currentTime = 0.9f;
    EXPECT_FALSE(e.CheckStart(1.0f));
    EXPECT_TRUE(e.CheckStart(2.0f));  // the scaled time counts
    EXPECT_FALSE(e.CheckStart(2.0f)); // once only

    // Start keys only: after the last, phase 2 with an empty end list ends the element.
    CEffectElementDef once;
    AddKey(once, 0, 0.1f);
    Running o(once);
    EXPECT_TRUE(o.element.UpdateKeys(0.05f));
    // The time in the key is now 0.15, beyond its 0.1, and the empty loop list is skipped within
    // the same call.
    EXPECT_FALSE(o.element.UpdateKeys(0.1f));
    EXPECT_TRUE(o.element.IsFinished());
}

// Running indices continue across the kinds: polygons take 0 and 1, the particle 2, the simple
// particles 3 to 5. Inert definitions take no number and keep -1. The Add calls return the index
// within their own kind, and the template owns what it is given.
TEST(EffectTemplate, PrepareNumbersPolygonParticleSoundSimple) {
    CEffectTemplate t;
    EXPECT_EQ(t.AddPolygonDef(new CPolygonElementDef), 0);
    EXPECT_EQ(t.AddPolygonDef(new CPolygonElementDef), 1);
    t.AddParticleDef(new CParticleElementDef);
    t.AddInertDef(new CInertElementDef);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(t.AddSimpleParticleDef(new CSimpleParticleElementDef), i);
    AddKey(*t.particleDefs[0], 0, 1.5f);
    t.Prepare();
    EXPECT_EQ(t.polygonDefs[0]->runningIndex, 0);
    EXPECT_EQ(t.polygonDefs[1]->runningIndex, 1);
    EXPECT_EQ(t.particleDefs[0]->runningIndex, 2);
    EXPECT_EQ(t.simpleParticleDefs[0]->runningIndex, 3);
    EXPECT_EQ(t.simpleParticleDefs[2]->runningIndex, 5);
    EXPECT_EQ(t.inertDefs[0]->runningIndex, -1);
    // Prepare also copies the total key duration into the particle description.
    EXPECT_FLOAT_EQ(t.particleDefs[0]->description.duration, 1.5f);
    EXPECT_EQ(t.GetSimpleParticleDef(2), t.simpleParticleDefs[2].get());
    // 0x10000 cut to 16 bits is 0, so the first definition comes back, whereas 3 is really out of
    // range and gives null.
    EXPECT_EQ(t.GetSimpleParticleDef(0x10000), t.simpleParticleDefs[0].get());  // a 16-bit index
    EXPECT_EQ(t.GetSimpleParticleDef(3), nullptr);
}

// Shape names must match exactly, including case. The last three of the eight names make no shape,
// so five shapes remain, in definition order.
TEST(EffectTemplate, CreateInstanceMakesOneElementPerDefinition) {
    kit::EffectClock clock;
    clock.SetSeconds(4.0);
    CEffectTemplate t;
    for (const char* shape : {"SEP_Cylinder", "SEP_Quad", "SEP_Ellipse", "SEP_Model", "SEP_Bolt", "SEP_quad",
                              "SEP_Quad2", ""}) {
        auto* def = new CPolygonElementDef;
        def->SetKindName(shape);
        t.AddPolygonDef(def);
    }
    t.AddParticleDef(new CParticleElementDef);
    t.AddSoundDef(new CSoundElementDef);
    t.AddInertDef(new CInertElementDef);
    t.AddInertDef(new CInertElementDef);
    auto* simple = new CSimpleParticleElementDef;
    simple->params.emitterKind = 6;
    t.AddSimpleParticleDef(simple);
    // An emitter kind that yields no emitter still gets its element, so the simple elements keep
    // matching their definitions by index.
    auto* noEmitter = new CSimpleParticleElementDef;
    noEmitter->params.emitterKind = 4;
    t.AddSimpleParticleDef(noEmitter);
    // Set before CreateInstance, because the emitter takes its template number from here.
    t.templateNumber = 12;
    t.Prepare();
    std::unique_ptr<CEffectInstance> i(t.CreateInstance());
    ASSERT_EQ(i->shapes.size(), 5u);
    EXPECT_NE(dynamic_cast<CCylinderShape*>(i->shapes[0].get()), nullptr);
    EXPECT_NE(dynamic_cast<CQuadShape*>(i->shapes[1].get()), nullptr);
    EXPECT_NE(dynamic_cast<CEllipseShape*>(i->shapes[2].get()), nullptr);
    EXPECT_NE(dynamic_cast<CModelElement*>(i->shapes[3].get()), nullptr);
    EXPECT_NE(dynamic_cast<CBoltShape*>(i->shapes[4].get()), nullptr);
    EXPECT_EQ(i->particleElements.size(), 1u);
    EXPECT_EQ(i->soundElements.size(), 1u);
    ASSERT_EQ(i->simpleElements.size(), 2u);
    ASSERT_NE(i->simpleElements[0]->GetEmitter(), nullptr);
    EXPECT_EQ(i->simpleElements[0]->GetEmitter()->GetKind(), 6);
    EXPECT_EQ(i->simpleElements[0]->GetEmitter()->GetTemplateNumber(), 12);
    EXPECT_EQ(i->simpleElements[1]->GetEmitter(), nullptr);
    EXPECT_FALSE(i->simpleElements[1]->Update(0.1f, 1.0f));  // no emitter: ends at once
    EXPECT_FLOAT_EQ(i->creationTime, 4.0f);
    EXPECT_FLOAT_EQ(i->currentTime, 4.0f);
    EXPECT_EQ(i->effectTemplate, &t);
    EXPECT_EQ(i->handle, 0);

    CEffectTemplate empty;
    std::unique_ptr<CEffectInstance> e(empty.CreateInstance());
    // An instance without elements reports its end on the first update.
    EXPECT_FALSE(e->Update(1.0f));
}

TEST(EffectInstance, ParticleElementsRunOnTheEffectClock) {
    kit::EffectClock clock;
    CEffectTemplate t;
    auto* def = new CParticleElementDef;
    AddKey(*def, 1, 0.5f);  // a loop: only the 7-second counter ends it
    t.AddParticleDef(def);
    t.Prepare();
    std::unique_ptr<CEffectInstance> i(t.CreateInstance());
    i->Start(nullptr, 3, 1, 2, 3, nullptr, 0);
    EXPECT_FLOAT_EQ(i->fixedPoint.y, 2.0f);
    clock.Advance(0.5);
    EXPECT_TRUE(i->Update(1.0f));
    ASSERT_EQ(i->particleElements.size(), 1u);
    CParticleSystem* system = i->particleElements[0]->GetParticleSystem();
    ASSERT_NE(system, nullptr);  // play kind 4
    EXPECT_TRUE(system->TexturesLoaded());
    EXPECT_FLOAT_EQ(system->GetAge(), 0.5f);
    // The clock is at 0.5 when the loop starts, so the seventh pass reaches 7.5 seconds and only
    // then crosses the limit.
    for (int s = 0; s < 7; ++s) {
        clock.Advance(1.0);
        i->Update(1.0f);
    }
    EXPECT_TRUE(i->particleElements.empty());  // past 7 seconds
    EXPECT_FALSE(i->Update(1.0f));

    // The element is still created and updated under this play kind; only its particle system
    // stays null.
    t.playKind = 1;  // never makes particle systems
    std::unique_ptr<CEffectInstance> j(t.CreateInstance());
    clock.Advance(0.1);
    j->Update(1.0f);
    EXPECT_EQ(j->particleElements[0]->GetParticleSystem(), nullptr);
}

TEST(CHighResTimer, FirstReadIsZeroThenSecondsSinceIt) {
    kit::ScriptedClock clock(5000000000ull);
    CHighResTimer timer;
    // Time before the first read is not counted: zero is set by that read, not by the constructor.
    // Later reads do not reset it, so 250 ms and then 1000 ms more give 1.25.
    clock.AdvanceMs(1500);
    EXPECT_EQ(timer.GetElapsed(), 0.0);
    clock.AdvanceMs(250);
    EXPECT_NEAR(timer.GetElapsed(), 0.25, 1e-9);
    clock.AdvanceMs(1000);
    EXPECT_NEAR(timer.GetElapsed(), 1.25, 1e-9);
}

// Counts the live objects through the test's own counter, which shows when the list deletes one.
// Update returns true once and then false, so the second update ends it. The counter must outlive
// the list.
struct CountingSpecial : CSpecialEffectBaseInstance {
    int* live;
    int updates = 0;
    explicit CountingSpecial(int* l) : live(l) { ++*live; }
    ~CountingSpecial() override { --*live; }
    bool Update() override { return ++updates < 2; }
};

// The caller owns the result until a list accepts it. A new instance has handle 0, so the handle
// is set here.
CEffectInstance* Instance(CEffectTemplate& t, int handle) {
    CEffectInstance* i = t.CreateInstance();
    i->handle = handle;
    return i;
}

// A template whose instances run until finished: one element with a loop key and an end key.
struct LoopingTemplate : CEffectTemplate {
    explicit LoopingTemplate(const std::string& n) {
        name = n;
        auto* def = new CPolygonElementDef;
        // The name has to be one that makes a shape, since Finishing reads shapes[0].
        def->SetKindName("SEP_Quad");
        // This key repeats until the element is finished. Phase 2 then finds list 2 empty, which
        // ends the element on an update.
        AddKey(*def, 1, 0.1f);
        AddPolygonDef(def);
        Prepare();
    }
};

// Phase 2 means the instance was told to finish; it can still be in the list.
bool Finishing(CEffectInstance* i) { return i->shapes[0]->GetPhase() == 2; }

// A limited add lets one older instance of the same template run on beside the new one. Adding a3
// finishes a1 and spares a2, and b1 is not touched because it belongs to another template.
TEST(CEntityEffectList, LimitedAddFinishesAllButTheNewestOlder) {
    kit::EffectClock clock;
    LoopingTemplate a("A"), b("B");
    CEntityEffectList list(nullptr);
    CEffectInstance* a1 = Instance(a, 1);
    CEffectInstance* b1 = Instance(b, 2);
    CEffectInstance* a2 = Instance(a, 3);
    CEffectInstance* a3 = Instance(a, 4);
    ASSERT_TRUE(list.Add(a1, true));
    ASSERT_TRUE(list.Add(b1, true));
    ASSERT_TRUE(list.Add(a2, true));
    EXPECT_FALSE(Finishing(a1));
    ASSERT_TRUE(list.Add(a3, true));
    EXPECT_TRUE(Finishing(a1));
    EXPECT_FALSE(Finishing(a2));
    EXPECT_FALSE(Finishing(a3));
    EXPECT_FALSE(Finishing(b1));
    // Finishing does not remove: a1 still counts and keeps its place at index 0.
    EXPECT_EQ(list.GetCount(), 4u);
    EXPECT_EQ(list.GetAt(0), a1);
    EXPECT_EQ(list.GetAt(3), a3);
    EXPECT_EQ(list.GetAt(4), nullptr);

    CEffectInstance* plain = Instance(a, 5);
    // Without the limit flag nothing is finished, so a2 runs on although two newer instances now
    // exist.
    ASSERT_TRUE(list.Add(plain, false));
    EXPECT_FALSE(Finishing(a2));

    EXPECT_FALSE(list.Add(nullptr, true));
    list.SetActive(false);
    // A refused instance stays with the caller, so a unique_ptr holds it to delete it.
    std::unique_ptr<CEffectInstance> refused(Instance(a, 6));
    EXPECT_FALSE(list.Add(refused.get(), true));
    EXPECT_EQ(list.GetCount(), 5u);
}

TEST(CEntityEffectList, StopRemoveUpdateAndCount) {
    kit::EffectClock clock;
    LoopingTemplate t("T");
    CEntityEffectList list(nullptr);
    CEffectInstance* g5a = Instance(t, 0x00050001);
    CEffectInstance* g5b = Instance(t, 0x0005270F);
    CEffectInstance* g6 = Instance(t, 0x00060001);
    CEffectInstance* minus = Instance(t, -1);
    for (CEffectInstance* i : {g5a, g5b, g6, minus}) list.Add(i, false);
    // With the flag set, only the upper 16 bits of the handle are compared, so 0x00050001 and
    // 0x0005270F both match while group 6 does not. Without it the whole handle must match. Both
    // Stop and Remove return the number of matches.
    EXPECT_EQ(list.Stop(0x00050000, true), 2);
    EXPECT_TRUE(Finishing(g5a));
    EXPECT_TRUE(Finishing(g5b));
    EXPECT_FALSE(Finishing(g6));
    EXPECT_EQ(list.Stop(0x00060001, false), 1);
    EXPECT_TRUE(Finishing(g6));
    EXPECT_EQ(list.Remove(-1, false), 1);  // only the instance whose handle is -1
    EXPECT_EQ(list.GetCount(), 3u);
    // Remove drops instances at once, while Stop only starts their end phase. The one left is g6,
    // already told to finish.
    EXPECT_EQ(list.Remove(0x00050000, true), 2);
    EXPECT_EQ(list.GetCount(), 1u);

    // Finished instances leave on a later update; running ones stay.
    CEffectInstance* running = Instance(t, 7);
    list.Add(running, false);
    clock.Advance(0.05);
    list.Update(1.0f);  // the finished one starts and walks off its missing end keys
    clock.Advance(0.05);
    list.Update(1.0f);
    EXPECT_EQ(list.GetCount(), 1u);
    EXPECT_EQ(list.GetAt(0), running);
    // For Stop, -1 matches the instance whose handle is 7, so it acts as a wildcard. Remove above
    // took -1 as an ordinary handle.
    EXPECT_EQ(list.Stop(-1, false), 1);

    int live = 0;
    CEntityEffectList specials(nullptr);
    EXPECT_FALSE(specials.AddSpecial(nullptr));
    specials.AddSpecial(new CountingSpecial(&live));
    specials.AddSpecial(new CountingSpecial(&live));
    EXPECT_EQ(specials.GetCount(), 2u);
    // Both specials return true on this update and stay; the next one returns false for both, and
    // the list deletes them.
    specials.Update(1.0f);
    EXPECT_EQ(live, 2);
    specials.Update(1.0f);
    EXPECT_EQ(live, 0);
    specials.AddSpecial(new CountingSpecial(&live));
    // Clear deletes a special that has never been updated, so the list owns it from the moment it
    // is added.
    specials.Clear();
    EXPECT_EQ(live, 0);
    EXPECT_EQ(specials.GetCount(), 0u);
}

}  // namespace
