// Feeds arbitrary bytes to the effect file reader and the programmatic effect file reader, then
// makes and runs an instance of every template that was filed (keys with any durations, element
// kinds and emitter kinds the bytes name).
#include "Etc/EffectEngine/Src/EffectFileReader.h"
#include "Etc/EffectEngine/Src/EffectInstance.h"
#include "Etc/EffectEngine/Src/HighResTimer.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static CHighResTimer* timer = new CHighResTimer();
    (void)timer;
    CEffectFileReader reader;
    {
        EffectTemplateManager registry;
        reader.LoadEffectData(data, size, &registry);
        std::vector<std::string> names;
        registry.GetTemplateNames(names);
        CEntityEffectList list(nullptr);
        for (const std::string& name : names) {
            CEffectTemplate* t = registry.FindTemplate(name);
            if (CEffectInstance* i = t->CreateInstance()) list.Add(i, true);
        }
        for (int frame = 0; frame < 4; ++frame) {
            list.Update(1.0f);
            list.Render();
        }
        list.Stop(-1, false);
        list.Update(1.0f);
    }
    ProgramaticEffectMap map;
    reader.LoadProgramaticData(data, size, map);
    return 0;
}
