// Skeleton, animation and mesh files read from fixtures written from their byte tables, the track
// sampling, the mesh draw buffers on the recording device and the actor core's texture requests.
#include "EngineLib/Src/actor/MaterialTable.h"
#include "EngineLib/Src/actor/NuvorActorCoreClass.h"
#include "EngineLib/Src/actor/NuvorCoreAnimation.h"
#include "EngineLib/Src/actor/NuvorCoreBone.h"
#include "EngineLib/Src/actor/NuvorCoreMaterial.h"
#include "EngineLib/Src/actor/NuvorCoreMesh.h"
#include "EngineLib/Src/actor/NuvorCoreModel.h"
#include "EngineLib/Src/actor/NuvorCoreSkeleton.h"
#include "EngineLib/Src/actor/NuvorCoreSubmesh.h"
#include "EngineLib/Src/actor/NuvorCoreTrack.h"
#include "EngineLib/Src/actor/NuvorRenderRecord.h"
#include "EngineLib/Src/actor/NuvorResourceManager.h"
#include "EngineLib/Src/actor/NuvorStaticBuffer.h"
#include "EngineLib/Src/actor/NuvorSubmesh.h"
#include "EngineLib/Src/actor/RenderControl.h"
#include "EngineLib/Src/render/NuvorStaticIndexBuffer.h"
#include "EngineLib/Src/render/NuvorTexture2.h"
#include "EngineLib/Src/render/NuvorTextureSequence.h"
#include "support/EngineReports.h"
#include "support/EngineTestKit.h"
#include "support/LeBytes.h"
#include "support/ModelFiles.h"
#include "support/TestKit.h"
#include "support/TextureFiles.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <tuple>
#include <cstring>

namespace {

// Sine and cosine of 45 degrees. A quaternion with this value in z and w is a quarter turn about
// z, which is how the bone and track tests use it.
constexpr float kHalf = 0.70710678f;

// Copies the four bytes instead of casting the pointer, so a float can be read at any offset of a
// vertex record without alignment or aliasing trouble.
float FloatAt(const uint8_t* p) {
    float f;
    std::memcpy(&f, p, 4);
    return f;
}

// Describes one bone for a skeleton file. The hierarchy is written twice, as a parent name in the
// child and as a list of child names in the parent, so a test that wants a loadable file has to
// keep both sides in step. Fields not set here keep the defaults of kit::QsfBone.
kit::QsfBone Bone(const std::string& name, const std::string& parent, std::vector<std::string> children = {}) {
    kit::QsfBone bone;
    bone.name = name;
    bone.parent = parent;
    bone.children = std::move(children);
    return bone;
}

// Gives each test an engine on a recording device with an empty temporary data folder. SetUp
// starts the engine and fetches the resource manager; Make then writes a file and loads it through
// that manager, and Reported and Subject look through what was reported on the way.
class ModelFileFixture : public ::testing::Test {
protected:
    // Hook for derived fixtures that need a different device. SetUp passes it to the engine start,
    // so changed capabilities are in place by the time a test body runs.
    virtual void Script(gfx::RecordingDevice&) {}
    void SetUp() override {
        // The start callback captures nothing and reaches the fixture through this static. It is
        // assigned on each SetUp because every test runs on its own fixture object; an initialiser
        // alone would keep pointing at the first one.
        static ModelFileFixture* current;
        current = this;
        // A fatal failure in SetUp makes the test framework skip the test body, so tests can use
        // the engine and the manager without checking them again.
        ASSERT_TRUE(engine.Start([](gfx::RecordingDevice& d) { current->Script(d); }, (root.Path() + "/client").c_str()));
        manager = NuvorResourceManager::GetInstance();
        ASSERT_NE(manager, nullptr);
    }
    // Gives the request form of a file name. Files are written with forward slashes relative to
    // the data folder, while requests carry the full path with backslashes, the folder's own
    // separators included.
    std::string Path(const std::string& relative) const {
        std::string path = root.Path() + "/" + relative;
        for (char& c : path)
            if (c == '/') c = '\\';
        return path;
    }
    // Writes the file and asks the manager for it; null when it is refused.
    template <typename T>
    T* Make(const std::string& relative, const std::string& bytes, int32_t group = 160, bool skinned = false,
            NuvorCoreSkeleton* skeleton = nullptr) {
        // The file has to be on disk before the manager is asked, since the request carries just
        // its path.
        root.WriteFile(relative, bytes);
        ResCreateParams request;
        request.path = Path(relative);
        // Skeletons and animations are requested with the default 160, meshes with 20 or 30.
        request.kind = group;
        // This name turns up again in reports: the animation test expects "ani:walk".
        request.name = "walk";
        request.loadAnimations = skinned;
        request.skeleton = skeleton;
        const ResHandle handle = manager->GetResHandle(request);
        // The result is also null when the handle leads to a resource of another type, so a
        // non-null pointer proves both that the file was accepted and that the right class was
        // made.
        return handle.IsNull() ? nullptr : dynamic_cast<T*>(manager->FindResource(handle));
    }
    bool Reported(const std::string& text) const { return reports.Any(text); }
    // Compares the whole subject, so a longer subject that merely contains the text does not
    // count.
    bool Subject(const std::string& subject) const {
        for (const auto& r : reports.Reports())
            if (r.subject == subject) return true;
        return false;
    }

