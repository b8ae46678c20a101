#include "action/ActionMaster.h"

#include "EngineLib/Src/render/NuvorSoundSystem.h"
#include "EntityObject/PlayerEntity.h"
#include "platform/FileSystem.h"

#include <vector>

void Kavel_ActionMasterExcuter_ExternModule::OnSoundCreate(void*, const char* sound) {
    if (!sound || !*sound) return;
    if (NuvorSoundSystem* system = NuvorSoundSystem::GetInstance()) system->PlaySound(sound, false, 0.0f);
}

CActionMaster* CActionMaster::GetOrCreate() {
    if (CActionMaster* master = GetInstance()) return master;
    return new CActionMaster();
}

bool CActionMaster::LoadCommands(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (plat::ReadWholeFile(path, bytes)) m_commandBytes = bytes.size();
    return false;
}

void CActionMaster::SetCommands(uint32_t modelKey, const std::string& animation, const std::string& group,
                               ActionCommandList list) {
    m_lists[{modelKey, animation, group}] = std::move(list);
}

void CActionMaster::CopyCommands(uint32_t modelKey, const std::string& animation, const std::string& group,
                                 ActionCommandList& out) const {
    out.clear();
    const auto it = m_lists.find({modelKey, animation, group});
    if (it != m_lists.end()) out = it->second;
}

void CActionMaster::RunDueCommands(ActionCommandList& list, int32_t key, float time, EntityObjectClass* entity) {
    // The due commands leave the list before they run: a command may start a state that reloads it.
    ActionCommandList due;
    for (auto it = list.begin(); it != list.end();) {
        if (it->key == key && it->time <= time) {
            due.push_back(std::move(*it));
            it = list.erase(it);
        } else {
            ++it;
        }
    }
    for (const ActionCommand& command : due) {
        switch (command.kind) {
            case ActionCommand::kSound:
                if (m_extern) m_extern->OnSoundCreate(entity, command.text.c_str());
                break;
            case ActionCommand::kHitTempo:
                if (m_extern) m_extern->OnHitTempo(entity, command.action);
                break;
            case ActionCommand::kFootprint: {
                // Foot prints of players that walk or run.
                auto* player = dynamic_cast<CPlayer*>(entity);
                const uint32_t state = player ? player->GetState() : 0;
                if (state == 0x60001 || state == 0x60005 || state == 0x60008) player->AddFootprint(false);
                break;
            }
            default: break;
        }
    }
}
