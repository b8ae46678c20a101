#pragma once
// Test kit of the entity and scene issues: a small world (template database double, factory,
// scene graph, router, net-command queue), an entity builder, an actor double with a load switch,
// a net-command builder and a six-plane frustum builder.
#include "Actor/NuvorActor.h"
#include "EngineLib/Src/render/NuvorFrustum.h"
#include "Network/NetCommand.h"
#include "Network/NuvorID.h"

class CPartyMgr;

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

class EntityObjectClass;
class NuvorActorInstance;
class EntityScriptManager;
class CEntityScript;
class CEntityFactory;
class EntityTemplateDb;
class SceneGraphClass;
class MsgRoute;
class CNetCommandManager;

namespace kit {

// The services entities live among; each may be left out. Torn down in shutdown order.
class EntityWorld {
public:
    struct Options {
        bool factory = true;
        bool sceneGraph = true;
        bool router = true;
        bool commands = true;
    };
    EntityWorld();
    explicit EntityWorld(const Options& options);
    ~EntityWorld();
    EntityWorld(const EntityWorld&) = delete;
    EntityWorld& operator=(const EntityWorld&) = delete;

    // The template database double: templates filed by type word.
    CEntityScript& AddTemplate(uint32_t typeWord, float radius = 50.0f, int collisionShape = 0,
                               const std::string& model = "model");
    // A monster template (kind 4 type word) with its walking speed.
    CEntityScript& AddMonsterTemplate(uint32_t typeWord, int16_t walkingSpeed, const std::string& name = "monster");
    EntityScriptManager& Templates() { return *m_scripts; }
    SceneGraphClass& Scene() { return *m_scene; }

private:
    std::unique_ptr<EntityScriptManager> m_scripts;
    std::unique_ptr<EntityTemplateDb> m_templateDb;
    std::unique_ptr<CEntityFactory> m_factory;
    std::unique_ptr<SceneGraphClass> m_scene;
    std::unique_ptr<MsgRoute> m_router;
    std::unique_ptr<CNetCommandManager> m_commands;
};

// An entity object of the kind's class (from the factory's pool when there is one), filled
// without templates: key, position, collision radius, category mask and life.
class EntityBuilder {
public:
    EntityBuilder(int kind, uint32_t subType, uint32_t id) : m_key((uint32_t(kind) << 16) | subType, id) {}
    EntityBuilder& At(float x, float y, float z) {
        m_position = Vector3(x, y, z);
        return *this;
    }
    EntityBuilder& Radius(float r) {
        m_radius = r;
        return *this;
    }
    EntityBuilder& Shape(int shape) {
        m_shape = shape;
        return *this;
    }
    EntityBuilder& Mask(uint32_t mask) {
        m_mask = mask;
        m_maskSet = true;
        return *this;
    }
    EntityBuilder& Life(int life) {
        m_life = life;
        return *this;
    }
    EntityBuilder& State(uint32_t state) {
        m_state = state;
        return *this;
    }
    // Not filed anywhere.
    EntityObjectClass* Build() const;
    // Filed in the scene graph (InsertEntity).
    EntityObjectClass* Insert(SceneGraphClass& scene) const;

private:
    EntityKey m_key;
    Vector3 m_position;
    float m_radius = 50.0f;
    int m_shape = 0;
    uint32_t m_mask = 0;
    bool m_maskSet = false;
    int m_life = 100;
    uint32_t m_state = 0x60006;
};

// An actor whose loading a test switches on.
class SwitchActor : public NuvorActorClass {
public:
    explicit SwitchActor(EntityObjectClass* owner) : NuvorActorClass(owner, nullptr, false) {}
    bool IsLoaded() override { return loaded.load(); }
    bool AllPartsArrived() const override { return loaded.load(); }
    std::atomic<bool> loaded{false};
};

// An actor with every part in place (it has none to wait for).
class LoadedActor : public CDynamicActor {
public:
    explicit LoadedActor(EntityObjectClass* owner) : CDynamicActor(owner, nullptr) {}
    bool IsLoaded() override { return true; }
    bool AllPartsArrived() const override { return true; }
};

// A loaded actor whose figure the scene's main pass draws (in view, not faded out): what an entity's
// label needs. A LoadedActor has no parts and draws nothing.
class DrawnActor : public LoadedActor {
public:
    explicit DrawnActor(EntityObjectClass* owner) : LoadedActor(owner) { fade.opaque = 1; }
    bool Render(int pass, EntityObjectClass* owner, NuvorActorInstance* second = nullptr) override {
        (void)pass, (void)owner, (void)second;
        return true;
    }
};

// Gives the entity a LoadedActor whose one arrived part carries the model instance (kept by the
// caller); bones the instance lacks fall back wherever the code asks for them.
void GiveLoadedModel(EntityObjectClass* entity, NuvorActorInstance* model);

class NetCommandBuilder {
public:
    // A record taken from the program's pool.
    NetCommandBuilder();
    NetCommandBuilder& Cast(const EntityKey& owner, uint16_t skill, uint8_t castType);
    NetCommandBuilder& Attack(const EntityKey& owner, uint16_t skill = 0);
    // Appends one target entry.
    NetCommandBuilder& Target(const EntityKey& target, int result, int life, uint32_t sequence = 1, int damage = 10);
    NetCommandBuilder& Values(int value1, int value2);
    // The attack form (1 melee, 2 ranged, 3 special ranged, 4 no animation).
    NetCommandBuilder& Mode(uint8_t mode);
    // The last entry's result kind (4 no effect, 5 struck only) and affect byte.
    NetCommandBuilder& Form(int form);
    NetCommandBuilder& Affect(bool on);
    // The skill level of a hit command.
    NetCommandBuilder& Level(uint8_t level);
    // A cast command from the server's 33-byte record, with its listed targets (the count includes
    // the primary one).
    NetCommandBuilder& CastRecord(const std::vector<uint8_t>& record, const std::vector<EntityKey>& further = {});
    NetCommand* Get() const { return m_command; }

private:
    NetCommand* m_command;
};

// A frustum of six planes bounding the box min..max (inside when every plane's value is >= 0).
NuvorFrustum BoxFrustum(const Vector3& min, const Vector3& max);

// A member appended to a party as a member-list record gives it (no notice); a party without an
// id takes the member's as party and leader id, as the lists' first record does.
void JoinParty(CPartyMgr& party, uint32_t id, uint32_t typeWord, const std::string& name = std::string());

}  // namespace kit
