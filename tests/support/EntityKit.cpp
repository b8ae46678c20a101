/*
 * Builds small entity worlds, entities, net commands and parties for tests by filling their fields
 * directly. EntityWorld brings the services up in order of dependence and takes them down in
 * reverse. EntityBuilder gathers values and creates an object only in Build, through the current
 * factory if there is one, so a world with a factory has to exist before that call.
 * NetCommandBuilder instead writes straight into one pooled record, so the order of its calls
 * matters.
 */
#include "support/EntityKit.h"

#include "Skill/PartyMgr.h"

#include <vector>
#include "EngineLib/Src/render/Nuvor3D.h"

#include "Actor/ActorCacheManager.h"
#include "Actor/CollisionBase.h"
#include "Actor/SceneGraph.h"
#include "EntityManager/EntityFactory.h"
#include "EntityManager/EntityScriptManager.h"
#include "EntityObject/EntityClasses.h"
#include "EntityObject/EntityKinds.h"
#include "EntityObject/EntityTemplateDb.h"
#include "EntityObject/MsgRoute.h"
#include "EntityObject/NetCommandManager.h"

namespace kit {

EntityWorld::EntityWorld() : EntityWorld(Options{}) {}

EntityWorld::EntityWorld(const Options& options) {
    m_scripts = std::make_unique<EntityScriptManager>("/nonexistent-entity-tables");
    m_templateDb = std::make_unique<EntityTemplateDb>(nullptr);
    if (options.factory) m_factory = std::make_unique<CEntityFactory>();
    // The scene graph is given a plain pointer to the template database, which therefore must be
    // made first and destroyed later.
    if (options.sceneGraph)
        m_scene = std::make_unique<SceneGraphClass>(g_pNuvor3D, nullptr, m_templateDb.get(), Vector3(), 10000.0f,
                                                    108140.0f, 15000.0f, 500.0f);
    if (options.router) m_router = std::make_unique<MsgRoute>();
    if (options.commands) m_commands = std::make_unique<CNetCommandManager>();
}

EntityWorld::~EntityWorld() {
    m_commands.reset();
    m_router.reset();
    // Runs while the factory and the templates still exist; this call is why the order is written
    // out and not left to the members' destruction.
    if (m_scene) m_scene->ShutdownClear();
    m_scene.reset();
    m_factory.reset();
    m_templateDb.reset();
    m_scripts.reset();
}

CEntityScript& EntityWorld::AddTemplate(uint32_t typeWord, float radius, int collisionShape, const std::string& model) {
    auto script = std::make_unique<CEntityScript>();
    script->TypeWord = typeWord;
    script->Radius = radius;
    script->CollisionType = collisionShape;
    script->FileName = model;
    // Taken before the move, which leaves script empty. The returned reference lets a test set
    // further template fields.
    CEntityScript* raw = script.get();
    m_scripts->Insert(std::move(script));
    return *raw;
}

// Makes a CMonsterScript whatever the type word says, so the caller must pass one of kind 4. The
// kind sits above the low 16 bits: sub-type 7 gives 0x40007.
CEntityScript& EntityWorld::AddMonsterTemplate(uint32_t typeWord, int16_t walkingSpeed, const std::string& name) {
    auto script = std::make_unique<CMonsterScript>();
    script->TypeWord = typeWord;
    script->Name = name;
    script->MoveSpeed = walkingSpeed;
    CEntityScript* raw = script.get();
    m_scripts->Insert(std::move(script));
    return *raw;
}

// Each call makes a new object, so one builder can produce several alike. Without a factory the
// class is chosen here, and a trap gets NetEntityClass2 even if its kind is not marked
// interactive.
EntityObjectClass* EntityBuilder::Build() const {
    const int kind = m_key.Kind();
    EntityObjectClass* entity = nullptr;
    if (CEntityFactory* factory = CEntityFactory::GetInstance())
        entity = factory->AllocForKind(kind);
    else if (kind == EntityKinds::kPlayer)
        entity = new CPlayer();
    else if (GetEntityKindInfo(kind).interactive || kind == EntityKinds::kTrap)
        entity = new NetEntityClass2();
    else
        entity = new EntityObjectClass();
    entity->key = m_key;
    entity->position = m_position;
    entity->collisionBase = std::make_unique<EntityCollisionBase>(m_shape);
    entity->collisionBase->boundingRadius = m_radius;
    // The separate flag lets a test ask for an empty mask: Mask(0) gives 0, while no Mask call
    // gives the kind's own mask.
    entity->categoryMask = m_maskSet ? m_mask : GetEntityKindInfo(kind).mask;
    entity->currentState = StateId(m_state);
    // Other classes have no life to set, and the builder's value is then ignored.
    if (auto* living = dynamic_cast<CBiotic*>(entity)) living->SetLife(m_life);
    return entity;
}

EntityObjectClass* EntityBuilder::Insert(SceneGraphClass& scene) const {
    EntityObjectClass* entity = Build();
    scene.InsertEntity(entity);
    return entity;
}

NetCommandBuilder::NetCommandBuilder() : m_command(GetNetCommandPool().Take()) {}

// The owner goes in twice, as the command's owner and as the caster inside the cast part, so both
// name the same entity.
NetCommandBuilder& NetCommandBuilder::Cast(const EntityKey& owner, uint16_t skill, uint8_t castType) {
    m_command->kind = NetCommand::kCast;
    m_command->owner = owner;
    m_command->cast.caster = owner;
    m_command->cast.castSkillId = skill;
    m_command->cast.castType = castType;
    return *this;
}

NetCommandBuilder& NetCommandBuilder::Attack(const EntityKey& owner, uint16_t skill) {
    m_command->kind = NetCommand::kAttack;
    m_command->owner = owner;
    m_command->skillId = skill;
    return *this;
}

NetCommandBuilder& NetCommandBuilder::Target(const EntityKey& target, int result, int life, uint32_t sequence,
                                             int damage) {
    NetTargetEntry& entry = m_command->targets[m_command->targetCount++];
    // Clears the slot first, so nothing from an earlier use of the pooled record remains. value1
    // starts as the damage: after Target with the default 10, Values(3, 4) changes value1 to 3 and
    // value2 to 4, while damage stays 10.
    entry = NetTargetEntry();
    entry.target = target;
    entry.result = result;
    entry.life = life;
    entry.sequence = sequence;
    entry.damage = damage;
    entry.value1 = damage;
    return *this;
}

// Changes the entry added last, so a Target call must come first; the same holds for Form and
// Affect.
NetCommandBuilder& NetCommandBuilder::Values(int value1, int value2) {
    NetTargetEntry& entry = m_command->targets[m_command->targetCount - 1];
    entry.value1 = value1;
    entry.value2 = value2;
    return *this;
}

NetCommandBuilder& NetCommandBuilder::Mode(uint8_t mode) {
    m_command->attackForm = mode;
    return *this;
}

NetCommandBuilder& NetCommandBuilder::Form(int form) {
    m_command->targets[m_command->targetCount - 1].form = form;
    return *this;
}

NetCommandBuilder& NetCommandBuilder::Affect(bool on) {
    m_command->targets[m_command->targetCount - 1].flag = on ? 1 : 0;
    return *this;
}

NetCommandBuilder& NetCommandBuilder::Level(uint8_t level) {
    m_command->attackArgs[0] = level;
    return *this;
}

NetCommandBuilder& NetCommandBuilder::CastRecord(const std::vector<uint8_t>& record,
                                                 const std::vector<EntityKey>& further) {
    // A record that is too short leaves the command as it was, because FromBytes gets only a
    // pointer and no length.
    if (record.size() < size_t(SkillCastRecord::kSize)) return *this;
    m_command->kind = NetCommand::kCast;
    m_command->cast = SkillCastRecord::FromBytes(record.data());
    m_command->owner = m_command->cast.caster;
    // The count includes the primary target, but the array does not hold it: two further keys give
    // a count of 3 and fill entries 0 and 1.
    m_command->extraTargetCount = uint8_t(further.size() + 1);
    for (size_t i = 0; i < further.size() && i < size_t(NetCommand::kMaxExtraTargets); ++i)
        m_command->extraTargets[i] = further[i];
    return *this;
}

NuvorFrustum BoxFrustum(const Vector3& min, const Vector3& max) {
    NuvorFrustum f;
    f.planeCount = 6;
    // The normals point inwards. With x from -10 to 10, a point at x = 4 gives 14 and 6, so it is
    // inside; x = 12 gives 22 and -2, so it is outside.
    f.planes[0] = {1, 0, 0, -min.x};
    f.planes[1] = {-1, 0, 0, max.x};
    f.planes[2] = {0, 1, 0, -min.y};
    f.planes[3] = {0, -1, 0, max.y};
    f.planes[4] = {0, 0, 1, -min.z};
    f.planes[5] = {0, 0, -1, max.z};
    return f;
}

void JoinParty(CPartyMgr& party, uint32_t id, uint32_t typeWord, const std::string& name) {
    PartyMemberRecord record;
    // The key takes the type word first and then the id, the reverse of this function's own
    // parameters.
    record.key = NuvorID2(typeWord, id);
    record.name = name;
    party.AppendMember(record);
    if (!party.IsInParty()) party.partyId = party.leaderId = record.key;
}

}  // namespace kit

void kit::GiveLoadedModel(EntityObjectClass* entity, NuvorActorInstance* model) {
    auto actor = std::make_unique<LoadedActor>(entity);
    auto part = std::make_shared<ActorPart>(ActorPartRequest{});
    // Marked before the part is added, so the actor never holds a part that is still waiting for
    // its model.
    part->MarkArrived(model);
    actor->AddPart(part);
    entity->actor = std::move(actor);
}
