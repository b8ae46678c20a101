// Feeds arbitrary bytes to the model readers: as a model bundle (qbf) with its configuration lines, as
// a material summary (".tst") whose entries the material table reads, as a material file, as a
// skeleton (qsf), as an animation (qaf) linked to a skeleton and sampled, and as a mesh (qmf) read
// whole (skinned and static; the buffers need a device, which the fuzzer has not) and as a shell, and
// as a texture-sequence list whose frames the resource manager is asked for and a player plays.
#include "FuzzScratch.h"
#include "EngineLib/Src/actor/EngineMemoryFile.h"
#include "EngineLib/Src/actor/MaterialTable.h"
#include "EngineLib/Src/actor/NuvorActorCoreClass.h"
#include "EngineLib/Src/actor/NuvorCoreAnimation.h"
#include "EngineLib/Src/actor/NuvorCoreMaterial.h"
#include "EngineLib/Src/actor/NuvorCoreMesh.h"
#include "EngineLib/Src/actor/NuvorCoreSkeleton.h"
#include "EngineLib/Src/actor/NuvorCoreTrack.h"
#include "EngineLib/Src/actor/NuvorCoreModel.h"
#include "EngineLib/Src/actor/NuvorResourceManager.h"
#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorException.h"
#include "EngineLib/Src/render/NuvorTextureSequence.h"
#include "app/base/TamFileSystem.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct ModelWorld {
    std::string root;
    CTamFileSystem* files = nullptr;
    NuvorResourceManager* manager = nullptr;
    MaterialTable* table = nullptr;
    Nuvor3D* engineRoot = nullptr;  // only its data root is used

    ModelWorld() {
        root = fuzzkit::Scratch("fuzz-models");
        for (const char* sub : {"/m", "/m/bin", "/m/material", "/m/skeleton", "/m/animation", "/m/mesh", "/bitmaps",
                                "/bitmaps/s"})
            mkdir((root + sub).c_str(), 0700);
        // A frame the lists may name ("f.qtx"); the frames are only measured, not read.
        Write("bitmaps/s/f.qtx", reinterpret_cast<const uint8_t*>("QIM "), 4);
        engineRoot = new Nuvor3D();
        engineRoot->SetModulePath((root + "/client").c_str());
        files = new CTamFileSystem(false, true, (root + "/").c_str(), false);
        new NuvorEngineLog();
        manager = new NuvorResourceManager();
        manager->SetMemoryBudgets(60u << 20, 80u << 20, 60u << 20, 25u << 20);
        table = new MaterialTable();
    }
    void Write(const std::string& relative, const uint8_t* data, size_t size) const {
        FILE* f = std::fopen((root + "/" + relative).c_str(), "wb");
        if (!f) return;
        if (size) std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    std::string Folder() const {
        std::string path = root + "/m";
        for (char& c : path)
            if (c == '/') c = '\\';
        return path;
    }
};

// "Bip01" (root) with the child "Head", version 1000.
std::string TwoBoneSkeleton() {
    std::string out("CSF\0", 4);
    const auto i32 = [&out](int32_t v) {
        for (int k = 0; k < 4; ++k) out.push_back(char(uint32_t(v) >> (8 * k)));
    };
    const auto text = [&](const std::string& t) {
        i32(int32_t(t.size()));
        out += t;
    };
    const auto pose = [&] {
        // translation, rotation (identity), bind translation, bind rotation (identity)
        for (int32_t bits : {0, 0, 0, 0, 0, 0, 0x3F800000, 0, 0, 0, 0, 0, 0, 0x3F800000}) i32(bits);
    };
    i32(1000);
    i32(2);
    text("Bip01");
    pose();
    text("NoParent");
    i32(1);
    text("Head");
    text("Head");
    pose();
    text("Bip01");
    i32(0);
    return out;
}

