#pragma once
// A developer tool of a local client: one entity of every template of a kind (or of a range of
// them) made around the local player and lined up in rows, to look at models and animations; a
// second command takes them away again. The server does not know these entities.
#include "Network/NuvorID.h"

#include <cstdint>
#include <string>
#include <vector>

class CEntityScript;
class EntityObjectClass;

// The kinds the server drives as characters: players, monsters, NPCs, ground items, pets, the
// marked items, fighting NPCs and statues.
bool IsServerCharacterKind(const EntityKey& key);

class CTestEntitySpawner;

// A developer command line for the spawner: the word of text 110057 or 110059 starts a run, that of
// 110058 or 110060 removes; then the kind and, optionally, the first and last index (0 and 65535
// when left out; a first index wants a last one). False when the line is no spawner command, its
// arguments are missing or there is no spawner.
bool RunSpawnerCommand(CTestEntitySpawner* spawner, const std::string& line);

class CTestEntitySpawner {
public:
    static constexpr float kSpacing = 300.0f;
    static constexpr int kPerFrame = 10;
    static constexpr uint32_t kFirstId = 0x10000000;

    CTestEntitySpawner() = default;
    // 1 (refused) while a run is under way; else collects the kind's templates and starts the run
    // at the local player's place and facing; 0.
    int Start(int kind, int first, int last);
    // 1 (refused) while a run is under way; else deletes the spawned entities of the kind whose
    // count among them lies in first..last; 0.
    int Remove(int kind, int first, int last);
    // Every frame: lays out the last batch once its actors have loaded, else spawns up to ten more.
    void Update();

    bool IsRunning() const { return running; }
    const std::vector<EntityObjectClass*>& Spawned() const { return spawned; }
    const std::vector<EntityObjectClass*>& WaitingForLayOut() const { return toLayOut; }

private:
    void LayOut();

    float spacing = kSpacing;
    std::vector<const CEntityScript*> templates;
    bool running = false;
    std::vector<EntityObjectClass*> spawned;
    std::vector<EntityObjectClass*> toLayOut;
    int32_t firstIndex = 0, lastIndex = 0, nextIndex = 0;
    float rowOffset = 0.0f;
    Vector3 startPosition;
    Vector3 startAngles;
    Vector3 forwardAxis, rightAxis;
    uint32_t nextId = kFirstId;
};
