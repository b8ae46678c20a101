/*
 * Queues the arrows to draw in a frame and starts the effects of fights and equipment: skill hits,
 * special effects, attack starts and weapon trails. The arrow queue only borrows its pointers, so
 * an arrow has to be blanked out of it before it is destroyed. The hit and attack starters turn an
 * entity's key and state into a catalogue row and pass it on with that entity's effect list, doing
 * nothing when the row or list is absent. The weapon trails work on private copies of catalogue
 * definitions, and each copy ends up either held by a trail or deleted.
 */
#include "effectengine/EffectSynthesizer.h"

#include "Actor/NuvorActor.h"
#include "EngineLib/Src/actor/NuvorActorInstance.h"
#include "EntityManager/EntityScriptManager.h"
#include "EntityManager/EntityScripts.h"
#include "EntityObject/EntityObject.h"
#include "app/base/BugReport.h"
#include "tables/EtcEffectTable.h"
#include "Camera/HCamera.h"
#include "tables/AniNameTable.h"
#include "tables/RegionMgr.h"
#include "EntityObject/Biotic.h"
#include "EntityObject/NetEntity2.h"
#include "Skill/SkillData.h"
#include "Actor/SceneGraph.h"
#include "effectengine/EffectSystem.h"
#include "effectengine/GameEffectTable.h"
#include "effectengine/SpecialEffects.h"

#include "Etc/EffectEngine/Src/UFO_Entity.h"
#include "Etc/EffectEngine/Src/polygon/S_ProgramaticEffect.h"
#include "EntityObject/NetEntityHelpers.h"
#include "EntityObject/PlayerEntity.h"
#include "item/NuvorItem.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
// Main thread only: the projectile manager queues under its own lock, on the main thread.
std::vector<UFO_Entity*>& Queue() {
    static std::vector<UFO_Entity*> arrows;
    return arrows;
}
}  // namespace

namespace EffectSynthesizer {

void AddArrow(UFO_Entity* arrow) {
    if (!arrow) return;
    if (!UFO_Entity::IsLive(arrow)) {
        SendBugReport(0, "Arrow Bad Pointer", "Arrow Bad Pointer");
        return;
    }
    Queue().push_back(arrow);
}

void RenderArrows() {
    std::vector<UFO_Entity*>& queue = Queue();
    // The index and the size are read afresh on every pass, so the loop stays valid if a Render
    // call blanks a slot or queues another arrow; growth of the vector would invalidate iterators.
    for (size_t i = 0; i < queue.size(); ++i) {
        UFO_Entity* arrow = queue[i];
        if (!arrow) continue;
        // Tested again although AddArrow did so: an arrow can be destroyed between queuing and
        // drawing without being blanked. It is reported and skipped, and the arrows after it are
        // still drawn.
        if (!UFO_Entity::IsLive(arrow)) {
            char subject[96];
            std::snprintf(subject, sizeof(subject), "EffectSynthesizer::RenderArrows() BadPoint...size:%d, count:%d",
                          int(queue.size()), int(i));
            SendBugReport(0, subject, "EffectSynthesizer::RenderArrows Bad Point!!");
            continue;
        }
        arrow->Render();
    }
    // Swapping with an empty temporary gives the storage back, which clear() would not do.
    std::vector<UFO_Entity*>().swap(queue);
}

void ClearArrows() {
    std::vector<UFO_Entity*>().swap(Queue());
}

void RemoveArrow(const UFO_Entity* arrow) {
    if (!arrow) return;
    // The slot is set to null instead of being erased, so the other arrows keep their indices and
    // a running RenderArrows loop is not disturbed. RenderArrows and QueuedArrowCount both skip
    // null slots.
    std::replace(Queue().begin(), Queue().end(), const_cast<UFO_Entity*>(arrow), static_cast<UFO_Entity*>(nullptr));
}

void RemoveEntityArrows(EntityObjectClass* entity) {
    auto* net = dynamic_cast<NetEntityClass2*>(entity);
    if (!net) return;
    for (UFO_Entity* arrow : net->ownArrows) {
        // Blanking comes before the delete so that the queue never holds a pointer to a destroyed
        // arrow.
        RemoveArrow(arrow);
        delete arrow;
    }
    std::vector<UFO_Entity*>().swap(net->ownArrows);
}

size_t QueuedArrowCount() {
    return size_t(std::count_if(Queue().begin(), Queue().end(), [](UFO_Entity* a) { return a != nullptr; }));
}

}  // namespace EffectSynthesizer

