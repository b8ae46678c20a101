// Feeds arbitrary bytes to the model readers: as a model bundle (qbf) with its configuration lines, as
// a material summary (".tst") whose entries the material table reads, and as a material file.
#include "EngineLib/Src/actor/EngineMemoryFile.h"
#include "EngineLib/Src/actor/MaterialTable.h"
#include "EngineLib/Src/actor/NuvorActorCoreClass.h"
#include "EngineLib/Src/actor/NuvorCoreMaterial.h"
#include "EngineLib/Src/actor/NuvorCoreModel.h"
#include "EngineLib/Src/actor/NuvorResourceManager.h"
#include "EngineLib/Src/render/NuvorException.h"
#include "app/base/TamFileSystem.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct World {
    std::string root;
    CTamFileSystem* files = nullptr;
    NuvorResourceManager* manager = nullptr;
    MaterialTable* table = nullptr;

    World() {
        char folder[] = "/tmp/fuzz_models_XXXXXX";
        root = mkdtemp(folder);
        for (const char* sub : {"/m", "/m/bin", "/m/material"}) mkdir((root + sub).c_str(), 0700);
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

World& TheWorld() {
    static World* world = [] {
        auto* w = new World();
        // The scratch folder goes with the process.
        std::atexit([] { std::filesystem::remove_all(TheWorld().root); });
        return w;
    }();
    return *world;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    setenv("KAVEL_NO_BOXES", "1", 0);
    World& w = TheWorld();
    // The first byte chooses the reader, the rest is the file.
    const uint8_t choice = size ? data[0] % 3 : 0;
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
