#include "action/ActionMaster.h"

#include "EngineLib/Src/render/NuvorSoundSystem.h"
#include "EntityObject/PlayerEntity.h"
#include "app/ContentsManager.h"
#include "platform/FileSystem.h"

#include <algorithm>
#include <cstring>
#include <vector>

float ActionCommand::Volume() const {
    float volume;
    std::memcpy(&volume, &number[2], 4);
    return volume;
}

void Kavel_ActionMasterExcuter_ExternModule::OnSoundCreate(void*, const char* sound) {
    if (!sound || !*sound) return;
    if (NuvorSoundSystem* system = NuvorSoundSystem::GetInstance()) system->PlaySound(sound, false, 0.0f);
}

CActionMaster* CActionMaster::GetOrCreate() {
    if (CActionMaster* master = GetInstance()) return master;
    return new CActionMaster();
}

namespace {

uint32_t Le32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

// A text field: up to its first zero byte or its end.
std::string Field(const uint8_t* p, size_t width) {
    const void* zero = std::memchr(p, 0, width);
    return std::string(reinterpret_cast<const char*>(p), zero ? static_cast<const uint8_t*>(zero) - p : width);
}

bool ContentOn(int number) {
    CContentsManager* contents = CContentsManager::GetInstance();
    return contents && contents->IsContentEnabled(number);
}

}  // namespace

bool CActionMaster::LoadCommands(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (!plat::ReadWholeFile(path, bytes) || bytes.size() < 4) return false;
    const uint32_t count = Le32(bytes.data());
    size_t at = 4;
    for (uint32_t i = 0; i < count && at < bytes.size(); ++i, at += kRecordSize) {
        uint8_t record[kRecordSize] = {};
        std::memcpy(record, bytes.data() + at, std::min(kRecordSize, bytes.size() - at));
        ActionCommand command;
        command.kind = int32_t(Le32(record));
        const uint32_t timeBits = Le32(record + 4);
        std::memcpy(&command.time, &timeBits, 4);
        for (int t = 0; t < 3; ++t) command.text[t] = Field(record + 8 + 64 * t, 64);
        for (int n = 0; n < 4; ++n) command.number[n] = Le32(record + 200 + 4 * n);
        RegisterCommand(Le32(record + 280), Field(record + 284, 68), Field(record + 216, 64), command);
    }
    return true;
}

void CActionMaster::RegisterCommand(uint32_t typeWord, const std::string& animation, const std::string& group,
                                    const ActionCommand& command) {
    if (animation.empty()) return;
    m_lists[{typeWord, animation, group}].push_back(command);
}

size_t CActionMaster::GetCommandCount() const {
    size_t count = 0;
    for (const auto& entry : m_lists) count += entry.second.size();
    return count;
}

void CActionMaster::CopyCommands(uint32_t modelKey, const std::string& animation, const std::string& group,
                                 ActionCommandList& out) const {
    out.clear();
    const auto it = m_lists.find({modelKey, animation, group});
    if (it == m_lists.end()) return;
    out = it->second;
    std::stable_sort(out.begin(), out.end(), [](const ActionCommand& a, const ActionCommand& b) { return a.time < b.time; });
}

void CActionMaster::RunDueCommands(ActionCommandList& list, int32_t kind, float time, EntityObjectClass* entity) {
    // The due commands leave the list before they run: a command may start a state that reloads it.
    ActionCommandList due;
    for (auto it = list.begin(); it != list.end();) {
        if (it->kind == kind && it->time <= time) {
            due.push_back(std::move(*it));
            it = list.erase(it);
        } else {
            ++it;
        }
    }
    for (const ActionCommand& command : due) {
        switch (command.kind) {
            case ActionCommand::kSound: {
                // A walking player's step sound also leaves its footprint.
                const uint32_t state = entity ? entity->GetState() : 0;
                if ((state == 0x60001 || state == 0x60005 || state == 0x60008) && ContentOn(101) && ContentOn(166))
                    if (auto* player = entity->key.Kind() == 3 ? dynamic_cast<CPlayer*>(entity) : nullptr)
                        player->AddFootprint(false);
                if (m_extern) m_extern->OnSoundCreate(entity, command.text[0].c_str());
                break;
            }
            case ActionCommand::kHitTempo:
                if (m_extern) m_extern->OnHitTempo(entity, command);
                break;
            case ActionCommand::kFrameSliding:
                if (m_extern) m_extern->OnFrameSliding(entity, command);
                break;
            default: break;
        }
    }
}