void EffectSynthesizer::CreateExtraEffect(EntityObjectClass* entity) {
    if (!entity || entity->extraEffectDone) return;
    if (!entity->actor) {
        // Called every frame: one report per entity, not one per frame.
        if (!entity->extraEffectReported) SendBugReport(123, "actor null", "EffectSynthesizer::CreateExtraEffect");
        entity->extraEffectReported = 1;
        return;
    }
    NuvorActorInstance* instance = entity->actor->IsLoaded() ? entity->actor->GetActorInstance() : nullptr;
    CEtcEffectTable* table = CEtcEffectTable::GetInstance();
    EntityScriptManager* scripts = EntityScriptManager::GetInstance();
    if (!instance || !table || !scripts) return;
    const CEntityScript* script = scripts->FindScript(entity->key.type);
    const EtcEffectEntry* row = script ? table->FindByModel(script->FileName) : nullptr;
    if (!row) return;
    instance->SetUvShift("", row->UVShiftU, row->UVShiftV);
    // Set only after the shift was applied. The earlier returns leave the flag clear, so a missing
    // instance, table or row leads to a new lookup on the next call.
    entity->extraEffectDone = 1;
}

namespace {

gfx::Vector3 SynthPosition(const EntityObjectClass* e) { return gfx::Vector3(e->position.x, e->position.y, e->position.z); }

// The straight effect's length: the ninth word of the caster's level record of the skill (its
// fourth parameter), 0 when the caster has not learned it.
float StraightLengthOf(EntityObjectClass* caster, int skill) {
    auto* biotic = dynamic_cast<CBiotic*>(caster);
    const SkillSlotEntry* learned = biotic ? biotic->GetSkillSlots().GetSkill(uint16_t(skill)) : nullptr;
    const SkillLevelData* level = learned ? learned->GetLevelData() : nullptr;
    return level ? float(uint32_t(level->Param[3])) : 0.0f;
}

}  // namespace

int EffectSynthesizer::StartSkillHitEffect(int skill, EntityObjectClass* caster, EntityObjectClass* target) {
    GameEffectInfo info;
    // An id of 0 stands for nothing chosen yet and -1 for no effect; the second-form lookup below
    // relies on the difference.
    info.id = 0;
    CGameEffectTable* table = CGameEffectTable::GetInstance();
    if (caster && caster->key.Kind() == 4) {
        // The low 16 bits of the type pick the monster, and the subtype is offset by 14: skill 3
        // asks for subtype 17.
        if (table) table->GetMonsterEffect(int32_t(caster->key.type & 0xFFFFu), skill + 14, info);
    } else {
        // Skill 189 becomes kind 3 (mode 7) and 1101 becomes kind 2 (mode 6). The special effect
        // goes into the caster's list and not the target's, and the answer is -1 even when it was
        // started.
        if (skill == 189 || skill == 1101) {
            if (caster)
                CreateSpecialEffect(skill, skill == 189 ? 3 : 2, caster->position.x, caster->position.y,
                                    caster->position.z, caster->GetEffectList(), caster, target);
            return -1;
        }
        if (skill == 319) return -1;
        auto* biotic = dynamic_cast<CBiotic*>(caster);
        // The second form needs a kind 3 caster with type bit 0x8000 and one of the two affects.
        // If it yields no positive id, the ordinary row of the same subtype is asked for next, so
        // a missing second form still shows the normal hit.
        if (biotic && caster->key.Kind() == 3 && (caster->key.type & 0x8000u) &&
            (biotic->GetSkillSlots().HasAffect(16406) || biotic->GetSkillSlots().HasAffect(16425)) && table)
            table->GetSkillSecondEffect(skill, 23, info);
        if (info.id <= 0) {
            if (table)
                table->GetSkillEffect(skill, 23, info);
            else
                info.id = -1;
        }
    }
    if (info.id == -1 || !target || !target->GetEffectList()) return -1;
    CreateEffectByName(target, 0, info, target->GetEffectList(), nullptr, 0);
    return 1;
}

