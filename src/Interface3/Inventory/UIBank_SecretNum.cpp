#include "Interface3/Inventory/UIBank_SecretNum.h"

#include "EntityManager/EntityScriptManager.h"
#include "EntityManager/EntityScripts.h"
#include "Interface3/Chat/ChatWindows.h"
#include "Network/BankPinMessages.h"

void CUIBank_SecretNum::SetNpc(const EntityKey& npc) {
    NpcServiceWindow::SetNpc(npc);
    EntityScriptManager* scripts = EntityScriptManager::GetInstance();
    const auto* script = scripts ? dynamic_cast<const CNpcScript*>(scripts->FindScript(npc.type)) : nullptr;
    npcKind = !script ? -1 : script->Job == 7 ? 0 : script->Job == 1 ? 1 : -1;
}

int CUIBank_SecretNum::SubmitPin(std::string& pin) { return SendBankPinCheck(uint8_t(pendingAction), pin); }

void CUIBank_SecretNum::ShowPinError(int code) {
    lastError = code;
    if (CChatWindows* chat = CChatWindows::GetInstance()) chat->ShowErrorCode(code);
}
