// Feeds arbitrary bytes to the quest data reader as a quest file and as an achievement file, then
// walks what was filed through its accessors.
#include "FuzzScratch.h"
#include "quest/QuestInfo.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

volatile uint64_t g_sink = 0;  // keeps the walk from being optimised away

const std::string& Path() {
    static const std::string path = fuzzkit::Scratch("fuzz-quest") + "/quest.bin";
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        std::ofstream out(Path(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    for (int kind : {1, 2}) {
        CQuestInfoMap map;
        map.Load(Path().c_str(), kind);
        uint64_t sum = 0;
        for (const auto& [id, info] : map.GetQuests()) {
            sum += uint64_t(info->GetExpReward()) + uint64_t(info->GetObjectiveCount()) + info->GetText(7).size();
            for (const auto& objective : info->GetObjectives())
                sum += uint64_t(objective->GetTargetId()) + objective->GetRequiredObjectives().size();
            if (const auto* npc = map.FindNpcQuests(info->GetNpcId())) sum += npc->size();
        }
        CQuestLevelTextList list;
        map.CopyMinLevelTexts(1, list);
        g_sink = g_sink + sum + uint64_t(list.count);
    }
    return 0;
}
