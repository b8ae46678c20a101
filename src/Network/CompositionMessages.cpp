#include "Network/CompositionMessages.h"

#include "EntityObject/PlayerEntity.h"
#include "Interface/UIMgr.h"
#include "Interface3/Composition/CompositionWindowMgr.h"
#include "Network/MessageBody.h"
#include "Network/ProtocolRegistration.h"
#include "Network/SharedPackers.h"
#include "item/NuvorItemSlotManager.h"

#include <vector>

namespace {

using Entry = bool (CCompositionWindowMgr::*)(const uint8_t*, size_t);

CCompositionWindowMgr* CompositionManager() {
    CUIMgr* ui = CUIMgr::GetInstance();
    return ui ? dynamic_cast<CCompositionWindowMgr*>(ui->FindWindowById(CCompositionWindowMgr::kWindowId)) : nullptr;
}

template <size_t Size, CompositionCodes Codes, Entry TheEntry>
int Unflat_CompositionAnswer(CProtocolData* packet) {
    const MessageBody in(packet);
    if (NuvorItemSlotManager* slots = g_pPlayerEntity ? g_pPlayerEntity->GetItemSlotManager() : nullptr)
        slots->SetInteractionState(0);
    CCompositionWindowMgr* manager = CompositionManager();
    if (!in.Has(0, int32_t(Size))) {
        // A cut answer still ends the request: the items go back, nothing is consumed.
        if (manager) manager->OnCompositionFailed(in.Size() > 0 ? in.U8(0) : 0);
        return 1;
    }
    std::vector<uint8_t> record(in.Bytes(0), in.Bytes(0) + Size);
    if (!manager) return 0;
    if (DecideCompositionAnswer(Codes, record.data(), record.size())) (manager->*TheEntry)(record.data(), record.size());
    else manager->OnCompositionFailed(record[0]);
    return 0;
}

}  // namespace

bool DecideCompositionAnswer(CompositionCodes codes, uint8_t* record, size_t size) {
    if (!record || size < 2) return false;
    const uint8_t code = record[0];
    switch (codes) {
        case CompositionCodes::Combine:
            if (code == 2) record[1] = 0;
            return code == 0 || code == 2;
        case CompositionCodes::Upgrade: return code == 0 || code == 8;
        case CompositionCodes::Single: return code == 0 || code == 2;
        case CompositionCodes::Always: return true;
    }
    return false;
}

void RegisterCompositionProtocols(CDisposer& core) {
    using M = CCompositionWindowMgr;
    using C = CompositionCodes;
    const uint32_t link0 = kProtoFlagLink0;
    RegisterProtocolKind(core, 0x1401, Flat_Empty, Unflat_CompositionAnswer<64, C::Combine, &M::OnWeaponShieldResult>, link0);
    RegisterProtocolKind(core, 0x1427, Flat_Bytes62, Unflat_CompositionAnswer<64, C::Combine, &M::OnWeaponShieldResult>, link0);
    RegisterProtocolKind(core, 0x143B, Flat_Bytes62, Unflat_CompositionAnswer<67, C::Combine, &M::OnWeaponShieldResultEx>, link0);
    RegisterProtocolKind(core, 0x1428, Flat_Bytes278, Unflat_CompositionAnswer<308, C::Combine, &M::OnArmorResult>, link0);
    RegisterProtocolKind(core, 0x143C, Flat_Bytes278, Unflat_CompositionAnswer<311, C::Combine, &M::OnArmorResultEx>, link0);
    RegisterProtocolKind(core, 0x1D29, Flat_Bytes445, Unflat_CompositionAnswer<613, C::Combine, &M::OnPotionResult>, link0);
    RegisterProtocolKind(core, 0x1D2C, Flat_Bytes445, Unflat_CompositionAnswer<614, C::Combine, &M::OnPotionResultEx>, link0);
    RegisterProtocolKind(core, 0x1440, Flat_Empty, Unflat_CompositionAnswer<62, C::Single, &M::OnPotionSingleResult>, link0);
    RegisterProtocolKind(core, 0x1429, Flat_Bytes38, Unflat_CompositionAnswer<64, C::Upgrade, &M::OnUpgradeResult>, link0);
    RegisterProtocolKind(core, 0x143D, Flat_Bytes38, Unflat_CompositionAnswer<64, C::Upgrade, &M::OnUpgradeResultEx>, link0);
    // The ascent-skill and option-item windows take their error answers themselves.
    RegisterProtocolKind(core, 0x1442, Flat_Bytes59, Unflat_CompositionAnswer<63, C::Always, &M::OnAscentSkillResult>, link0);
    RegisterProtocolKind(core, 0x144D, Flat_Bytes623, Unflat_CompositionAnswer<682, C::Always, &M::OnOptionItemResult>, link0);
}