void EffectSynthesizer::CreateSpecialEffect(int skill, int kind, float x, float y, float z, CEntityEffectList* list,
                                            EntityObjectClass* caster, EntityObjectClass* target) {
    if (kind < 1 || kind > 4 || !caster) return;
    // The straight kinds read the target's position below, so they cannot do without a target;
    // kinds 1 and 4 use only the point.
    if ((kind == 2 || kind == 3) && !target) return;
    CSpecialEffectBaseInstance* effect = nullptr;
    if (kind == 1) {
        auto* square = new CSealingSquareEffect();
        square->typeWord = 1070 << 16;
        square->centre = gfx::Vector3(x, y, z);
        square->flag1 = 1;
        square->flag2 = 0;
        effect = square;
    } else if (kind == 4) {
        auto* meteo = new CMeteoEffect();
        meteo->typeWord = 5000 << 16;
        meteo->skill = skill;
        meteo->flag1 = meteo->flag2 = 1;
        meteo->Start(x, y, z, 8);
        effect = meteo;
    } else {
        auto* straight = new CStraightEffect();
        // The skill sits in the upper 16 bits of the type word: 189 becomes 189 * 65536 =
        // 12386304.
        straight->typeWord = skill << 16;
        straight->skill = skill;
        straight->flag1 = straight->flag2 = 1;
        straight->Start(SynthPosition(caster), SynthPosition(target), StraightLengthOf(caster, skill), kind == 2 ? 6 : 7);
        effect = straight;
    }
    // The caster's key is stamped on after the Start calls above, so Start cannot count on it; it
    // is in place before the list receives the effect.
    effect->keyTypeWord = int32_t(caster->key.type);
    effect->keyId = int32_t(caster->key.id);
    if (!list || !list->AddSpecial(effect)) delete effect;
}

void EffectSynthesizer::StartManaburnEffect(EntityObjectClass* entity, EntityObjectClass* other) {
    if (!entity || !other || !entity->GetEffectList()) return;
    // The point is relative to the entity, not a world position: with the entity at (10, 0, 20)
    // and the other at (110, 0, 20) it is (100, 100, 0).
    StartEffectAtAnchor(entity, 0, SynthPosition(other) - SynthPosition(entity) + gfx::Vector3(0, 100, 0),
                        "Edit_Manaburn_B", entity->GetEffectList());
}

int EffectSynthesizer::NotifyAttackTarget(const EntityKey& key, CEntityEffectList* list) {
    (void)list;
    if (g_pSceneGraph && !key.IsNull()) g_pSceneGraph->FindEntity(key);
    return -1;
}

std::string& EffectSynthesizer::LookupMonsterEffectName(std::string& out, int key, int subtype) {
    CGameEffectTable* table = CGameEffectTable::GetInstance();
    out = table ? table->GetMonsterEffectName(key, subtype) : "NoEffectFile";
    return out;
}

std::string& EffectSynthesizer::LookupSkillEffectName(std::string& out, int key, int subtype) {
    CGameEffectTable* table = CGameEffectTable::GetInstance();
    out = table ? table->GetSkillEffectName(key, subtype) : "NoEffectFile";
    return out;
}

std::string& AppendNumberSuffix(std::string& text, int n) {
    text += "_";
    text += std::to_string(n);
    return text;
}

std::string& AppendNumberSuffixCopy(std::string& text, int n, std::string& scratch) {
    // The scratch string must not be the text itself, because it is overwritten before the text is
    // read: "fire" with 7 gives "fire_7" only when the two are separate strings.
    scratch = std::to_string(n);
    text += "_";
    text += scratch;
    return text;
}