ModelWorld& TheWorld() {
    static ModelWorld* world = [] {
        auto* w = new ModelWorld();
        // The scratch folder goes with the process.
        std::atexit([] { std::filesystem::remove_all(TheWorld().root); });
        return w;
    }();
    return *world;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    setenv("KAVEL_NO_BOXES", "1", 0);
    ModelWorld& w = TheWorld();
    // The first byte chooses the reader, the rest is the file.
    const uint8_t choice = size ? data[0] % 7 : 0;
    const uint8_t* body = size ? data + 1 : data;
    const size_t length = size ? size - 1 : 0;
    if (choice == 0) {
        w.Write("m/bin/f.qbf", body, length);
        NuvorActorCoreClass core("f.qbf", w.Folder(), nullptr, 30, true);
        core.FindPartValues("Body", "Swing");
    } else if (choice == 1) {
        // A bundle whose only job is to read the summary.
        // Flags 0x10000010 (current, with a summary), four zero vectors, no parts, no lines.
        uint8_t bundle[60] = {0x10, 0, 0, 0x10};
        w.Write("m/bin/s.qbf", bundle, sizeof bundle);
        w.Write("m/material/s.tst", body, length);
        NuvorActorCoreClass core("s.qbf", w.Folder(), nullptr, 30, false);
    } else if (choice == 3 || choice == 4 || choice == 5) {
        // A fixed two-bone skeleton the animations and meshes resolve against, or the input itself.
        static const std::string bones = TwoBoneSkeleton();
        static int serial = 0;
        const std::string tag = std::to_string(serial++);
        const bool own = choice == 3;
        if (own) w.Write("m/skeleton/s" + tag + ".qsf", body, length);
        else w.Write("m/skeleton/s" + tag + ".qsf", reinterpret_cast<const uint8_t*>(bones.data()), bones.size());
        ResCreateParams request;
        request.path = w.Folder() + "\\skeleton\\s" + tag + ".qsf";
        request.kind = 30;
        const ResHandle skeletonHandle = w.manager->GetResHandle(request);
        auto* skeleton = dynamic_cast<NuvorCoreSkeleton*>(w.manager->FindResource(skeletonHandle));
        if (choice == 4) {
            w.Write("m/animation/a" + tag + ".qaf", body, length);
            request.path = w.Folder() + "\\animation\\a" + tag + ".qaf";
            const ResHandle handle = w.manager->GetResHandle(request);
            if (auto* animation = dynamic_cast<NuvorCoreAnimation*>(w.manager->FindResource(handle))) {
                animation->SetSkeleton(skeleton);
                if (animation->Recreate()) {
                    gfx::Vector3 translation;
                    gfx::Quaternion rotation;
                    for (const auto& [name, track] : animation->GetTracks())
                        for (float t : {-1.0f, 0.0f, 0.3f, animation->GetDuration(), 1e30f})
                            track->Sample(t, animation->GetDuration(), translation, rotation);
                }
                w.manager->ReleaseResource(handle);
                w.manager->RemoveResource(handle);
            }
        } else if (choice == 5) {
            w.Write("m/mesh/x" + tag + ".qmf", body, length);
            request.path = w.Folder() + "\\mesh\\x" + tag + ".qmf";
            request.skeleton = skeleton;
            for (int32_t group : {20, 30, 40}) {
                request.kind = group;
                request.loadAnimations = group != 40;
                const ResHandle handle = w.manager->GetResHandle(request);
                if (auto* mesh = dynamic_cast<NuvorCoreMesh*>(w.manager->FindResource(handle))) {
                    mesh->CheckBones();
                    mesh->getCoreSubmesh(0);
                    w.manager->ReleaseResource(handle);
                    w.manager->RemoveResource(handle);
                }
            }
        }
        // A skeleton holds no reference of its own.
        if (skeleton) w.manager->RemoveResource(skeletonHandle);
    } else if (choice == 6) {
        w.Write("bitmaps/s/s", body, length);
        NuvorTextureSequence sequences(w.engineRoot);
        sequences.LoadSequence("s", "s");
        if (const TextureSequence* sequence = sequences.FindSequence("s")) {
            TextureSequencePlayer player(sequence, 8);
            for (double now : {0.0, 0.3, 1.7, -5.0, 1e300}) player.GetFrameAt(now);
        }
    } else {
        w.Write("m/material/x.crf", body, length);
        ResCreateParams request;
        request.path = w.Folder() + "\\material\\x.crf";
        request.kind = 40;
        const ResHandle handle = w.table->CreateMaterial(request);
        if (NuvorCoreMaterial* material = w.table->FindMaterial(handle)) material->getMapFilename(0);
    }
    w.table->Clear();
    return 0;
}