    // Members are destroyed in reverse order: the engine goes down first, while the recorders and
    // the data folder it was started with still exist.
    kit::TempDataRoot root;
    kit::EngineReportRecorder reports;
    kit::MessageBoxRecorder boxes;
    kit::RecordingEngine engine;
    NuvorResourceManager* manager = nullptr;
};

// ---- skeletons ----

using SkeletonFile = ModelFileFixture;

TEST_F(SkeletonFile, VersionBoundsAndTheBindPoseFields) {
    // The values sit on both sides of each limit: 599 and 1301 lie just outside the accepted range
    // of 600 to 1300, and 800 and 801 lie on either side of the point where the bind pose fields
    // begin.
    for (uint32_t version : {599u, 600u, 800u, 801u, 1300u, 1301u}) {
        kit::QsfFile file;
        file.version = version;
        file.bones = {Bone("Bip01", "NoParent", {"Bip01 Head"}), Bone("Bip01 Head", "Bip01")};
        // Set for every version, but stored only above 800. For 600 and 800 the loaded bone must
        // therefore show 0 and not 7.
        file.bones[1].boneSpaceTranslation[0] = 7.0f;
        const std::string name = "s" + std::to_string(version) + ".qsf";
        reports.Clear();
        auto* skeleton = Make<NuvorCoreSkeleton>(name, file.Bytes());
        const bool valid = version >= 600 && version <= 1300;
        ASSERT_EQ(skeleton != nullptr, valid) << version;
        if (!valid) {
            EXPECT_TRUE(Reported(name + " failed to load!")) << version;
            // There is no skeleton to look at after a refusal; going on would use a null pointer.
            continue;
        }
        // 800 reads 14 floats fewer per bone: the second bone is still found by name.
        ASSERT_EQ(skeleton->GetBoneCount(), 2) << version;
        EXPECT_EQ(skeleton->FindBone("Bip01 Head")->parentId, 0);
        EXPECT_EQ(skeleton->FindBone("Bip01 Head")->boneSpaceTranslation.x, version > 800 ? 7.0f : 0.0f) << version;
        EXPECT_EQ(skeleton->GetVersion(), int32_t(version));
    }
    kit::QsfFile v800, v801;
    v800.version = 800;
    v801.version = 801;
    v800.bones = v801.bones = {Bone("a", "NoParent")};
    EXPECT_EQ(v801.Bytes().size() - v800.Bytes().size(), 28u);  // the bind pose: 7 floats
}

TEST_F(SkeletonFile, RestTransformsFollowTheParentsRotation) {
    kit::QsfFile file;
    file.bones = {Bone("Root", "NoParent", {"Child"}), Bone("Child", "Root", {"Tip"}), Bone("Tip", "Child"),
                  Bone("Other", "NoParent")};
    // The root turned 90 degrees about z and moved; its child one unit along x.
    file.bones[0].translation[0] = 1, file.bones[0].translation[1] = 2, file.bones[0].translation[2] = 3;
    // With z and w equal this is a quarter turn about z. Any rotated offset then lands on an axis
    // and the expected positions can be worked out by hand.
    file.bones[0].rotation[2] = kHalf, file.bones[0].rotation[3] = kHalf;
    file.bones[1].translation[0] = 1;
    file.bones[2].translation[1] = 1;
    file.bones[3].translation[2] = 5;
    auto* skeleton = Make<NuvorCoreSkeleton>("turn.qsf", file.Bytes());
    ASSERT_NE(skeleton, nullptr);
    // Root and Other both name "NoParent", so there are two roots. The root list has its own
    // numbering: its entry 1 is the bone with id 3, the bone's place in the file.
    ASSERT_EQ(skeleton->GetRootBoneCount(), 2);
    EXPECT_EQ(skeleton->GetRootBoneName(1), "Other");
    EXPECT_EQ(skeleton->GetRootBoneId(1), 3);
    const NuvorCoreBone* root = skeleton->FindBone("Root");
    EXPECT_TRUE(root->absoluteTranslation.NearlyEquals(gfx::Vector3(1, 2, 3), 1e-6f));
    // conj(q) (1, 0, 0) q with q a quarter turn about z is (0, -1, 0).
    const NuvorCoreBone* child = skeleton->FindBone("Child");
    // The root's position (1, 2, 3) plus the turned offset (0, -1, 0).
    EXPECT_TRUE(child->absoluteTranslation.NearlyEquals(gfx::Vector3(1, 1, 3), 1e-5f));
    // No rotation is set on the child, so its absolute rotation is the one it takes over from the
    // root.
    EXPECT_NEAR(child->absoluteRotation.z, kHalf, 1e-6f);
    EXPECT_NEAR(child->absoluteRotation.w, kHalf, 1e-6f);
    // (0, 1, 0) under the same turn is (1, 0, 0).
    EXPECT_TRUE(skeleton->FindBone("Tip")->absoluteTranslation.NearlyEquals(gfx::Vector3(2, 1, 3), 1e-5f));
    // A root has nothing to combine with, so its translation must come through exactly; hence the
    // zero tolerance.
    EXPECT_TRUE(skeleton->FindBone("Other")->absoluteTranslation.NearlyEquals(gfx::Vector3(0, 0, 5), 0));
    EXPECT_EQ(child->childIds[0], 2);
}

TEST_F(SkeletonFile, DamagedFilesLeaveNothing) {
    struct Case {
        const char* name;
        kit::QsfFile file;
    };
    // A valid two-bone file. Each case copies it and spoils one thing, so a refusal can be put
    // down to that one change.
    kit::QsfFile base;
    base.bones = {Bone("Root", "NoParent", {"Child"}), Bone("Child", "Root")};
    std::vector<Case> cases;
    cases.push_back({"magic.qsf", base});
    cases.back().file.magic = "CSFX";
    cases.push_back({"zero.qsf", base});
    cases.back().file.boneCount = 0;
    cases.push_back({"many.qsf", base});
    // The header announces far more bones than the two that follow.
    cases.back().file.boneCount = 100000;
    cases.push_back({"noparent.qsf", base});
    // The name that marks a missing parent is refused as the name of a child.
    cases.back().file.bones[1].children = {"NoParent"};
    cases.push_back({"parent.qsf", base});
    // This case and the next break one side of the hierarchy each: a parent name and a child name
    // that no bone has.
    cases.back().file.bones[1].parent = "Nobody";
    cases.push_back({"child.qsf", base});
    cases.back().file.bones[0].children = {"Nobody"};
    for (const Case& c : cases) {
        reports.Clear();
        EXPECT_EQ(Make<NuvorCoreSkeleton>(c.name, c.file.Bytes()), nullptr) << c.name;
        EXPECT_TRUE(Reported(std::string(c.name) + " failed to load!")) << c.name;
    }
    // A second bone cut short: the skeleton is emptied.
    std::string cut = base.Bytes();
    // Three bytes less cuts into the last bone after the first one has been read, so there is
    // partial state to clean up.
    cut.resize(cut.size() - 3);
    root.WriteFile("cut.qsf", cut);
    EngineMemoryFile memory;
    ASSERT_TRUE(memory.Open(Path("cut.qsf").c_str()));
    // Loaded directly and not through Make, because the manager hands back null on failure and the
    // emptied object could not be examined.
    NuvorCoreSkeleton skeleton;
    EXPECT_FALSE(skeleton.Load(memory, 0));
    EXPECT_TRUE(skeleton.IsEmpty());
    EXPECT_EQ(skeleton.GetVersion(), -1);
    // Counted over the whole test: the wrong magic raises a message box, while the other damaged
    // files are refused without one.
    ASSERT_EQ(boxes.Boxes().size(), 1u);  // the wrong magic
    EXPECT_EQ(boxes.Boxes()[0].caption, "Nuvor Notifications!");
}

// Names are stored with their byte count; what follows a zero byte inside the count is not part of
// the name, so the parent's child list and the child's parent name still meet.
TEST_F(SkeletonFile, ANameEndsAtItsFirstZeroByte) {
    kit::QsfFile file;
    // The explicit lengths keep the bytes after the zero, which a plain literal would lose. The
    // same bone is spelled with 9 bytes here, 6 as Tip's parent and 7 in Bip01's child list;
    // compared by their full counts the three would not match.
    file.bones = {Bone("Bip01", "NoParent"), Bone(std::string("Tail\0\x7fjunk", 9), "Bip01", {"Tip"}),
                  Bone("Tip", std::string("Tail\0x", 6))};
    file.bones[0].children = {std::string("Tail\0\0\0", 7)};
    auto* skeleton = Make<NuvorCoreSkeleton>("tail.qsf", file.Bytes());
    ASSERT_NE(skeleton, nullptr);
    EXPECT_FALSE(Reported("Bone Name Invalid"));
    ASSERT_EQ(skeleton->GetBoneCount(), 3);
    const NuvorCoreBone* tail = skeleton->FindBone("Tail");
    ASSERT_NE(tail, nullptr);
    // The size is checked as well as the lookup, since a string could still carry the bytes behind
    // the zero.
    EXPECT_EQ(tail->name.size(), 4u);
    EXPECT_EQ(tail->parentId, 0);
    EXPECT_EQ(skeleton->FindBone("Tip")->parentId, tail->id);
}

TEST(SkeletonBodyCode, CodesAndTheLowerBodySets) {
    // The folder is dropped, the letters are lowered and the two letters fill the top two bytes:
    // 'a' is 0x61 and 'm' is 0x6D, which gives 0x616D0000.
    EXPECT_EQ(NuvorCoreSkeleton::GetBodyCode("model\\player\\AM.qsf"), int32_t('a' << 24 | 'm' << 16));
    // Everything that gives no code: a stem longer than two letters, no extension, a dot that
    // belongs to the folder, an empty path, two letters that are no known code, and a single
    // letter.
    for (const char* none : {"model\\am_01.qsf", "model\\am", "x.y\\am", "", "zz.qsf", "model\\a.qsf"})
        EXPECT_EQ(NuvorCoreSkeleton::GetBodyCode(none), -1) << none;
    // The number of bone names in the set of each known code. Adding a name to a set or dropping
    // one has to be matched here.
    const std::pair<const char*, size_t> sizes[] = {{"am", 34}, {"aw", 27}, {"dd", 26}, {"dm", 32}, {"dw", 32},
                                                    {"em", 14}, {"ew", 39}, {"km", 30}, {"kw", 27}, {"nm", 21},
                                                    {"nw", 24}, {"wm", 14}, {"ww", 51}, {"zm", 26}, {"zw", 26}};
    for (const auto& [code, size] : sizes) {
        NuvorCoreSkeleton skeleton;
        skeleton.BuildLowerBodySet(NuvorCoreSkeleton::GetBodyCode(std::string(code) + ".qsf"));
        EXPECT_EQ(skeleton.GetLowerBodySet().size(), size) << code;
    }
    NuvorCoreSkeleton ww;
    ww.BuildLowerBodySet(NuvorCoreSkeleton::GetBodyCode("ww.qsf"));
    EXPECT_EQ(ww.GetLowerBodySet().count("Bone_skirt00"), 1u);
    // The numbered skirt bones end at 35. Testing 35 and 36 together catches a loop that stops one
    // early or one late.
    EXPECT_EQ(ww.GetLowerBodySet().count("Bone_skirt35"), 1u);
    EXPECT_EQ(ww.GetLowerBodySet().count("Bone_skirt36"), 0u);
}

TEST_F(SkeletonFile, LowerBodyMarksFollowTheBodyCode) {
    kit::QsfFile file;
    file.bones = {Bone("Bip01", "NoParent", {"Bip01 L Thigh", "Bip01 Head", "Bip01 Spine"}),
                  Bone("Bip01 L Thigh", "Bip01"), Bone("Bip01 Head", "Bip01"), Bone("Bip01 Spine", "Bip01")};
    auto* aw = Make<NuvorCoreSkeleton>("aw.qsf", file.Bytes());
    // The upper case name in a subfolder shows that the code comes from the file name alone,
    // whatever its case.
    auto* em = Make<NuvorCoreSkeleton>("m/EM.qsf", file.Bytes());
    auto* plain = Make<NuvorCoreSkeleton>("plain.qsf", file.Bytes());
    ASSERT_TRUE(aw && em && plain);
    // A mark of 0 means the bone is in the lower body set of the skeleton's code, and -1 means it
    // is not. The same bones give different marks per code: the spine belongs to the set for aw
    // but not to the one for em.
    EXPECT_EQ(aw->FindBone("Bip01 L Thigh")->lowerBodyMark, 0);
    EXPECT_EQ(aw->FindBone("Bip01 Head")->lowerBodyMark, -1);
    EXPECT_EQ(aw->FindBone("Bip01 Spine")->lowerBodyMark, 0);
    EXPECT_EQ(em->FindBone("Bip01 Spine")->lowerBodyMark, -1);
    EXPECT_EQ(em->FindBone("Bip01")->lowerBodyMark, 0);
    // The name "plain" gives no body code, so the set is empty and even the root bone stays at -1.
    EXPECT_EQ(plain->FindBone("Bip01")->lowerBodyMark, -1);
    aw->UnloadLocked();
    EXPECT_TRUE(aw->IsEmpty());
    EXPECT_TRUE(aw->GetLowerBodySet().empty());
}

// ---- tracks ----

NuvorCoreTrack* MakeTrack(const std::vector<float>& times) {
    // The caller owns the track; the tests put it into a unique_ptr at once. Key i gets x = 10 *
    // i, so a sampled x reads as a position among the keys: 15 is halfway between keys 1 and 2.
    auto* track = new NuvorCoreTrack();
    track->SetKeyframeCount(int32_t(times.size()));
    for (size_t i = 0; i < times.size(); ++i) {
        NuvorCoreKeyframe* key = track->GetKeyframe(int32_t(i));
        key->time = times[i];
        key->translation = gfx::Vector3(float(i) * 10, 0, 0);
    }
    return track;
}

TEST(CoreTrack, SampleFindsTheKeysAroundTheTime) {
    // Each row gives the key times, the sample time, the clip's duration and the expected x. In
    // the first row 1.0 lies between the keys at 0.1 and 1.9, so the share is 0.9 / 1.8 = 0.5 and
    // x is 10 + 10 * 0.5 = 15.
    struct Case {
        std::vector<float> times;
        float t, duration, x;
    } cases[] = {
        {{0, 0.1f, 1.9f, 2.0f}, 1.0f, 2.0f, 10 + 10 * (0.9f / 1.8f)},  // guess 1, keys 1 and 2
        {{0, 1, 2}, 0.5f, 2.0f, 5},
        {{0, 1, 2}, 2.0f, 2.0f, 20},
        {{0, 1, 2}, 0.0f, 2.0f, 0},
        {{0, 1, 2}, 1.5f, 2.0f, 15},
        {{0.5f}, 0.0f, 1.0f, 0},
        {{0.5f}, 0.7f, 1.0f, 0},
        {{0.5f}, 9.0f, 1.0f, 0},
        {{0, 1, 1, 2}, 1.0f, 2.0f, 10},       // equal times: the earlier key
        {{0, 0.2f, 0.4f, 2.0f}, 1.9f, 2.0f, 20 + 10 * (1.5f / 1.6f)},  // walks forward from the guess
        {{0, 1.8f, 1.9f, 2.0f}, 0.5f, 2.0f, 10 * (0.5f / 1.8f)},       // walks back from the guess
        {{0, 1, 2}, -1.0f, 2.0f, 0},
        // Unevenly spaced keys (a held pose, then a fast cut): t past the key after the guess, and
        // past the second key while the guess is 0, still lies between its own two keys.
        {{0, 0.3f, 0.5f, 1.2f}, 0.55f, 1.2f, 20 + 10 * (0.05f / 0.7f)},
        {{0, 0.05f, 0.2f, 2.0f}, 0.1f, 2.0f, 10 + 10 * (0.05f / 0.15f)},
    };
    for (const Case& c : cases) {
        std::unique_ptr<NuvorCoreTrack> track(MakeTrack(c.times));
        gfx::Vector3 translation;
        gfx::Quaternion rotation;
        // Sampling succeeds for times outside the keys too: a time before the first key gives the
        // first pose, and a track with a single key gives that key's pose at any time.
        EXPECT_TRUE(track->Sample(c.t, c.duration, translation, rotation));
        EXPECT_NEAR(translation.x, c.x, 1e-4f) << "t " << c.t << " keys " << c.times.size();
    }
}

// Keys bunched at the start of a clip put t several keys past the guess made from evenly spaced
// keys. The pose still comes from the two keys around t: each key's own pose shows at its time and
// no key is stepped over (a search that keeps the guessed key as the earlier one, or the first key
// while the guess is 0, would blend across the keys between and never show them).
TEST(CoreTrack, EveryKeyShowsAtItsOwnTimeHoweverUnevenTheKeys) {
    const std::vector<float> times = {0, 0.05f, 0.1f, 0.15f, 0.2f, 1.9f, 2.0f};
    const float xs[] = {0, 5, 1, 4, 2, 8, 3};  // a bounce: no key lies on the line between others
    std::unique_ptr<NuvorCoreTrack> track(MakeTrack(times));
    // The ramp from MakeTrack would hide mistakes here. Keys 0 to 4 are evenly spaced, so with x =
    // 10 * i they lie on one straight line, and a blend that skips a key would still give the
    // right x.
    for (size_t i = 0; i < times.size(); ++i) track->GetKeyframe(int32_t(i))->translation = gfx::Vector3(xs[i], 0, 0);
    gfx::Vector3 translation;
    gfx::Quaternion rotation;
    for (size_t i = 0; i < times.size(); ++i) {
        // Sampled exactly at a key's time, the result has to be that key's own value, with nothing
        // mixed in from its neighbours.
        track->Sample(times[i], 2.0f, translation, rotation);
        EXPECT_NEAR(translation.x, xs[i], 1e-4f) << "key " << i << " at " << times[i];
    }
    // Between keys 2 and 3 (the guess is key 0): a quarter of the way from 1 to 4.
    track->Sample(0.1125f, 2.0f, translation, rotation);
    EXPECT_NEAR(translation.x, 1.75f, 1e-4f);
    // Between keys 4 and 5 (the guess is key 3): past the guess's next key, still between its own two.
    track->Sample(1.05f, 2.0f, translation, rotation);
    EXPECT_NEAR(translation.x, 5.0f, 1e-4f);
}

TEST(CoreTrack, RotationsAreSlerpedAndBoneNamesChecked) {
    std::unique_ptr<NuvorCoreTrack> track(MakeTrack({0, 1}));
    track->GetKeyframe(1)->rotation = gfx::Quaternion(0, 0, kHalf, kHalf);  // a quarter turn about z
    gfx::Vector3 translation;
    gfx::Quaternion rotation;
    track->Sample(0.5f, 1.0f, translation, rotation);
    // Halfway through a quarter turn is 45 degrees, and a quaternion holds half the angle, hence
    // pi / 8. Averaging the components without normalising them would give z = 0.354 instead of
    // 0.383.
    EXPECT_NEAR(rotation.z, std::sin(3.14159265f / 8), 1e-5f);
    EXPECT_NEAR(rotation.w, std::cos(3.14159265f / 8), 1e-5f);

    // This test has no fixture, so it brings its own recorder, which has to exist before the
    // refused name is reported.
    kit::EngineReportRecorder reports;
    EXPECT_TRUE(track->setCoreBoneId("Bip01"));
    // "NoParent" marks a missing parent and is refused as a bone name. The refusal leaves the name
    // set before it in place.
    EXPECT_FALSE(track->setCoreBoneId("NoParent"));
    EXPECT_EQ(track->GetBoneName(), "Bip01");
    EXPECT_TRUE(reports.Any("Invalid Id"));
}

// ---- animations ----

kit::QafTrack Track(const std::string& bone, int keys) {
    kit::QafTrack track;
    track.bone = bone;
    for (int k = 0; k < keys; ++k) {
        kit::QafKey key;
        key.time = float(k);
        key.translation[0] = float(k) + 0.5f;
        // Not a unit quaternion, and expected back as exactly 0.25: the reader keeps rotations as
        // the file stores them.
        key.rotation[1] = 0.25f;
        track.keys.push_back(key);
    }
    return track;
}

using AnimationFile = ModelFileFixture;

TEST_F(AnimationFile, HeaderRulesAndTracks) {
    struct Case {
        const char* name;
        kit::QafFile file;
        bool loads;
        const char* report;  // null: no report at all
    };
    kit::QafFile base;
    base.duration = 2.0f;
    base.extra = 77;
    // The tracks differ in length so that the largest key count, 3, has to come from comparing
    // them and not from the last track read.
    base.tracks = {Track("Bip01", 3), Track("Bip01 Head", 2)};
    std::vector<Case> cases;
    cases.push_back({"ok.qaf", base, true, nullptr});
    // Just below and just above the accepted versions; 600, the lowest one that loads, has a case
    // of its own.
    for (uint32_t version : {599u, 1301u}) {
        cases.push_back({"v.qaf", base, false, "v.qaf failed to load!"});
        cases.back().file.version = version;
    }
    cases.push_back({"v600.qaf", base, true, nullptr});
    cases.back().file.version = 600;
    cases.push_back({"d.qaf", base, false, "d.qaf failed to load!"});
    cases.back().file.duration = 0.0f;
    cases.push_back({"t.qaf", base, false, nullptr});
    // A header without tracks is refused silently, unlike the other refusals, so this case expects
    // no report.
    cases.back().file.trackCount = 0;
    cases.push_back({"m.qaf", base, false, "m.qaf failed to load! - MAGIC : CAFX"});
    cases.back().file.magic = "CAFX";
    cases.push_back({"k.qaf", base, false, "Invalid File Format"});
    // The second track has no keys. By then the first one has been read, so the failure must also
    // throw away what was already loaded.
    cases.back().file.tracks[1].keys.clear();
    int serial = 0;
    for (Case& c : cases) {
        // The number in front gives each case a file of its own, as the two version cases share a
        // name. Reports then say "1v.qaf", which still contains the expected text.
        const std::string name = std::to_string(serial++) + c.name;
        root.WriteFile(name, c.file.Bytes());
        EngineMemoryFile memory;
        ASSERT_TRUE(memory.Open(Path(name).c_str()));
        // Created (measured only), then read as the manager reads it.
        auto* animation = Make<NuvorCoreAnimation>(name, c.file.Bytes());
        // Even the damaged files give an object, because creating an animation does not yet read
        // its contents. The refusals show up in Load below.
        ASSERT_NE(animation, nullptr);
        // Clears what creation may have reported, so the checks below see the reports of Load
        // alone.
        reports.Clear();
        EXPECT_EQ(animation->Load(memory, 0), c.loads) << c.name;
        if (c.report) {
            EXPECT_TRUE(Reported(c.report)) << c.name;
        } else {
            EXPECT_TRUE(reports.Reports().empty()) << c.name;
        }
        if (!c.loads) {
            EXPECT_TRUE(animation->IsEmpty()) << c.name;
            continue;
        }
        EXPECT_EQ(animation->GetDuration(), 2.0f);
        EXPECT_EQ(animation->GetExtraWord(), 77);
        EXPECT_EQ(animation->GetLargestKeyframeCount(), 3);
        NuvorCoreTrack* track = animation->FindTrack("Bip01");
        ASSERT_NE(track, nullptr);
        EXPECT_EQ(track->GetKeyframe(2)->translation.x, 2.5f);
        EXPECT_EQ(track->GetKeyframe(2)->rotation.y, 0.25f);
    }
}

TEST_F(AnimationFile, DuplicateTracksReplaceAndUnknownBonesAreReported) {
    kit::QafFile file;
    // Two tracks for the same bone. The later one, with 4 keys, must replace the one with 2, so
    // three tracks in the file leave two in memory.
    file.tracks = {Track("Bip01", 2), Track("Bip01", 4), Track("Tail", 1)};
    auto* animation = Make<NuvorCoreAnimation>("dup.qaf", file.Bytes());
    ASSERT_NE(animation, nullptr);
    kit::QsfFile bones;
    bones.bones = {Bone("Root", "NoParent", {"Bip01"}), Bone("Bip01", "Root")};
    auto* skeleton = Make<NuvorCoreSkeleton>("dup.qsf", bones.Bytes());
    ASSERT_NE(skeleton, nullptr);
    // The skeleton has to be set before the tracks are read again, since that is when their bone
    // names are turned into ids.
    animation->SetSkeleton(skeleton);
    reports.Clear();
    ASSERT_TRUE(animation->Recreate());
    EXPECT_TRUE(Reported("Error #: 6\r\nFunction: NuvorCoreAnimation::addCoreTrack"));
    EXPECT_EQ(animation->GetTracks().size(), 2u);
    EXPECT_EQ(animation->FindTrack("Bip01")->GetKeyframeCount(), 4);
    EXPECT_EQ(animation->GetLargestKeyframeCount(), 4);
    EXPECT_EQ(animation->FindTrack("Bip01")->GetBoneId(), 1);
    // A bone the skeleton lacks falls back to id 0, which is also the id of Root. The id alone
    // cannot tell the two apart; the report checked next is what names the missing bone.
    EXPECT_EQ(animation->FindTrack("Tail")->GetBoneId(), 0);
    ASSERT_TRUE(Subject("coreani setboneindex null"));
    EXPECT_TRUE(Reported("ani:walk bone Tail"));
}

// ---- meshes ----

kit::QmfVertex Vertex(float x, float y, float z, std::vector<kit::QmfInfluence> influences = {}) {
    kit::QmfVertex v;
    // This is the vertex's own position. Each influence carries another one, in the space of its
    // bone, and the posed static vertices are built from those.
    v.position[0] = x, v.position[1] = y, v.position[2] = z;
    // Expected back as 0xFF112233, with full alpha added, from the versions that store colours.
    v.rgb[0] = 0x11, v.rgb[1] = 0x22, v.rgb[2] = 0x33;
    v.texCoords = {{0.25f, 0.75f}};
    v.influences = std::move(influences);
    return v;
}

kit::QmfInfluence Influence(const std::string& bone, float weight, float x, float y, float z, float nx = 0,
                            float ny = 0, float nz = 1) {
    kit::QmfInfluence i;
    // Position and normal are relative to the named bone. For example (2, 0, 0) on a bone that
    // sits at (0, 10, 0) is posed at (2, 10, 0).
    i.bone = bone;
    i.weight = weight;
    i.position[0] = x, i.position[1] = y, i.position[2] = z;
    i.normal[0] = nx, i.normal[1] = ny, i.normal[2] = nz;
    return i;
}

// A skinned part of n vertices (68-byte records, or 80 from version 1100) and one triangle.
kit::QmfPart Part(int n, uint32_t version, std::vector<std::string> bones = {"Bip01"}, float marker = 1.0f) {
    // The marker becomes the x of every vertex, the first float of each record, so a test can tell
    // from a buffer which part a record came from. The three indices are the same however many
    // vertices there are.
    kit::QmfPart part;
    part.bones = std::move(bones);
    part.indices = {0, 1, 2};
    for (int v = 0; v < n; ++v) {
        const float p[3] = {marker, float(v), 0}, normal[3] = {0, 0, 1}, tangent[3] = {1, 0, 0}, uv[2] = {0.5f, 0.5f},
                    uv2[2] = {9, 9}, weights[4] = {1, 0, 0, 0};
        part.records.push_back(version >= 1100 ? kit::SkinnedRecord80(p, 0xFF00FF00u, normal, tangent, uv, uv2, 0, weights)
                                               : kit::SkinnedRecord68(p, 0xFF00FF00u, normal, tangent, uv, 0, weights));
    }
    return part;
}

kit::QmfSubmesh Submesh(const std::string& material, int vertices) {
    kit::QmfSubmesh s;
    s.material = material;
    // At least three vertices are needed, as the one face uses vertices 0, 1 and 2.
    for (int v = 0; v < vertices; ++v) s.vertices.push_back(Vertex(float(v), 2, 3, {Influence("Bip01", 1, 1, 2, 3)}));
    s.faces = {0, 1, 2};
    return s;
}

using MeshFile = ModelFileFixture;

TEST_F(MeshFile, OlderVersionsTable) {
    // Each version's layout: colours, positions, part blocks per level, the second coordinate.
    struct Case {
        uint32_t version;
        uint32_t colour;
        float x;
        size_t parts[3];
    } cases[] = {
        {600, 0xFFFFFFFFu, 0, {0, 0, 0}},   {700, 0xFFFFFFFFu, 0, {0, 0, 0}},   {701, 0xFF112233u, 0, {0, 0, 0}},
        {799, 0xFF112233u, 0, {0, 0, 0}},   {800, 0xFF112233u, 7, {0, 0, 0}},   {899, 0xFF112233u, 7, {0, 0, 0}},
        {900, 0xFF112233u, 7, {1, 0, 0}},   {999, 0xFF112233u, 7, {1, 0, 0}},   {1000, 0xFF112233u, 7, {1, 1, 1}},
        {1100, 0xFF112233u, 7, {1, 1, 1}},  {1199, 0xFF112233u, 7, {1, 1, 1}},  {1200, 0xFF112233u, 7, {1, 0, 0}},
        {1299, 0xFF112233u, 7, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        kit::QmfFile file;
        file.version = c.version;
        for (int s = 0; s < 2; ++s) {
            kit::QmfSubmesh submesh = Submesh("m" + std::to_string(s), 3);
            submesh.vertices[0].position[0] = 7;
            submesh.secondTexCoord = 1;
            submesh.vertices[0].texCoord2[0] = 0.5f;
            for (int level = 0; level < 3; ++level) {
                // The block of devices without shader skinning is read over on this device.
                submesh.blocks[level][0] = {Part(3, c.version), Part(3, c.version)};
                submesh.blocks[level][1] = {Part(3, c.version)};
            }
            file.submeshes.push_back(submesh);
        }
        const std::string bytes = file.Bytes();
        const std::string name = "v" + std::to_string(c.version) + ".qmf";
        root.WriteFile(name, bytes);
        EngineMemoryFile memory;
        ASSERT_TRUE(memory.Open(Path(name).c_str()));
        NuvorCoreMesh mesh;
        // A skinned shell keeps what the reader keeps, without buffers.
        ASSERT_TRUE(Make<NuvorCoreMesh>(name, bytes, 20, true)) << c.version;
        // The prefixes "static" and "skin" give the two requests files of their own, although the
        // bytes are the same.
        auto* shell = Make<NuvorCoreMesh>("static" + name, bytes, 30, false);
        ASSERT_NE(shell, nullptr) << c.version;
        ASSERT_EQ(shell->GetSubmeshCount(), 2);
        EXPECT_EQ(shell->getCoreSubmesh(1)->materialName, "m1");
        // The whole file was read to its end: the reader took the right bytes per version.
        auto* skinned = Make<NuvorCoreMesh>("skin" + name, bytes, 30, true);
        ASSERT_NE(skinned, nullptr) << c.version;
        // Versions below 900 have no part blocks, 900 to 999 have them for one level, 1000 to 1199
        // for three, and from 1200 on there is one level again.
        for (int level = 0; level < 3; ++level)
            EXPECT_EQ(skinned->getCoreSubmesh(0)->partsByLevel[level].size(), c.parts[level]) << c.version << " " << level;
        // Static geometry: colour, position and second coordinate as the version has them.
        NuvorStaticBuffer* buffer = c.version >= 1100 ? shell->GetStaticBuffer2() : shell->GetStaticBuffer();
        ASSERT_NE(buffer, nullptr) << c.version;
        const uint8_t* record = buffer->GetBuffer()->Data();
        uint32_t colour;
        // The colour follows the position and the normal, 12 bytes each, so it starts at byte 24.
        std::memcpy(&colour, record + 24, 4);
        EXPECT_EQ(colour, c.colour) << c.version;
        EXPECT_EQ(buffer->GetVertexSize(), c.version >= 1100 ? 44u : 36u);
        if (c.version >= 1100) {
            EXPECT_EQ(FloatAt(record + 36), 0.5f);
        }
    }
}

TEST_F(MeshFile, SkinnedPartsShareOneBufferPerLevel) {
    kit::QmfFile file;
    file.submeshes = {Submesh("a", 3), Submesh("b", 3)};
    file.submeshes[0].blocks[0][1] = {Part(100, 1000, {"Bip01"}, 1)};
    file.submeshes[1].blocks[0][1] = {Part(50, 1000, {"Bip01", "Ghost"}, 2)};
    kit::QsfFile bones;
    bones.bones = {Bone("Bip01", "NoParent")};
    auto* skeleton = Make<NuvorCoreSkeleton>("p.qsf", bones.Bytes());
    // The counter covers every vertex buffer of the process, so the test compares differences and
    // not absolute values.
    const uint32_t before = g_VertexBufferTotal.load();
    auto* mesh = Make<NuvorCoreMesh>("parts.qmf", file.Bytes(), 30, true, skeleton);
    ASSERT_NE(mesh, nullptr);
    NuvorMeshPart* second = mesh->getCoreSubmesh(1)->partsByLevel[0][0];
    // The parts are packed one after the other: the second starts behind the 100 vertices and the
    // 3 indices of the first.
    EXPECT_EQ(second->baseVertex, 100);
    EXPECT_EQ(second->startIndex, 3);
    NuvorStaticBuffer* buffer = mesh->GetSkinnedBuffer(0);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(second->skinnedBuffer, buffer);
    EXPECT_EQ(buffer->GetCapacity(), 150);
    // 100 + 50 vertices of 68 bytes are 10200 bytes, counted once for the buffer both parts share.
    EXPECT_EQ(g_VertexBufferTotal.load() - before, 150u * 68u);
    EXPECT_EQ(FloatAt(buffer->GetBuffer()->Data() + 100 * 68), 2.0f);
    const auto* indices = reinterpret_cast<const uint16_t*>(mesh->GetIndexBuffer(0)->GetBuffer()->Data());
    // The stored indices are already moved by the base vertex: 0, 1, 2 of the second part become
    // 100, 101, 102.
    EXPECT_EQ(indices[3], 100);
    EXPECT_EQ(indices[5], 102);
    EXPECT_TRUE(second->skinnedVertices.empty());  // freed once in the buffer

    // The bone check gives ids and reports the name the skeleton lacks.
    reports.Clear();
    mesh->CheckBones();
    // Bip01 is bone 0 of the skeleton. Ghost is in the part's palette but not in the skeleton, so
    // it can only be reported.
    EXPECT_EQ(second->boneIds[0], 0);
    EXPECT_TRUE(Subject(GetLastModelName() + " notfound bonename"));
    EXPECT_TRUE(Reported("Ghost"));

    mesh->UnloadLocked();
    // Unloading gives back exactly the bytes that loading added and drops the submeshes, so the
    // part and buffer pointers taken above must not be used after it.
    EXPECT_EQ(g_VertexBufferTotal.load(), before);
    EXPECT_EQ(mesh->getCoreSubmesh(0), nullptr);
}

TEST_F(MeshFile, StaticVerticesArePosedMirroredAndFlipped) {
    kit::QsfFile bones;
    bones.bones = {Bone("Id", "NoParent"), Bone("Up", "NoParent"), Bone("Turn", "NoParent")};
    bones.bones[1].translation[1] = 10;
    bones.bones[2].rotation[2] = kHalf, bones.bones[2].rotation[3] = kHalf;
    auto* skeleton = Make<NuvorCoreSkeleton>("pose.qsf", bones.Bytes());
    ASSERT_NE(skeleton, nullptr);
    kit::QmfFile file;
    file.version = 1000;
    kit::QmfSubmesh s;
    // One vertex per rule: a plain pose, a partial weight with a normal of length 2, two bones, no
    // influence, and an influence on a missing bone. The checks below take them in this order.
    s.vertices = {Vertex(0, 0, 0, {Influence("Id", 1, 1, 2, 3)}),
                  Vertex(0, 0, 0, {Influence("Up", 0.5f, 2, 0, 0, 0, 0, 2)}),
                  Vertex(0, 0, 0, {Influence("Id", 0.5f, 0, 0, 0, 1, 0, 0), Influence("Turn", 0.5f, 0, 0, 0, 1, 0, 0)}),
                  Vertex(0, 0, 0, {}), Vertex(0, 0, 0, {Influence("Missing", 1, 5, 5, 5)})};
    s.faces = {0, 1, 2, 2, 3, 4};
    file.submeshes = {s};
    auto* mesh = Make<NuvorCoreMesh>("pose.qmf", file.Bytes(), 30, false, skeleton);
    ASSERT_NE(mesh, nullptr);
    const uint8_t* r = mesh->GetStaticBuffer()->GetBuffer()->Data();
    // A record of 36 bytes is read as nine fields of four bytes: 0 to 2 are the position, 3 to 5
    // the normal, 6 the colour, and 7 and 8 the texture coordinate.
    const auto at = [r](int vertex, int field) { return FloatAt(r + vertex * 36 + field * 4); };
    // (1, 2, 3) by an identity bone, mirrored in x; (0.25, 0.75) flipped in v.
    EXPECT_EQ(at(0, 0), -1.0f);
    EXPECT_EQ(at(0, 1), 2.0f);
    EXPECT_EQ(at(0, 2), 3.0f);
    EXPECT_EQ(at(0, 7), 0.25f);
    EXPECT_EQ(at(0, 8), -0.75f);
    // Weight 0.5 halves the posed position (2, 10, 0), not the normal.
    EXPECT_EQ(at(1, 0), -1.0f);
    EXPECT_EQ(at(1, 1), 5.0f);
    // With a single influence the normal is not normalised either, so its length of 2 survives.
    EXPECT_EQ(at(1, 5), 2.0f);
    // Two bones: the normalised average of (1, 0, 0) and its quarter turn (0, -1, 0).
    EXPECT_NEAR(at(2, 3), -kHalf, 1e-5f);
    EXPECT_NEAR(at(2, 4), -kHalf, 1e-5f);
    // No influence, or one on a missing bone: the origin, normal up.
    for (int v : {3, 4}) {
        // Zero and minus zero compare equal, so this holds whichever sign the mirroring leaves.
        // Field 4 is the y of the normal, so "up" means along y.
        EXPECT_EQ(at(v, 0), -0.0f);
        EXPECT_EQ(at(v, 4), 1.0f) << v;
    }
    const auto* indices = reinterpret_cast<const uint16_t*>(mesh->GetIndexBuffer(0)->GetBuffer()->Data());
    EXPECT_EQ(indices[5], 4);
}

TEST_F(MeshFile, Version1300FormsAndFailures) {
    kit::QmfFile file;
    file.version = 1300;
    kit::QmfSubmesh skin;
    skin.material = "skin";
    skin.levels = 2;
    skin.partsPerLevel = 1;
    // The list holds the parts of both levels in order, so the marker 3 belongs to level 0 and 4
    // to level 1. The version handed to Part just selects the 68-byte record here; the file itself
    // is 1300.
    skin.parts = {Part(3, 1000, {"Bip01"}, 3), Part(3, 1000, {"Bip01"}, 4)};
    file.submeshes = {skin};
    auto* mesh = Make<NuvorCoreMesh>("n1300.qmf", file.Bytes(), 30, true);
    ASSERT_NE(mesh, nullptr);
    NuvorCoreSubmesh* submesh = mesh->getCoreSubmesh(0);
    EXPECT_EQ(submesh->materialName, "skin");
    EXPECT_EQ(submesh->lodCount, 2);
    EXPECT_EQ(submesh->partsByLevel[0][0]->capacity, 30);
    EXPECT_EQ(FloatAt(mesh->GetSkinnedBuffer(0)->GetBuffer()->Data()), 3.0f);

    kit::QmfSubmesh still;
    // The static form of the same version. Its part holds finished 36-byte records, so no
    // influences or bones are involved.
    still.skinned = false;
    still.partsPerLevel = 1;
    kit::QmfPart part;
    part.indices = {0, 1, 2};
    for (int v = 0; v < 3; ++v) {
        const float p[3] = {float(v), 1, 2}, n[3] = {0, 1, 0}, uv[2] = {0, 1};
        part.records.push_back(kit::StaticRecord36(p, n, 0xFFABCDEFu, uv));
    }
    still.parts = {part};
    file.submeshes = {still};
    auto* staticMesh = Make<NuvorCoreMesh>("s1300.qmf", file.Bytes(), 30, false);
    ASSERT_NE(staticMesh, nullptr);
    // The second record starts at byte 36, and its x is its index, 1.
    EXPECT_EQ(FloatAt(staticMesh->GetStaticBuffer()->GetBuffer()->Data() + 36), 1.0f);

    // Failures name the file and register nothing.
    kit::QmfFile empty;
    empty.submeshCount = 0;
    reports.Clear();
    EXPECT_EQ(Make<NuvorCoreMesh>("empty.qmf", empty.Bytes(), 30, true), nullptr);
    EXPECT_TRUE(Reported("empty.qmf"));
    std::string cut = file.Bytes();
    // Cuts one byte off the static file that has just loaded, which is enough to refuse it.
    cut.resize(cut.size() - 1);
    EXPECT_EQ(Make<NuvorCoreMesh>("cut.qmf", cut, 30, false), nullptr);
    kit::QmfFile bad;
    bad.magic = "CMFX";
    reports.Clear();
    EXPECT_EQ(Make<NuvorCoreMesh>("bad.qmf", bad.Bytes(), 20, true), nullptr);
    EXPECT_TRUE(Reported("Invalid Handle"));
    // The mesh has one submesh, so -1 and 1 lie just outside on both sides. The mesh loaded first
    // is still usable after the failed loads.
    EXPECT_EQ(mesh->getCoreSubmesh(-1), nullptr);
    EXPECT_EQ(mesh->getCoreSubmesh(1), nullptr);
}

TEST_F(MeshFile, PalettesPastTheirCapacityAreReported) {
    kit::QmfFile file;
    file.version = 1300;
    kit::QmfSubmesh skin;
    skin.partsPerLevel = 1;
    std::vector<std::string> names;
    // One name more than the 30 the palette holds.
    for (int b = 0; b < 31; ++b) names.push_back("B" + std::to_string(b));
    skin.parts = {Part(3, 1000, names)};
    file.submeshes = {skin};
    auto* mesh = Make<NuvorCoreMesh>("wide.qmf", file.Bytes(), 30, true);
    ASSERT_NE(mesh, nullptr);
    NuvorMeshPart* part = mesh->getCoreSubmesh(0)->partsByLevel[0][0];
    // The count keeps the file's 31 while the names stop at 30. The difference is what gives the
    // overflow away later, and until then it keeps the part from being drawn. The mesh itself
    // still loads.
    EXPECT_EQ(part->boneCount, 31);
    EXPECT_EQ(part->boneNames.size(), 30u);
    EXPECT_FALSE(part->IsDrawable());
    reports.Clear();
    mesh->CheckBones();
    EXPECT_TRUE(Subject("bone exceed maxsize"));
    EXPECT_TRUE(Reported("bone count 31, palette 30"));
}

TEST_F(MeshFile, ConversionAreaLimitsFailTheMesh) {
    kit::QmfFile file;
    file.version = 1300;
    kit::QmfSubmesh skin;
    skin.partsPerLevel = 1;
    // One vertex over the limit of 10000. Unlike a palette that is too large, this fails the whole
    // mesh. The report gives the file name in upper case.
    skin.parts = {Part(10001, 1000)};
    file.submeshes = {skin};
    reports.Clear();
    EXPECT_EQ(Make<NuvorCoreMesh>("big.qmf", file.Bytes(), 30, true), nullptr);
    EXPECT_TRUE(Reported("vertexcounter<=10000"));
    EXPECT_TRUE(Reported("BIG.QMF anivertex size10001 >10000 "));
}

TEST_F(MeshFile, StaticBufferLocksWithinItsCapacity) {
    NuvorStaticBuffer buffer(engine.Device().GetD3DDevice(), vertexform::Static36, 4);
    int32_t start = -1;
    // A request over the capacity must leave the buffer unlocked, or the lock of all four vertices
    // that follows could not start at 0.
    EXPECT_EQ(buffer.Lock(5, start), nullptr);
    EXPECT_FALSE(buffer.IsLocked());
    EXPECT_NE(buffer.Lock(4, start), nullptr);
    EXPECT_EQ(start, 0);
    EXPECT_TRUE(buffer.IsLocked());
    buffer.Unlock();
    EXPECT_EQ(buffer.GetBuffer()->Format(), 338u);
    // Four records of 36 bytes.
    EXPECT_EQ(buffer.GetBuffer()->Length(), 144u);
}

class SoftSkinningMesh : public ModelFileFixture {
protected:
    // Without vertex shaders the engine falls back to soft skinning, with palettes of 20 bones
    // instead of 30.
    void Script(gfx::RecordingDevice& device) override { device.caps.vertexShaderVersion = 0; }
};

TEST_F(SoftSkinningMesh, DevicesWithoutShaderSkinningKeep52ByteRecords) {
    EXPECT_FALSE(engine.Device().HasShaderSkinning());
    EXPECT_EQ(engine.Device().GetPaletteSize(), 20);
    // Older files: the first block is this device's; 1300 files: cut from the 68-byte records.
    kit::QmfFile older;
    older.submeshes = {Submesh("a", 3)};
    older.submeshes[0].blocks[0][0] = {Part(3, 1000, {"Bip01"}, 5)};
    // The markers tell the blocks apart: 5 comes from the first block, which this device must use,
    // and 6 from the block for shader skinning.
    older.submeshes[0].blocks[0][1] = {Part(3, 1000, {"Bip01"}, 6), Part(3, 1000)};
    kit::QmfFile current;
    current.version = 1300;
    kit::QmfSubmesh skin;
    skin.partsPerLevel = 1;
    skin.parts = {Part(3, 1000, {"Bip01"}, 7)};
    current.submeshes = {skin};
    for (const auto& [name, file, marker] : {std::make_tuple("o.qmf", older, 5.0f), std::make_tuple("c.qmf", current, 7.0f)}) {
        auto* mesh = Make<NuvorCoreMesh>(name, file.Bytes(), 30, true);
        ASSERT_NE(mesh, nullptr) << name;
        EXPECT_EQ(mesh->GetSkinnedBuffer(0), nullptr);
        NuvorStaticBuffer* soft = mesh->GetSoftSkinnedBuffer(0);
        ASSERT_NE(soft, nullptr);
        EXPECT_EQ(soft->GetVertexSize(), 52u);
        // Leaving out the colour (4 bytes) and the tangent (12 bytes) turns 68 bytes into 52. The
        // normal then starts at 12, the texture coordinate at 24 and the weights at 36.
        const uint8_t* r = soft->GetBuffer()->Data();
        EXPECT_EQ(FloatAt(r), marker) << name;
        EXPECT_EQ(FloatAt(r + 12 + 8), 1.0f);   // normal z, the colour dropped
        EXPECT_EQ(FloatAt(r + 24), 0.5f);       // texture u, the tangent dropped
        EXPECT_EQ(FloatAt(r + 36), 1.0f);       // first blend weight
    }
}

// ---- actor-core textures ----

using CoreTextures = ModelFileFixture;

TEST_F(CoreTextures, PathsLoadKindsAndRenderCodes) {
    // Each row names a material, its maps by type, the render code, the file the diffuse map (type
    // 1) must load from, and that texture's load kind. A type 6 map gives load kind 3 even next to
    // a type 7 map, type 7 alone gives 2, and otherwise the kind is 1.
    struct Case {
        const char* material;
        std::vector<std::pair<uint8_t, std::string>> maps;
        int32_t renderCode;
        const char* diffusePath;
        int32_t loadKind;
    } cases[] = {
        {"plain", {{1, "Skin.bmp"}}, 14, "skin.qtx", 1},
        {"layers", {{1, "d.tga"}, {6, "a.tga"}, {8, "b.tga"}}, 33, "d.qtx", 3},
        {"filter", {{1, "f.tga"}, {7, "c.tga"}}, 13, "f.qtx", 2},
        {"both", {{1, "g"}, {7, "c.tga"}, {6, "a.tga"}}, 1, "g.qtx", 3},
        {"shine", {{1, "h.tga"}, {3, "s.tga"}, {5, "i.tga"}}, 3, "h.qtx", 1},
    };
    kit::QbfBundle bundle;
    for (const Case& c : cases) {
        kit::MaterialFileSpec spec;
        spec.name = c.material;
        spec.maps = c.maps;
        root.WriteFile(std::string("model/m/material/") + c.material + ".crf", spec.Bytes());
        // The materials are listed in the order of the cases, so material i of the model belongs
        // to case i.
        bundle.lines.push_back(std::string("material=") + c.material + ".crf");
        for (const auto& [type, file] : c.maps) {
            // For a name without a dot, such as "g", find returns npos and substr then takes the
            // whole name.
            const size_t dot = file.find('.');
            std::string base = file.substr(0, dot);
            // The cast matters because tolower is undefined for negative char values.
            for (char& ch : base) ch = char(std::tolower(uint8_t(ch)));
            root.WriteFile("model/m/texture/" + base + ".qtx", kit::QtxFile(kit::DdsDesc{}));
        }
    }
    root.WriteFile("model/m/bin/t.qbf", bundle.Bytes());
    reports.Clear();
    // The core loads the bundle as it is constructed, so the material, texture and bundle files
    // all have to be written before this line.
    NuvorActorCoreClass core("t.qbf", Path("model/m"), engine.root.get(), 30, false);
    NuvorCoreModel* model = core.GetCoreModel();
    ASSERT_EQ(model->GetMaterialCount(), 5);
    for (int32_t i = 0; i < 5; ++i) {
        const Case& c = cases[i];
        NuvorCoreMaterial* material = model->GetMaterial(i);
        EXPECT_EQ(material->GetRenderKind(), c.renderCode) << c.material;
        const ResHandle diffuse = material->GetMapHandle(material->GetMapIndex(1));
        ASSERT_FALSE(diffuse.IsNull()) << c.material;
        std::string expected = Path(std::string("model/m/texture/") + c.diffusePath);
        // Loaded textures keep their path in lower case, and the temporary folder may contain
        // capitals, so the whole expected path is lowered.
        for (char& ch : expected) ch = char(std::tolower(uint8_t(ch)));
        auto* texture = dynamic_cast<NuvorTexture2*>(manager->FindResource(diffuse));
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->GetPath(), expected) << c.material;
        EXPECT_EQ(texture->GetLoadKind(), c.loadKind) << c.material;
    }
    // Filter colour and alpha together are reported once.
    size_t warnings = 0;
    // The comparison yields 0 or 1, so the sum is the number of reports that contain the text.
    for (const auto& r : reports.Reports()) warnings += r.body.find("Filter Color") != std::string::npos;
    EXPECT_EQ(warnings, 1u);
}

TEST_F(CoreTextures, Type11MapsPlayTheirSequenceFromTheRootsSet) {
    struct Case {
        const char* material;
        std::vector<std::pair<uint8_t, std::string>> maps;
    } cases[] = {
        {"band", {{11, "glow"}}},                   // the sequence stands in for the diffuse map
        {"both", {{1, "d.tga"}, {11, "glow"}}},     // the diffuse map wins; one sequence for both
        {"dark", {{11, "nolist"}}},                 // no list: an empty sequence
        {"escape", {{11, "..\\glow"}}},            // leaves the bitmap folder: none
    };
    kit::QbfBundle bundle;
    for (const Case& c : cases) {
        kit::MaterialFileSpec spec;
        spec.name = c.material;
        spec.maps = c.maps;
        root.WriteFile(std::string("model/m/material/") + c.material + ".crf", spec.Bytes());
        bundle.lines.push_back(std::string("material=") + c.material + ".crf");
    }
    root.WriteFile("model/m/texture/d.qtx", kit::QtxFile(kit::DdsDesc{}));
    // The core's folder below the bitmap folder, then the sequence's own.
    root.WriteFile("bitmaps/model/m/glow/glow", kit::SequenceListFile({"g0.qtx", "G1.qtx"}));
    for (const char* frame : {"g0.qtx", "g1.qtx"}) root.WriteFile(std::string("bitmaps/model/m/glow/") + frame, kit::QtxFile(kit::DdsDesc{}));
    root.WriteFile("model/m/bin/t.qbf", bundle.Bytes());
    reports.Clear();
    NuvorActorCoreClass core("t.qbf", Path("model/m"), engine.root.get(), 30, false);
    NuvorCoreModel* model = core.GetCoreModel();
    ASSERT_EQ(model->GetMaterialCount(), 4);
    // The sequence is found by its bare name, without the folder it was read from. Both materials
    // must point to this same object, not to copies.
    const TextureSequence* glow = engine.root->GetTextureSequences()->FindSequence("glow");
    ASSERT_NE(glow, nullptr);
    ASSERT_EQ(glow->frames.size(), 2u);
    EXPECT_FALSE(glow->frames[0].IsNull());
    EXPECT_FALSE(glow->frames[1].IsNull());
    NuvorCoreMaterial* band = model->GetMaterial(0);
    NuvorCoreMaterial* both = model->GetMaterial(1);
    EXPECT_EQ(band->GetTextureSequence(), glow);
    EXPECT_EQ(both->GetTextureSequence(), glow);
    EXPECT_EQ(band->GetRenderKind(), 14);
    EXPECT_FALSE(both->GetMapHandle(both->GetMapIndex(1)).IsNull());
    // A missing list and a refused name end differently: "dark" has a sequence with no frames,
    // while "escape" has no sequence at all. Code that takes a frame must expect both.
    ASSERT_NE(model->GetMaterial(2)->GetTextureSequence(), nullptr);
    EXPECT_TRUE(model->GetMaterial(2)->GetTextureSequence()->frames.empty());
    EXPECT_EQ(model->GetMaterial(3)->GetTextureSequence(), nullptr);
    // Only the escaping name fails its lookup; the materials without a diffuse map but with a
    // sequence ask for no diffuse texture.
    const auto count = [this](const std::string& text) {
        size_t n = 0;
        for (const auto& r : reports.Reports()) n += r.body.find(text) != std::string::npos;
        return n;
    };
    EXPECT_EQ(count("Invalide Pointer"), 1u);
    // This one comes from "escape", which has neither a diffuse map nor a sequence.
    EXPECT_EQ(count("no diffuse texture"), 1u);
    EXPECT_EQ(count("texture creation failed!"), 0u);

    // A render control plays the sequence of its submesh's material with the value 8; the render
    // record takes the frame of the moment where the material has no diffuse map.
    kit::ScriptedClock clock;
    // Declared before the controls that point to them, so the submeshes outlive the controls when
    // the test ends.
    NuvorSubmesh plays, shows;
    plays.material = model->GetMaterialHandle("band.crf");
    shows.material = model->GetMaterialHandle("both.crf");
    CRenderControl playing(&plays), showing(&shows);
    ASSERT_TRUE(playing.IsSequenceOn());
    ASSERT_NE(playing.GetSequencePlayer(), nullptr);
    EXPECT_EQ(playing.GetSequencePlayer()->GetValue(), 8);
    NuvorRenderRecord record;
    FillRenderRecord(record, *band, &playing);
    EXPECT_TRUE(record.sequenceDiffuse);
    // No time has passed yet, so the record gets the opening frame.
    EXPECT_EQ(record.diffuse, glow->frames[0]);
    EXPECT_TRUE(record.kind3);  // frames are textures of load kind 3
    // 600 ms is enough to move on to the second of the two frames.
    clock.AdvanceMs(600);
    EXPECT_EQ(playing.GetSequenceFrame(), glow->frames[1]);
    FillRenderRecord(record, *both, &showing);
    // The control has a sequence here as well, but the diffuse map of the material goes first, so
    // the record takes the map and not the frame.
    EXPECT_FALSE(record.sequenceDiffuse);
    EXPECT_EQ(record.diffuse, both->GetMapHandle(both->GetMapIndex(1)));
    // Without a sequence the control plays nothing.
    NuvorSubmesh plain;
    plain.material = model->GetMaterialHandle("escape.crf");
    CRenderControl still(&plain);
    EXPECT_FALSE(still.IsSequenceOn());
    EXPECT_EQ(still.GetSequencePlayer(), nullptr);
    EXPECT_TRUE(still.GetSequenceFrame().IsNull());
}

}  // namespace
