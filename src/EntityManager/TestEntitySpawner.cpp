/*
 * Turns a typed command into a spawning run that is spread over frames. Start takes a snapshot of
 * the kind's templates and of the player's place and facing, then Update alternates between making
 * a batch and waiting in LayOut for that batch's actors. Each batch becomes one row, placed
 * further behind the start point than the row before it. Entities stay listed in spawned after the
 * run, which is where Remove finds them.
 */
#include "EntityManager/TestEntitySpawner.h"

#include "Actor/NuvorActor.h"
#include "Actor/Physics.h"
#include "Actor/SceneGraph.h"
#include "EntityManager/EntityAppearRecord.h"
#include "EntityManager/EntityScriptManager.h"
#include "EntityObject/EntityKinds.h"
#include "EntityObject/NetEntity2.h"
#include "EntityObject/PlayerEntity.h"
#include "platform/gfx/Math.h"
#include "tables/TextMgr.h"

#include <algorithm>
#include <sstream>

bool IsServerCharacterKind(const EntityKey& key) {
    switch (key.Kind()) {
        case 3: case 4: case 5: case 11: case 27: case 49: case 51: case 71: case 76: return true;
        default: return false;
    }
}

int CTestEntitySpawner::Start(int kind, int first, int last) {
    if (running) return 1;
    rowOffset = 0.0f;
    running = true;
    // The pointers are borrowed from the script manager's map, which keeps ownership, so its
    // scripts must stay loaded until the run ends.
    templates.clear();
    if (EntityScriptManager* scripts = EntityScriptManager::GetInstance())
        if (const EntityScriptManager::KindMap* all = scripts->GetScriptsOfKind(uint16_t(kind)))
            for (const auto& entry : *all) templates.push_back(entry.second.get());
    firstIndex = first;
    lastIndex = last;
    nextIndex = first;
    startPosition = g_pPlayerEntity ? g_pPlayerEntity->position : Vector3();
    startAngles = g_pPlayerEntity ? g_pPlayerEntity->angles : Vector3();
    gfx::Matrix4 rotation;
    gfx::Vector3 forward, up, right;
    // Only the y angle goes in, so a player looking up or down does not tilt the rows.
    rotation.SetRotationAxes(0.0f, startAngles.y, 0.0f, forward, up, right);
    forwardAxis = Vector3(forward.x, forward.y, forward.z);
    rightAxis = Vector3(right.x, right.y, right.z);
    return 0;
}

// The range counts entities of this kind still in spawned, not template indices. With five of
// them, first 1 and last 2 delete the second and third; the old fourth then has index 1.
int CTestEntitySpawner::Remove(int kind, int first, int last) {
    if (running) return 1;
    int count = 0;
    std::vector<EntityObjectClass*> kept;
    for (EntityObjectClass* entity : spawned) {
        if (entity->key.Kind() != kind) {
            kept.push_back(entity);
            continue;
        }
        const int n = count++;
        if (n >= first && n <= last) {
            // A batch may still be waiting here with the same pointer, so it is dropped before the
            // entity is deleted; otherwise LayOut would use a dead entity.
            toLayOut.erase(std::remove(toLayOut.begin(), toLayOut.end(), entity), toLayOut.end());
            if (g_pSceneGraph) g_pSceneGraph->DeleteNetEntity(entity->key);
        } else {
            kept.push_back(entity);
        }
    }
    spawned.swap(kept);
    return 0;
}

void CTestEntitySpawner::Update() {
    // A waiting batch takes the whole frame. The run cannot end before its last row is placed, and
    // until then Start and Remove are refused.
    if (!toLayOut.empty()) {
        LayOut();
        return;
    }
    if (!running) return;
    if (nextIndex > lastIndex) {
        running = false;
        return;
    }
    int handled = 0;
    // With 30 templates and the range 0..24 the batches are 0-9, 10-19 and 20-24, each followed by
    // at least one frame of layout.
    while (nextIndex <= lastIndex && nextIndex >= 0 && size_t(nextIndex) < templates.size() && handled < kPerFrame) {
        const CEntityScript* script = templates[size_t(nextIndex)];
        ++nextIndex;
        ++handled;
        EntityAppearRecord record;
        // nextId is not reset by Start, so entities of a later run do not collide with those still
        // standing from an earlier one.
        record.key = EntityKey(script->TypeWord, nextId++);
        record.name = script->Name;
        record.position = Vector3(0.0f, 0.0f, 0.0f);
        record.angles = Vector3(-startAngles.x, -startAngles.y, -startAngles.z);
        record.life = record.maxLife = record.mana = record.maxMana = 100;
        record.level = 115;
        // A template of another kind yields no entity but still uses up its index, its id and one
        // of the frame's ten places.
        if (!IsServerCharacterKind(record.key) || !g_pSceneGraph) continue;
        if (EntityObjectClass* entity = g_pSceneGraph->AddNetEntity(&record, nullptr)) {
            spawned.push_back(entity);
            toLayOut.push_back(entity);
        }
    }
    // Past the kind's last template: the run ends on the next frame.
    if (nextIndex < 0 || size_t(nextIndex) >= templates.size()) nextIndex = lastIndex + 1;
}

