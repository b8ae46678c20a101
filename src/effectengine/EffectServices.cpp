#include "effectengine/EffectServices.h"

int FlashTextureRegistry::Register(int width, int height, std::function<void(int, int)> recreate) {
    const int id = m_nextId++;
    m_entries.push_back({id, width, height, std::move(recreate)});
    return id;
}

void FlashTextureRegistry::Unregister(int id) {
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        if (it->id == id) {
            m_entries.erase(it);
            return;
        }
    }
}

void FlashTextureRegistry::RecreateAll() {
    for (Entry& e : m_entries)
        if (e.recreate) e.recreate(e.width, e.height);
}

int ProjectileControllerManager::LaunchCommandProjectiles(NetCommand* command) { return command ? 7 : 10; }

int ProjectileControllerManager::ReportCommandProjectiles(NetCommand* command) { return command ? 5 : 1; }

bool ProjectileControllerManager::HasCommandProjectile(const NetCommand* command) const {
    (void)command;
    return false;
}

void ProjectileControllerManager::DropEntityProjectiles(const EntityKey& key) { (void)key; }
