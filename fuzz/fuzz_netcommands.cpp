// Feeds arbitrary net-command contents (a count, then kinds, modes, codes, counts, keys, cast records) to a small
// set of server-driven entities and runs their commands: taking them, hits at the tempo, one entry
// at a time, all at once, the remaining ones, skill effects and disabling states, then a flush. Each
// frame's byte per entity also picks one of the entity's other steps: a failed cast, a skill's
// effect, moving toward a target, the catalogue effects, the reserved and settling skill steps,
// death, the animation tempo checks and the command's mode rewrite. Ranged commands create and fire
// projectile controllers, whose objects fly and report their hits every frame. The skill tables are
// the seeds' game folder's, so that casts of a known skill start, gauge and fire as in the game.
#include "FuzzGameFolder.h"
#include "FuzzQuiet.h"
#include "Actor/CollisionBase.h"
#include "Actor/SceneGraph.h"
#include "EntityManager/EntityScriptManager.h"
#include "EntityObject/AniSFManager.h"
#include "EntityObject/EntityClasses.h"
#include "EntityObject/EntityTemplateDb.h"
#include "EntityObject/NetEntity2.h"
#include "EntityObject/PlayerEntity.h"
#include "EntityObject/MsgRoute.h"
#include "EntityObject/NetCommandManager.h"
#include "Network/NetCommand.h"
#include "Skill/SkillData.h"
#include "app/state/NuvorSystem.h"
#include "app/base/BugReport.h"
#include "effectengine/EffectServices.h"
#include "effectengine/EffectSynthesizer.h"

#include <cstdint>
#include <cstring>
#include <memory>

namespace {

class Reader {
public:
    Reader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    uint8_t Byte() { return m_at < m_size ? m_data[m_at++] : 0; }
    uint16_t Word() { return uint16_t(Byte() | Byte() << 8); }
    int32_t Int() { return int32_t(uint32_t(Word()) | uint32_t(Word()) << 16); }
    bool More() const { return m_at < m_size; }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
};

constexpr int kEntities = 7;

struct CommandWorld {
    fuzzkit::QuietReports quiet;
    EntityScriptManager scripts{"/nonexistent-entity-tables"};
    EntityTemplateDb templates{nullptr};
    SceneGraphClass scene{nullptr, nullptr, &templates, Vector3(), 10000.0f, 108140.0f, 15000.0f, 500.0f};
    MsgRoute router;
    CNetCommandManager commands;
    ProjectileControllerManager projectiles;
    NuvorSystemClass clock;
    NetEntityClass2* entities[kEntities] = {};

    CommandWorld() {
        SetBugReportSink(&quiet);
        // Players, a monster, a statue, a scarecrow trap, an animated object and a plain kind-65
        // trap of no firing sub-type.
        static const uint32_t kTypes[kEntities] = {0x30100, 0x40001, 0x470002, 0x34035, 0x410009, 0x160001, 0x410001};
        for (int i = 0; i < kEntities; ++i) {
            NetEntityClass2* e = nullptr;
            switch (kTypes[i] >> 16) {
                case 3: e = new CPlayer(); break;
                case 4: e = new NuvorMonsterClass(); break;
                case 22: e = new CAniClientObject(); break;
                case 65: e = new NuvorTrap(); break;
                case 71: e = new CNuvorStatue(); break;
                default: e = new NetEntityClass2(); break;
            }
            e->key = EntityKey(kTypes[i], uint32_t(i + 1));
            e->collisionBase = std::make_unique<EntityCollisionBase>(0);
            e->collisionBase->boundingRadius = 50.0f;
            e->position = Vector3(float(i) * 100.0f, 0.0f, 0.0f);
            scene.InsertEntity(e);
            entities[i] = e;
        }
        g_pPlayerEntity = static_cast<CPlayer*>(entities[0]);
    }

