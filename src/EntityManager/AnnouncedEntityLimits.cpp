#include "EntityManager/AnnouncedEntityLimits.h"

#include "EntityObject/EntityKinds.h"
#include "app/state/DeveloperTrace.h"
#include "app/base/BugReport.h"

#include <cstdio>

namespace AnnouncedLimits {

Group GroupOfKind(int kind) {
    switch (kind) {
        case EntityKinds::kPlayer: return kPlayers;
        case EntityKinds::kMonster:
        case EntityKinds::kTrap: return kMonsters;
        case EntityKinds::kNetItem: return kGroundItems;
        default: return kNpcs;
    }
}

size_t LimitOf(Group group) {
    switch (group) {
        case kPlayers: return kPlayerLimit;
        case kMonsters: return kMonsterLimit;
        case kGroundItems: return kGroundItemLimit;
        default: return kNpcLimit;
    }
}

const char* GroupName(Group group) {
    switch (group) {
        case kPlayers: return "players";
        case kMonsters: return "monsters";
        case kGroundItems: return "ground items";
        default: return "npcs";
    }
}

}  // namespace AnnouncedLimits

bool AnnouncedEntityGate::Admit(AnnouncedLimits::Group group, size_t present) {
    if (group < 0 || group >= AnnouncedLimits::kGroupCount) return false;
    const size_t limit = AnnouncedLimits::LimitOf(group);
    if (present < limit) return true;
    if (!m_reported[group]) {
        m_reported[group] = true;
        char text[96];
        std::snprintf(text, sizeof text, "announced %s over the limit of %zu", AnnouncedLimits::GroupName(group), limit);
        DeveloperTrace(text);
        SendBugReport(33, "Entity limit", text);
    }
    return false;
}

AnnouncedEntityGate& AnnouncedEntityGate::Shared() {
    static AnnouncedEntityGate gate;
    return gate;
}
