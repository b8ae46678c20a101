#include "effectengine/EffectSynthesizer.h"

#include "Actor/NuvorActor.h"
#include "EngineLib/Src/actor/NuvorActorInstance.h"
#include "EntityManager/EntityScriptManager.h"
#include "EntityManager/EntityScripts.h"
#include "EntityObject/EntityObject.h"
#include "app/base/BugReport.h"
#include "tables/EtcEffectTable.h"

#include "Etc/EffectEngine/Src/UFO_Entity.h"

#include <algorithm>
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
    if (arrow) Queue().push_back(arrow);
}

void RenderArrows() {
    for (UFO_Entity* arrow : Queue())
        if (arrow) arrow->Render();
    Queue().clear();
}

void ClearArrows() {
    std::vector<UFO_Entity*>().swap(Queue());
}

void RemoveArrow(const UFO_Entity* arrow) {
    if (!arrow) return;
    std::replace(Queue().begin(), Queue().end(), const_cast<UFO_Entity*>(arrow), static_cast<UFO_Entity*>(nullptr));
}

size_t QueuedArrowCount() {
    return size_t(std::count_if(Queue().begin(), Queue().end(), [](UFO_Entity* a) { return a != nullptr; }));
}

}  // namespace EffectSynthesizer

void EffectSynthesizer::CreateExtraEffect(EntityObjectClass* entity) {
    if (!entity || entity->extraEffectDone) return;
    if (!entity->actor) {
        SendBugReport(123, "actor null", "EffectSynthesizer::CreateExtraEffect");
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
    entity->extraEffectDone = 1;
}
