#include "Interface3/Inventory/UIBank_SecretNum.h"

#include "EntityManager/EntityScriptManager.h"
#include "EntityManager/EntityScripts.h"

void CUIBank_SecretNum::SetNpc(const EntityKey& npc) {
    NpcServiceWindow::SetNpc(npc);
    EntityScriptManager* scripts = EntityScriptManager::GetInstance();
    const auto* script = scripts ? dynamic_cast<const CNpcScript*>(scripts->FindScript(npc.type)) : nullptr;
    npcKind = !script ? -1 : script->Job == 7 ? 0 : script->Job == 1 ? 1 : -1;
}
