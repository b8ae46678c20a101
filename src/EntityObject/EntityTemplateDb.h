#pragma once
// Turns an entity's template into what it needs to be seen and touched: its actor (through the
// actor cache), its model folder and its collision base; keeps the registry of collision boxes that
// loaded models report per type word.
#include "Network/NuvorID.h"

#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

class Nuvor3D;
class EntityObjectClass;
class NuvorActorClass;

// Box A and box B of a loaded model (minimum, maximum each).
struct CollisionInfo {
    Vector3 boxAMin, boxAMax, boxBMin, boxBMax;
};

class CBasicCollisionInfoManager {
public:
    CBasicCollisionInfoManager() = default;
    ~CBasicCollisionInfoManager() = default;
    // Players' sub-types fold by groups of four onto the group's first type word.
    const CollisionInfo* Find(uint32_t typeWord) const;
    // Called by the actor-cache loaders when a model has loaded. A model without boxes is reported
    // and gets (-50, -50, -50)..(50, 200, 50); an entry another loader filed first stays.
    const CollisionInfo* Register(uint32_t typeWord, const CollisionInfo& modelBoxes, const std::string& modelName,
                                  const std::string& secondName);
    static uint32_t FoldPlayerTypeWord(uint32_t typeWord);

private:
    mutable std::mutex m_lock;
    std::map<uint32_t, CollisionInfo> m_infos;  // node-based: pointers stay valid
};

class EntityTemplateDb {
public:
    explicit EntityTemplateDb(Nuvor3D* root);
    virtual ~EntityTemplateDb();

    std::string GetModelFolder(const EntityKey* key) const;
    static int GetActorCategory(const EntityKey* key);
    static uint32_t GetCategoryMask(const EntityKey* key);
    // The bounding radius an entity has until its model's box is known.
    static float DefaultBoundingRadius(int kind);
    // An object for the key's kind from its pool (or allocated for lights, animated client objects
    // and pets); not initialised. Null without a factory.
    EntityObjectClass* AllocEntity(const EntityKey* key);
    NuvorActorClass* AllocNuvorActor(EntityObjectClass* entity, bool loadNow);
    // The model parts of a siege building drawn from the siege template: (part, model name) for each
    // of parts 0-7 whose look the siege data names, in part order.
    static constexpr int kSiegeBuildingParts = 8;
    static std::vector<std::pair<int, std::string>> SiegeBuildingParts(uint32_t typeWord);
    void GetCollisionBase(EntityObjectClass* entity);
    void FinalizeCollisionLoading(EntityObjectClass* entity);
    // Leaves the outputs as they are when an animated entity's model box is not known yet.
    bool GetCollisionBounds(EntityObjectClass* entity, Vector3& boxMin, Vector3& boxMax, float* horizontalRadius,
                            float* boundingLength);

    CBasicCollisionInfoManager& GetCollisionRegistry() { return m_collisions; }
    Nuvor3D* GetRoot() const { return m_root; }

private:
    Nuvor3D* m_root;
    CBasicCollisionInfoManager m_collisions;
};

extern EntityTemplateDb* g_pEntityTemplateDb;

// A timed tint the dynamic actor ends after drawing with it.
struct TimedFlag {
    uint8_t active = 0;
    uint8_t oneShot = 0;
    float duration = 0.0f;
    float start = 0.0f;
    void Update();
};