void EffectSynthesizer::UpdateAttackStartEffect(EntityObjectClass* object) {
    auto* entity = dynamic_cast<NetEntityClass2*>(object);
    // The scene graph must hold this very object under its key; an entity that has been replaced
    // or taken out of the scene is passed over.
    if (!entity || !g_pSceneGraph || g_pSceneGraph->FindEntity(entity->key) != entity) return;
    const uint32_t template16 = entity->key.type & 0xFFFFu;
    CRegionMgr* regions = CRegionMgr::GetInstance();
    // The four templates qualify anywhere, while other monsters qualify only by the room they
    // stand in. Without a region manager only the four are left.
    const bool listed = template16 == 510 || template16 == 569 || template16 == 570 || template16 == 20000;
    if (!listed && !(regions && (regions->IsInRooms142To145(entity->position.x, entity->position.z) ||
                                 regions->IsInRoom146(entity->position.x, entity->position.z))))
        return;
    NuvorActorClass* actor = entity->GetActor();
    // The tests up to the progress check return without clearing impactPending, so an armed attack
    // stays armed and is tried again on the next call.
    if (!entity->impactPending || !actor) return;
    CAniNameTable* names = GetAniNameTable();
    const std::string name = names ? names->GetName(actor->GetAnimation()) : std::string();
    if (!actor->GetActorInstance()) return;
    const float progress = actor->GetAnimationProgress();
    // Template 20000 has the wider window: at progress 3.0 it passes while template 510 does not.
    // The negated form also turns away a progress that is not a number, since every comparison
    // with it is false.
    if (!(progress < 99.0f && (progress < 1.7f || (template16 == 20000 && progress < 5.0f)))) return;
    const gfx::Matrix4 turn = gfx::RotationX(entity->angles.x) * gfx::RotationY(entity->angles.y) *
                              gfx::RotationZ(entity->angles.z);
    // A direction is turned here, not a point, so the result is an offset without the entity's
    // position. With all angles zero it stays (-300, 100, 400).
    const gfx::Vector3 offset = gfx::TransformNormal(gfx::Vector3(-300, 100, 400), turn);
    entity->impactOffset = Vector3(offset.x, offset.y, offset.z);
    GameEffectInfo info;
    info.id = -1;
    CGameEffectTable* table = CGameEffectTable::GetInstance();
    // The names are compared exactly. For any other animation the id stays -1 and no effect
    // starts, yet the offset is kept and the camera still shakes.
    if (table && name == "ani_attack1") table->GetMonsterEffect(int32_t(template16), 7, info);
    if (table && name == "ani_attack2") table->GetMonsterEffect(int32_t(template16), 8, info);
    if (info.id != -1 && info.name[0] && entity->GetEffectList())
        CreateEffectByTemplateName(entity, 0, info.name, entity->GetEffectList());
    // Disarming here is what limits the effect and the shake to one per arming, as the progress
    // window can last several frames.
    entity->impactPending = 0;
    if (HCamera* camera = HCamera::GetInstance()) camera->StartShake();
}

namespace {

// Splits a bone name at its first "##": the right trail keeps the text before, the left the text
// after. Halves of any length are kept whole.
void SplitBone(std::string& right, std::string& left, const std::string& name) {
    // "Rb##Lb" gives right "Rb" and left "Lb"; a name without the mark changes neither. The name
    // must not be the same string as right, because right is shortened before the second half is
    // read. Callers therefore pass the catalogue's text and not the copy's.
    const size_t at = name.find("##");
    if (at == std::string::npos) return;
    right = name.substr(0, at);
    left = name.substr(at + 2);
}

ProgramaticEffectDef* CopyOf(const ProgramaticEffectDef* def) {
    // The result is never null: a missing definition gives a default one. The caller owns it until
    // a trail accepts it.
    return def ? new ProgramaticEffectDef(*def) : new ProgramaticEffectDef();
}

void SetBones(ProgramaticEffectDef* def, const char* first, const char* second) {
    def->texts[0] = first;
    def->texts[1] = second;
}

// Hands a definition to a trail; one the trail refuses (not a plain trail) is freed at once.
void GiveDefinition(S_ProgramaticEffect* trail, ProgramaticEffectDef* def, const char* texture) {
    trail->Init(def, texture);
    if (trail->GetDefinition() != def) delete def;
}

}  // namespace

