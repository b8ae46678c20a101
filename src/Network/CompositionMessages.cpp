/*
 * Turns each composition answer into one delivery to window 38: the whole record for a result
 * entry, or just the code byte for the failure entry. One handler template serves the opcodes,
 * instantiated with the answer's size, the rule for its code and the entry it feeds. It ends the
 * interaction state first, then checks the length, then lets DecideCompositionAnswer judge a copy
 * of the record. RegisterCompositionProtocols pairs each handler with the packer of its request.
 */
#include "Network/CompositionMessages.h"

#include "EntityObject/PlayerEntity.h"
#include "Network/MessageBody.h"
#include "Network/ProtocolRegistration.h"
#include "Network/SharedPackers.h"
#include "item/NuvorItemSlotManager.h"
#include "platform/DebugOutput.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"
#include "Network/CompositionRequests.h"

#include <vector>

namespace {

constexpr int kWindow = screens::kCompositionWindow;

// The single and upgrade compositions trace their outcome in the log, as their requests do.
template <size_t Size, CompositionCodes Codes, composition::Change TheChange, bool Traced = false>
int Unflat_CompositionAnswer(CProtocolData* packet) {
    const MessageBody in(packet);
    // Done before the length check, so that a cut answer also ends the state. Without a local
    // player only this step is skipped; the window still gets its answer.
    if (NuvorItemSlotManager* slots = g_pPlayerEntity ? g_pPlayerEntity->GetItemSlotManager() : nullptr)
        slots->SetInteractionState(0);
    // Size is a minimum: a longer body passes and its first Size bytes are used.
    if (!in.Has(0, int32_t(Size))) {
        // A cut answer still ends the request: the items go back, nothing is consumed.
        screens::Deliver(kWindow, composition::kFailed, in.Size() > 0 ? int(in.U8(0)) : 0);
        return 1;
    }
    // Copied because the decision may rewrite byte 1, and the window must get the rewritten
    // record.
    std::vector<uint8_t> record(in.Bytes(0), in.Bytes(0) + Size);
    const bool succeeded = DecideCompositionAnswer(Codes, record.data(), record.size());
    if (Traced) plat::DebugOutput(succeeded ? "Try Composition Item Result true\n" : "Try Composition Item Result false\n");
    if (succeeded)
        screens::Deliver(kWindow, TheChange, record.data(), record.size());
    else
        screens::Deliver(kWindow, composition::kFailed, int(record[0]));
    return 0;
}

}  // namespace

bool DecideCompositionAnswer(CompositionCodes codes, uint8_t* record, size_t size) {
    // Two bytes are the least that Combine needs, since it may write record[1].
    if (!record || size < 2) return false;
    const uint8_t code = record[0];
    switch (codes) {
        case CompositionCodes::Combine:
            // A Combine record that begins 2, 1 leaves as 2, 0 and counts as a result; one that
            // begins 1 is left as it is and goes to the failure entry.
            if (code == 2) record[1] = 0;
            return code == 0 || code == 2;
        case CompositionCodes::Upgrade: return code == 0 || code == 8;
        case CompositionCodes::Single: return code == 0 || code == 2;
        case CompositionCodes::Always: return true;
    }
    return false;
}

void RegisterCompositionProtocols(CDisposer& core) {
    using C = CompositionCodes;
    using namespace composition;
    const uint32_t link0 = kProtoFlagLink0;
    // Request and answer sizes are independent: the upgrade sends 38 bytes and expects 64 back.
    // Flat_Empty stands for the two answers that have no request of their own.
    RegisterProtocolKind(core, kComposeAnswerOpcode, Flat_Empty, Unflat_CompositionAnswer<64, C::Combine, kWeaponShield, true>, link0);
    RegisterProtocolKind(core, kComposeRareOpcode, Flat_Bytes62, Unflat_CompositionAnswer<64, C::Combine, kWeaponShield, true>, link0);
    RegisterProtocolKind(core, kComposeRareExOpcode, Flat_Bytes62, Unflat_CompositionAnswer<67, C::Combine, kWeaponShieldEx, true>, link0);
    RegisterProtocolKind(core, kComposeMultiOpcode, Flat_Bytes278, Unflat_CompositionAnswer<308, C::Combine, kArmor>, link0);
    RegisterProtocolKind(core, kComposeMultiExOpcode, Flat_Bytes278, Unflat_CompositionAnswer<311, C::Combine, kArmorEx>, link0);
    RegisterProtocolKind(core, kComposePotionOpcode, Flat_Bytes445, Unflat_CompositionAnswer<613, C::Combine, kPotion>, link0);
    RegisterProtocolKind(core, kComposePotionExOpcode, Flat_Bytes445, Unflat_CompositionAnswer<614, C::Combine, kPotionEx>, link0);
    RegisterProtocolKind(core, kComposeOptionAnswerOpcode, Flat_Empty, Unflat_CompositionAnswer<62, C::Single, kPotionSingle>, link0);
    RegisterProtocolKind(core, kComposeUpgradeOpcode, Flat_Bytes38, Unflat_CompositionAnswer<64, C::Upgrade, kUpgrade, true>, link0);
    RegisterProtocolKind(core, kComposeUpgradeExOpcode, Flat_Bytes38, Unflat_CompositionAnswer<64, C::Upgrade, kUpgradeEx, true>, link0);
    // The ascent-skill and option-item windows take their error answers themselves.
    RegisterProtocolKind(core, kComposeAscentSkillOpcode, Flat_Bytes59, Unflat_CompositionAnswer<63, C::Always, kAscentSkill>, link0);
    RegisterProtocolKind(core, kComposeOptionItemOpcode, Flat_Bytes623, Unflat_CompositionAnswer<682, C::Always, kOptionItem>, link0);
}