    void Reset() {
        for (NetEntityClass2* e : entities) {
            e->currentNetCommand = nullptr;
            commands.FlushCommands(e);
            e->currentState = StateId(0x60006);
            e->changePending = false;
            e->SetLife(100);
            e->hitCounter = 0;
            e->GetAniSF()->ResetTempo();
            e->position = e->moveTarget = e->serverPosition = Vector3(float(e->key.id) * 100.0f, 0.0f, 0.0f);
        }
    }
};

EntityKey KeyFrom(CommandWorld& world, uint8_t b) {
    // Mostly the world's entities, now and then a key nobody has.
    return (b & 7) < kEntities ? world.entities[b & 7]->key : EntityKey(0x40009, b);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    if (!argc || !argv) return 0;
    const std::string game = fuzzkit::SeedGameFolder(*argc, *argv, "data/skilllevel.bin");
    if (!game.empty()) LoadSkillTables(game + "/data/skill.bin", game + "/data/skilllevel.bin");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static CommandWorld world;
    world.Reset();
    Reader in(data, size);
    const int commandCount = 1 + in.Byte() % 8;  // the first byte: how many commands follow
    for (int n = 0; n < commandCount && in.More(); ++n) {
        NetCommand* command = GetNetCommandPool().Take();
        const uint8_t head = in.Byte();
        NetEntityClass2* owner = world.entities[head % kEntities];
        command->kind = (head >> 3) & 1;
        command->owner = owner->key;
        command->attackForm = in.Byte() % 6;
        command->skillId = in.Word();
        command->attackArgs[0] = in.Byte();
        command->targetCount = in.Byte();
        for (int i = 0; i < command->TargetCount(); ++i) {
            NetTargetEntry& entry = command->targets[i];
            entry.form = in.Byte() % 7;
            entry.target = KeyFrom(world, in.Byte());
            entry.result = 256 + in.Byte() % 16;
            entry.life = int8_t(in.Byte());
            entry.sequence = in.Byte();
            entry.damage = in.Int();
            entry.flag = in.Byte() & 1;
        }
        command->cast.caster = owner->key;
        command->cast.castSkillId = in.Word();
        command->cast.castType = in.Byte() % 6;
        command->cast.level = in.Byte();
        command->cast.primaryTarget = KeyFrom(world, in.Byte());
        command->extraTargetCount = in.Byte();
        for (int i = 0; i < command->ExtraTargetCount(); ++i) command->extraTargets[i] = KeyFrom(world, in.Byte());
        command->affectRemoval = in.Byte() & 1 ? in.Byte() & 1 : 0;
        command->affectRemovalKind = command->affectRemoval ? 7 + (in.Byte() & 1) : 0;
        world.commands.AddCommand(command);
    }
    for (int frame = 0; frame < 6; ++frame) {
        for (NetEntityClass2* e : world.entities) {
            const uint8_t op = in.Byte();
            e->ProcessNetCommands();
            switch (op % 16) {
                case 0: e->ApplyHitsAtTempo(); break;
                case 1: e->ApplyHitsAtTempoAll(); break;
                case 2: e->ApplyNextHit(); break;
                case 3: e->ApplyAllHits(); break;
                case 4: e->ApplyRemainingHits(); break;
                case 5: e->FinishCommandEffects(); break;
                case 6: e->LaunchProjectiles(); break;
                case 7: e->WaitForProjectiles(); break;
                case 8: e->ApplyFailedCast(); break;
                case 9: {
                    static const uint16_t kSkills[] = {0, 279, 1070, 1077, 1089, 12, 500, 100, 129, 101};
                    e->ApplySkillEffect(kSkills[in.Byte() % std::size(kSkills)]);
                    break;
                }
                case 10: {
                    // A move toward a point of the input, at the entity's own speed.
                    const float dx = float(int8_t(in.Byte())) * 40.0f, dz = float(int8_t(in.Byte())) * 40.0f;
                    e->moveTarget = Vector3(e->position.x + dx, e->position.y, e->position.z + dz);
                    (void)e->GetMoveSpeed();
                    (void)e->GetCatchUpFactor();
                    e->StepTowardTarget(float(in.Byte()) * 10.0f, 0.05);
                    e->UpdateMoveToTarget();
                    e->RunDefaultFrame();
                    break;
                }
                case 11: {
                    const bool flag = op & 0x20;
                    e->ShowMoveAura(flag);
                    e->SetRidingSprintEffects(!flag);
                    e->StartSocialEffect();
                    e->StartGreetingEffect();
                    (void)e->ShowHitMark(in.Byte() % 6);
                    (void)e->PlayReinforceEffect();
                    (void)e->HasAnimation(in.Byte());
                    e->StopClassAura();
                    e->RestartClassAura();
                    e->HideMoveAura(flag);
                    e->StopSocialEffect();
                    e->StopOwnEffects();
                    break;
                }
                case 12:
                    (void)e->UseReservedSkill();
                    (void)e->UseChainReservedSkill();
                    (void)e->GetCastElapsed();
                    e->SettleAfterSkill();
                    e->SettleAfterSkillAction();
                    (void)NetEntityClass2::SkillNeedsTarget(in.Word());
                    if (e->GetZoneText(op & 0x20).empty()) __builtin_trap();
                    e->SendRidingReport(op & 0x20);
                    break;
                case 13:
                    (void)NetEntityClass2::GetStateGroup(uint32_t(in.Int()));
                    (void)e->IsInBattleState();
                    (void)e->CanBeStruck();
                    (void)e->IsRidingPlayer();
                    (void)e->GetAuthorityLevel();
                    if (op & 0x20) e->ClearOnDeath();
                    break;
                case 14:
                    if (CAniSFManager* sf = e->GetAniSF()) {
                        (void)sf->CheckItemSwingSoundHitTempo();
                        (void)sf->CheckNearHitTempo();
                        (void)sf->CheckNearHitTempo(e->currentNetCommand);
                    }
                    break;
                default:
                    if (e->currentNetCommand) e->RewriteCommandMode(e->currentNetCommand);
                    (void)e->GetRequiredValue(nullptr);
                    e->ClearActionCommands();
                    break;
            }
            if (e->currentNetCommand && (op & 0x80)) e->ReleaseCommand(e->currentNetCommand);
            e->RunUpdate();
            e->CheckState();
            if (op & 0x40) e->Render(true, false, 0, false);
        }
        world.router.Update();
        // The ranged commands' projectiles fly, report their hits and are drawn.
        world.projectiles.Update();
        world.projectiles.Render();
        EffectSynthesizer::RenderArrows();
    }
    return 0;
}