int EffectSynthesizer::UpdateWeaponTrails(CPlayer* player) {
    if (!player) return 1;
    S_ProgramaticEffect* rightTrail = player->GetWeaponTrail(0);
    S_ProgramaticEffect* leftTrail = player->GetWeaponTrail(1);
    // Returns 1 so that the early exits can stop the trails and give the function's answer in one
    // statement.
    auto stopTrails = [&] {
        for (S_ProgramaticEffect* trail : {rightTrail, leftTrail})
            if (trail) {
                trail->ReleaseDefinition();
                trail->Reset();
                trail->ClearPoints(false);
            }
        return 1;
    };
    const uint32_t type = player->key.type;
    NuvorItem* weapon = player->GetEquippedItem(5);
    // The order of these tests matters: a type of another kind leaves the trails untouched, a
    // missing weapon stops them, and only then is a missing right trail a reason to leave.
    if ((type >> 16) != 3) return 1;
    if (!weapon) return stopTrails();
    if (!rightTrail) return 1;
    CGameEffectTable* table = CGameEffectTable::GetInstance();
    if (!table) return stopTrails();
    const int weaponKind = weapon->GetAttribute(0);
    const CSkillSlotManager& skills = player->GetSkillSlots();
    auto affect = [&](int n) { return skills.HasAffect(n); };
    auto offHandIsKind1 = [&] {
        NuvorItem* second = player->GetEquippedItem(6);
        return netentity::ContentOn(59) && second && second->GetAttribute(0) == 1;
    };
    const ProgramaticEffectDef* found = nullptr;
    ProgramaticEffectDef* right = nullptr;
    ProgramaticEffectDef* left = nullptr;
    if (netentity::ContentOn(211)) {
        // The old copies are released before the new lookup, so a failed lookup below cannot leave
        // the previous weapon's trail in place.
        if (leftTrail) leftTrail->ReleaseDefinition();
        rightTrail->ReleaseDefinition();
        const uint32_t g = (type & 0x4000u) ? (type & 3u) << 5 : 0u;
        // The mask clears the low seven bits, which leaves room for the two low type bits moved up
        // by five. Type 0x34002 gives 0x4000 | 0x40 | 0x170000 = 0x174040.
        const uint32_t classWord = (type & 0xFF80u) | g | 0x170000u;
        std::string name = table->GetEnergyEffectNameForRace(weaponKind, classWord);
        // These choices replace the class-based name. The affects 16406 and 16425 come before the
        // weapon kind, so a kind 8 weapon gets 154 or 155 only without them.
        if (type & 0x8000u) {
            if (affect(16406) || affect(16425))
                name = table->GetEnergyEffectName(weaponKind, 153);
            else if (weaponKind == 8)
                name = table->GetEnergyEffectName(8, affect(16388) || affect(16470) ? 155 : 154);
        }
        if ((type & 0x100u) && offHandIsKind1()) name = table->GetEnergyEffectName(1, 156);
        // The test comes after all the replacements, so a replacement without an entry also falls
        // back to subtype 136. Only when that fails too are the trails stopped.
        if (name == CGameEffectTable::kNoEffect) name = table->GetEnergyEffectName(weaponKind, 136);
        if (name == CGameEffectTable::kNoEffect) return stopTrails();
        found = table->FindProgEffect(name);
        right = CopyOf(found);
        // The two bone texts are split independently. A left copy is made as soon as either holds
        // the mark, and its texts are emptied first so that an unsplit one does not leave the
        // right side's bone on the left trail.
        if (found && found->texts[0].find("##") != std::string::npos) {
            left = CopyOf(found);
            left->texts[0].clear();
            left->texts[1].clear();
            SplitBone(right->texts[0], left->texts[0], found->texts[0]);
        }
        if (found && found->texts[1].find("##") != std::string::npos) {
            if (!left) {
                left = CopyOf(found);
                left->texts[0].clear();
                left->texts[1].clear();
            }
            SplitBone(right->texts[1], left->texts[1], found->texts[1]);
        }
    } else {
        // The trails own copies here too: the catalogue's definitions are never rewritten.
        if (leftTrail) leftTrail->ReleaseDefinition();
        rightTrail->ReleaseDefinition();
        // Item effect 44 is taken only for weapon kind 7 with type bit 0x1000 set and 0x80 clear;
        // everything else uses 43.
        const bool kind44 = weaponKind == 7 && !(type & 0x80u) && (type & 0x1000u);
        const ProgramaticEffectDef* own = table->FindProgEffect(table->GetItemEffectFileName(weaponKind, kind44 ? 44 : 43));
        if (own) right = CopyOf(own);
        // The pair made here is kept by the chain below: its dual cases ask for an empty left, and
        // the branches still open to kind 8 set the same two right-hand bones again.
        if (right && (type & 0x8000u) && weaponKind == 8 && !affect(16406) && !affect(16425)) {
            SetBones(right, "W_handarm_bon01", "W_handarm_bon02");
            left = CopyOf(right);
            if (affect(16388) || affect(16470))
                SetBones(left, "W_ZEN_B_bone03", "W_ZEN_B_bone04");
            else
                SetBones(left, "W_ZEN_B_bone01", "W_ZEN_B_bone02");
        }
        if (right && !left && (type & 0x8000u) && (affect(16406) || affect(16425))) {
            SetBones(right, "E_MagicHand_R_Bone01", "pinna_Rarm_bone01");
            left = CopyOf(right);
            SetBones(left, "E_MagicHand_L_Bone01", "pinna_Larm_bone01");
        } else if (right && !left && (type & 0x800u) && weaponKind == 6) {
            SetBones(right, "W_KTR_R_bon01", "W_KTR_R_bon02");
            left = CopyOf(right);
            SetBones(left, "W_KTR_L_bon01", "W_KTR_L_bon02");
        } else if (right && !left && (type & 0x100u)) {
            // The right trail keeps the bones of its own item definition in this case. A left
            // trail is added only with content 59 and a kind 1 item in slot 6.
            if (offHandIsKind1())
                if (const ProgramaticEffectDef* offHand = table->FindProgEffect(table->GetItemEffectFileName(1, 43))) {
                    left = CopyOf(offHand);
                    SetBones(left, "W_handarm_bon03", "W_handarm_bon04");
                }
        } else if (right && (type & 0x1000u)) {
            if (weaponKind == 5) {
                SetBones(right, "W_handarm_bon01", "W_handarm_bon02");
                if (!left) {
                    left = CopyOf(right);
                    SetBones(left, "W_handarm_bon03", "W_handarm_bon04");
                }
            } else if (weaponKind == 7) {
                SetBones(right, "W_handarm_bon02", "W_handarm_bon05");
            } else {
                SetBones(right, "W_handarm_bon01", "W_handarm_bon02");
            }
        } else if (right) {
            SetBones(right, "W_handarm_bon01", "W_handarm_bon02");
        }
    }
    if (!right) {
        delete left;
        return stopTrails();
    }
    // The first active skill in this order decides, and both trails share its texture; with none
    // active the pointer stays null.
    const char* texture = nullptr;
    if (skills.IsSkillActive(19073))
        texture = "GT_W_B01R.qtx";
    else if (skills.IsSkillActive(19074))
        texture = "GT_W_B01B.qtx";
    else if (skills.IsSkillActive(19075))
        texture = "GT_W_B01P.qtx";
    else if (skills.IsSkillActive(19076))
        texture = "GT_W_B01Y.qtx";
    else if (skills.IsSkillActive(1025) || skills.IsSkillActive(8222))
        texture = "GT_W_B01G.qtx";
    // The definition may be freed inside this call if the trail refuses it, so right must not be
    // read afterwards.
    GiveDefinition(rightTrail, right, texture);
    if (left && leftTrail)
        GiveDefinition(leftTrail, left, texture);
    else
        delete left;
    rightTrail->ClearPoints(false);
    rightTrail->SetOwner(player);
    // The left pointer serves only as a flag from here on, as its definition now belongs to the
    // trail or is already deleted.
    if (left && leftTrail) {
        leftTrail->ClearPoints(false);
        leftTrail->SetActive(true);
        leftTrail->SetOwner(player);
    } else if (leftTrail) {
        leftTrail->SetActive(false);
    }
    return 1;
}
