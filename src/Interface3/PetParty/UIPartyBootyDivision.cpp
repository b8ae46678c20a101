#include "Interface3/PetParty/UIPartyBootyDivision.h"

#include "EngineLib/Src/render/NuvorSoundSystem.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/UIMgr.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Network/NpcServiceProtocols.h"
#include "item/ItemScript.h"
#include "item/NuvorItem.h"
#include "item/QrItem.h"

std::vector<uint8_t> CUIPartyBootyDivision::BuildRequest(uint8_t kind, uint32_t characterId) {
    std::vector<uint8_t> block;
    block.reserve(kRequestSize);
    block.push_back(kind);
    PutLe32(block, characterId);
    block.insert(block.end(), 8, 0);  // money
    // An empty item record: all zero but its inventory and slot numbers.
    QR_ITEM empty;
    empty.inventory = 255;
    empty.slot = 255;
    for (int i = 0; i < kStakeSlots; ++i) {
        const size_t at = block.size();
        block.resize(at + QR_ITEM::kSize);
        empty.Write(block.data() + at);
    }
    block.insert(block.end(), 3, 0);  // division-state bytes
    return block;
}

bool CUIPartyBootyDivision::IsMoneyStaked() const {
    if (stake <= 0) return false;
    const char* text = hud::GameText(1095);
    if (*text) hud::ChatLine(text, 6);
    return true;
}

bool CUIPartyBootyDivision::IsMoneyStakedIn(CUIMgr* manager) {
    auto* division = manager ? dynamic_cast<CUIPartyBootyDivision*>(manager->FindWindowById(kWindowId)) : nullptr;
    return division && division->IsMoneyStaked();
}

void CUIPartyBootyDivision::RequestStart() {
    const CPlayer* player = g_pPlayerEntity;
    if (!player) return;
    if (SendNpcServiceRequest(kBootyDivisionOpcode, BuildRequest(kStartKind, player->GetCharacterId())) == 0)
        requestPending = true;
}

void CUIPartyBootyDivision::ClearStakedItems(bool release) {
    for (NuvorItem*& item : stakedItems) {
        if (item) {
            if (const CItemScript* script = item->GetScript(989, "Interface3/UIPartyBootydivision"))
                if (NuvorSoundSystem* sound = NuvorSoundSystem::GetInstance())
                    sound->PlaySound(script->equipSound.c_str(), false, 0.0f);
            if (release) item->inUse = false;
        }
        item = nullptr;
    }
}
