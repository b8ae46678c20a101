// Feeds arbitrary bytes to the quest code. The first byte chooses the use:
//   0  the bytes as a quest file and as an achievement file, walked through the records' accessors;
//   1  the bytes as a quest dialog file, read and split into lines;
//   2, 3  a quest file (u32 length, then its bytes) and after it 58-byte (2) or 95-byte (3) entries
//      of the login lists restored into the loaded quests, then the game start and the quest texts;
//   4  a quest file as above, then quest messages: each a byte choosing the message, a byte length
//      and that many body bytes, given to the registered handler.
//   5  a quest file as above, then the game's events and quest messages mixed: a byte below 0x80 is
//      an event (its low three bits choose it, the next bits the objective event's type or the login
//      list step) with an i32 value after it (and, for the login list steps, their entries); a byte
//      from 0x80 is a message as in 4, its low seven bits choosing it.
#include "EntityObject/PlayerEntity.h"
#include "FuzzScratch.h"
#include "Interface/UIMgr.h"
#include "Network/Disposer.h"
#include "Network/QuestProgressMessages.h"
#include "app/base/BugReport.h"
#include "quest/QuestInfo.h"
#include "quest/QuestSystem.h"
#include "quest/QuestSystemManager.h"
#include "quest/SubQuestSystem.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

volatile uint64_t g_sink = 0;  // keeps the walk from being optimised away

const std::string& QuestRoot() {
    static const std::string root = fuzzkit::Scratch("fuzz-quest");
    return root;
}

void WriteBytes(const std::string& path, const uint8_t* data, size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
}

class QuietQuestReports : public BugReportSink {
public:
    void OnBugReport(int32_t, const char*, const char*, const char*) override {}
};

struct QuestFuzzWorld {
    QuietQuestReports quiet;
    BugReportSink* previous = SetBugReportSink(&quiet);
    CProtocolDataPool pool{16, 4};
    CDisposer core{0, 20000};
    CUIMgr ui{false};
    std::unique_ptr<CPlayer> player;
    std::vector<uint32_t> opcodes;

    QuestFuzzWorld() {
        std::error_code ec;
        std::filesystem::create_directories(QuestRoot() + "/data", ec);
        std::filesystem::create_directories(QuestRoot() + "/QuestDialog", ec);
        RegisterQuestProgressProtocols(core);
        for (const auto& [opcode, kind] : core.registry)
            if (kind->unpack) opcodes.push_back(opcode);
        player = std::make_unique<CPlayer>();
        player->SetCharacterId(7);
        g_pPlayerEntity = player.get();
    }
};