void CTestEntitySpawner::LayOut() {
    for (EntityObjectClass* entity : toLayOut) {
        // One missing actor holds back the whole batch: toLayOut is left untouched and the next
        // frame tries again.
        NuvorActorClass* actor = entity->GetActor();
        if (!actor || !actor->AllPartsArrived()) return;
    }
    float maxRadius = 0.0f;
    for (EntityObjectClass* entity : toLayOut)
        if (const EntityCollisionBase* base = entity->GetCollisionBase(); base && base->GetShape() == 1)
            maxRadius = std::max(maxRadius, base->boundingRadius);
    // With a largest radius of 200 and spacing 300, the first row lies 100 behind the start and
    // rowOffset becomes 500; an equal second row then lies 600 behind.
    const float half = maxRadius * 0.5f;
    const float back = rowOffset + half;
    const Vector3 rowStart(startPosition.x - forwardAxis.x * back, startPosition.y - forwardAxis.y * back,
                           startPosition.z - forwardAxis.z * back);
    float column = 0.0f;
    PhysicsClass* physics = PhysicsClass::GetInstance();
    for (EntityObjectClass* entity : toLayOut) {
        Vector3 p(rowStart.x + rightAxis.x * column, rowStart.y + rightAxis.y * column,
                  rowStart.z + rightAxis.z * column);
        if (physics) physics->SnapToGround(entity->key, p, nullptr, 100);
        if (g_pSceneGraph) g_pSceneGraph->SetEntityPosition(entity, p.x, p.y, p.z);
        else entity->position = p;
        if (auto* net = dynamic_cast<NetEntityClass2*>(entity)) {
            net->serverPosition = p;
            net->SetMoveTarget(p.x, p.y, p.z, 0, 1);
        }
        const EntityCollisionBase* base = entity->GetCollisionBase();
        // Each entity pushes the next one along by its own radius plus the spacing: radii 100 and
        // 200 give columns 0, 400 and 900.
        column += (base ? base->boundingRadius : 0.0f) + spacing;
    }
    rowOffset += maxRadius + spacing;
    toLayOut.clear();
}

namespace {

bool IsTextWord(const std::string& word, int textId) {
    CTextMgr* texts = CTextMgr::GetInstance();
    const char* text = texts ? texts->GetText(textId) : nullptr;
    // A missing or empty text matches no word, so an unloaded text table disables the commands.
    return text && *text && word == text;
}

bool ReadNumber(std::istringstream& in, int& out) {
    std::string word;
    if (!(in >> word) || word.empty()) return false;
    size_t at = word[0] == '-' ? 1 : 0;
    // A lone minus sign is refused, and nine digits at most (999999999) keep std::stoi from
    // throwing on overflow.
    if (at == word.size() || word.size() - at > 9) return false;
    for (size_t i = at; i < word.size(); ++i)
        if (word[i] < '0' || word[i] > '9') return false;
    out = std::stoi(word);
    return true;
}

}  // namespace

bool RunSpawnerCommand(CTestEntitySpawner* spawner, const std::string& line) {
    std::istringstream in(line);
    std::string word;
    if (!(in >> word)) return false;
    const bool start = IsTextWord(word, 110057) || IsTextWord(word, 110059);
    const bool remove = IsTextWord(word, 110058) || IsTextWord(word, 110060);
    if ((!start && !remove) || !spawner) return false;
    int kind = 0, first = 0, last = 65535;
    if (!ReadNumber(in, kind)) return false;
    in >> std::ws;
    // Trailing blanks are already skipped, so a kind followed by spaces still means the full
    // range, while a first index without a last one fails.
    if (!in.eof() && (!ReadNumber(in, first) || !ReadNumber(in, last))) return false;
    // The result is ignored: a command refused because a run is under way still counts as handled.
    if (start) spawner->Start(kind, first, last);
    else spawner->Remove(kind, first, last);
    return true;
}
