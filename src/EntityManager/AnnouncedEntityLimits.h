#pragma once
// How many entities of each group the server may have announced at once. A crowded map shows a few
// hundred of each; the limits leave ample room for that and stop a flooding server from starving the
// frames and the memory. An appearance beyond its group's limit is refused.
#include <cstddef>

namespace AnnouncedLimits {

enum Group { kPlayers, kMonsters, kNpcs, kGroundItems, kGroupCount };

// Players: a town at its busiest shows a few hundred. Monsters (with traps): a few hundred in view,
// thousands on a dense map. NPCs, statues and other server objects: the same. Ground items: a mass
// drop leaves some thousands.
constexpr size_t kPlayerLimit = 1000;
constexpr size_t kMonsterLimit = 4000;
constexpr size_t kNpcLimit = 4000;
constexpr size_t kGroundItemLimit = 4000;

// The group of an entity kind (the high half of its type word); every kind has one.
Group GroupOfKind(int kind);
size_t LimitOf(Group group);
const char* GroupName(Group group);

}  // namespace AnnouncedLimits

// Decides on each appearance; a refusal is reported once per group while the gate lives.
class AnnouncedEntityGate {
public:
    // True when one more entity of the group fits beside the `present` ones.
    bool Admit(AnnouncedLimits::Group group, size_t present);
    // The client's one gate.
    static AnnouncedEntityGate& Shared();

private:
    bool m_reported[AnnouncedLimits::kGroupCount] = {};
};