void WalkQuestFile(const uint8_t* data, size_t size) {
    const std::string path = QuestRoot() + "/quest.bin";
    WriteBytes(path, data, size);
    for (int kind : {1, 2}) {
        CQuestInfoMap map;
        map.Load(path.c_str(), kind);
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
}

void ReadDialogFile(const uint8_t* data, size_t size) {
    WriteBytes(QuestRoot() + "/QuestDialog/fuzz.txt", data, size);
    QuestSystemManager quests(QuestRoot());
    std::string text;
    quests.LoadPlainDialogFile("fuzz.txt", text);
    std::vector<std::string> lines;
    QuestSystemManager::SplitLines(text, lines);
    g_sink = g_sink + text.size() + lines.size();
}

// The quest texts of every accepted quest, as the quest windows ask for them.
void WalkAcceptedQuests(QuestSystemManager& quests) {
    uint64_t sum = 0;
    for (QuestSystem* quest : quests.GetAcceptedQuests()) {
        std::string name, time;
        quest->GetName(name);
        quest->GetTimeText(time);
        std::vector<std::string> lines;
        quest->GetObjectiveTexts(lines, false);
        quest->GetObjectiveTexts(lines, true);
        sum += name.size() + time.size() + lines.size() + uint64_t(quest->AreAllSubQuestsComplete());
        // What the NPC marks, the item checks and the tracker ask of each objective's target.
        for (unsigned position = 0; position < quest->GetSubQuestCount(); ++position) {
            SubQuestSystem* objective = quest->GetSubQuest(position);
            const SubQuestData* record = objective ? objective->GetRecord() : nullptr;
            if (!record) continue;
            const int32_t target = record->GetTargetId();
            std::string progress;
            objective->GetProgressText(progress);
            sum += progress.size() + uint64_t(quest->HasGotoTarget(target)) + uint64_t(quest->IsCurrentGotoTarget(target)) +
                   uint64_t(quest->NeedsQuestItem(target)) + uint64_t(quest->IsPrerequisiteIndex(objective->GetIndex())) +
                   uint64_t(quest->IsSubQuestCompleteByIndex(objective->GetIndex()));
        }
        sum += uint64_t(quest->FindCurrentSubQuest() != nullptr) + uint64_t(quest->HasOpenFinalObjective());
    }
    g_sink = g_sink + sum;
}


// One message: a byte choosing it, a byte length and that many body bytes (cut at the end of the
// input), given to the registered handler. Returns the bytes it took.
size_t SendMessage(QuestFuzzWorld& world, uint8_t choice, const uint8_t* data, size_t size) {
    if (size < 1) return size;
    const uint32_t opcode = world.opcodes[choice % world.opcodes.size()];
    const size_t length = std::min<size_t>(data[0], size - 1);
    CProtocolData body = CProtocolData::Wrap(int32_t(length), data + 1);
    world.core.FindProtocol(opcode)->unpack(&body);
    return 1 + length;
}

// The events the game hands the quests: offers and shared quests, NPC talks, objective events, the
// timer and the quest items.
void RunEvents(QuestFuzzWorld& world, QuestSystemManager& quests, const uint8_t* data, size_t size) {
    while (size >= 1) {
        const uint8_t kind = data[0];
        ++data, --size;
        if (kind & 0x80) {
            const size_t taken = SendMessage(world, kind & 0x7F, data, size);
            data += taken, size -= taken;
            continue;
        }
        if (size < 4) return;
        const int32_t value = int32_t(uint32_t(data[0]) | uint32_t(data[1]) << 8 | uint32_t(data[2]) << 16 |
                                      uint32_t(data[3]) << 24);
        data += 4, size -= 4;
        switch (kind & 7) {
            case 0: quests.OpenQuestRequest(value); break;
            case 1: quests.OnNpcTalk(value); break;
            case 2: quests.NotifySubQuestEvent(kind >> 3, value); break;
            case 3: quests.OnTimer(); break;
            case 4: quests.OnQuestItemCountChanged(); break;
            case 5: quests.CheckQuestItemUse(value); break;
            case 6: {
                // The login lists' steps: the completed list (VALUE 5-byte entries), an accepted
                // entry in either form, the game start; else the offer cancelled.
                const uint8_t step = kind >> 3;
                if (step == 1) {
                    const size_t count = std::min<size_t>(uint32_t(value), size / 5);
                    quests.OnCompletedQuestList(data, int(count));
                    data += count * 5, size -= count * 5;
                } else if ((step == 2 && size >= QuestSystemManager::kEntrySize) ||
                           (step == 3 && size >= QuestSystemManager::kEntryExSize)) {
                    // As the list handlers do: empty entries and those with the skip flag are passed over.
                    const bool empty = data[0] == 0xFF && data[1] == 0xFF && data[2] == 0xFF && data[3] == 0xFF;
                    if (!empty && data[4] == 0) {
                        if (step == 2) quests.RestoreAcceptedQuest(data);
                        else quests.RestoreAcceptedQuestEx(data);
                    }
                    const size_t taken = step == 2 ? QuestSystemManager::kEntrySize : QuestSystemManager::kEntryExSize;
                    data += taken, size -= taken;
                } else if (step == 4) {
                    quests.OnGameStart();
                } else {
                    quests.CancelCurrentQuest();
                }
                break;
            }
            default: quests.AcceptSharedQuest(value); break;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QuestFuzzWorld world;
    if (size < 1) return 0;
    const uint8_t use = data[0] % 6;
    ++data, --size;
    if (use == 0) return WalkQuestFile(data, size), 0;
    if (use == 1) return ReadDialogFile(data, size), 0;
    if (size < 4) return 0;
    const size_t fileSize = size_t(data[0]) | size_t(data[1]) << 8 | size_t(data[2]) << 16 | size_t(data[3]) << 24;
    if (fileSize > size - 4) return 0;
    WriteBytes(QuestRoot() + "/data/quest.bin", data + 4, fileSize);
    data += 4 + fileSize, size -= 4 + fileSize;
    QuestSystemManager quests(QuestRoot());
    if (use == 2 || use == 3) {
        const size_t entrySize = use == 2 ? QuestSystemManager::kEntrySize : QuestSystemManager::kEntryExSize;
        // As the list handlers do: empty entries and those with the skip flag are passed over.
        for (size_t at = 0; at + entrySize <= size; at += entrySize) {
            const uint8_t* entry = data + at;
            const int32_t id = int32_t(uint32_t(entry[0]) | uint32_t(entry[1]) << 8 | uint32_t(entry[2]) << 16 |
                                       uint32_t(entry[3]) << 24);
            if (id == -1 || entry[4] != 0) continue;
            if (use == 2) quests.RestoreAcceptedQuest(entry);
            else quests.RestoreAcceptedQuestEx(entry);
        }
        quests.OnGameStart();
    } else if (use == 4) {
        while (size >= 2) {
            const size_t taken = SendMessage(world, data[0], data + 1, size - 1);
            data += 1 + taken, size -= 1 + taken;
        }
    } else {
        RunEvents(world, quests, data, size);
    }
    WalkAcceptedQuests(quests);
    return 0;
}
