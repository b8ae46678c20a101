/*
 * Enters the message kinds in the network core by running a fixed list of registrar functions. A
 * registrar such as RegisterPvPActionProtocols calls RegisterProtocolKind, which fills in the
 * settings that kinds share and passes the opcode, packer and unpacker on. Beside the list stands
 * a table that describes the kinds by the high byte of their opcode; AllProtocolGroupsLanded reads
 * it, but registration itself does not consult it.
 */
#include "Network/ProtocolRegistration.h"

#include "Network/AreaOccupationMessages.h"
#include "Network/BankPinMessages.h"
#include "Network/BankMessages.h"
#include "Network/BaccaratMessages.h"
#include "Network/CardGameMessages.h"
#include "Network/VietnamGame1Messages.h"
#include "Network/AppearanceNoticeMessages.h"
#include "Network/ChatProtocols.h"
#include "Network/SiegeStateMessages.h"
#include "Network/HonorRewardMessages.h"
#include "Network/HonorSoldierMessages.h"
#include "Network/LootMessages.h"
#include "Network/WindowFeedMessages.h"
#include "Network/IndunMessages.h"
#include "Network/ItemMessages.h"
#include "Network/ItemUseMessages.h"
#include "Network/ItemPetMessages.h"
#include "Network/EntityAppearMessages.h"
#include "Network/EntityRequests.h"
#include "Network/EntityStateMessages.h"
#include "Network/EventRewardMessages.h"
#include "Network/GmCommandMessages.h"
#include "Network/GuildMessages.h"
#include "Network/InvitationProtocols.h"
#include "Network/PartyMessages.h"
#include "Network/CraftMessages.h"
#include "Network/CompositionMessages.h"
#include "Network/ItemRepairMessages.h"
#include "Network/ItemProcessProtocols.h"
#include "Network/MiniMapProtocols.h"
#include "Network/MsgBoxRequestMessages.h"
#include "Network/MailMessages.h"
#include "Network/MessengerMessages.h"
#include "Network/TalkNoticeMessages.h"
#include "Network/NetGameFunction.h"
#include "Network/NoticeMessages.h"
#include "Network/NpcServiceProtocols.h"
#include "Network/PvPActionMessages.h"
#include "Network/QuestProgressMessages.h"
#include "Network/CharacterClassMessages.h"
#include "Network/CharacterLevelMessages.h"
#include "Network/WorldStateMessages.h"
#include "Network/StatusHudProtocols.h"
#include "Network/StoreMessages.h"
#include "Network/FishingMessages.h"
#include "Network/SkillMessages.h"
#include "Network/TimedEventMessages.h"
#include "Network/ItemOperationMessages.h"
#include "Network/login_func.h"
#include "PathFind/PathFindProtocols.h"
#include "app/base/ConsoleVariables.h"

#include <algorithm>

int RegisterProtocolKind(CDisposer& core, uint32_t opcode, FlatFunc pack, UnflatFunc unpack, uint32_t flags,
                         uint8_t priority) {
    // Only the opcode, the two functions, the flags and the priority can differ between kinds
    // registered here; another size or time limit needs a direct call to the core. The core's
    // result comes back unchanged. Either function may be null for a kind that goes one way only.
    return core.RegisterProtocol(opcode, 1, 1, pack, unpack, flags, priority, 1, 1023, 3600.0f);
}

int RegisterProtocolKinds(CDisposer& core, std::span<const ProtocolKindRow> rows, uint32_t flags) {
    // A refused row is left out of the count and the loop goes on with the next. A table of 5 rows
    // with one opcode already taken gives 4, so comparing the result with the number of rows
    // reveals a clash.
    int registered = 0;
    for (const ProtocolKindRow& row : rows)
        if (RegisterProtocolKind(core, row.opcode, row.pack, row.unpack, flags) == 0) ++registered;
    return registered;
}

const std::vector<ProtocolGroup>& ProtocolGroups() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The rows number kProtocolGroupCount and their kinds add up to kProtocolKindTotal, so
    // a change to a row has to keep both constants in step. Opcode 0x1403, for example, would
    // belong to the 0x14 row.
    static const std::vector<ProtocolGroup> groups = {
        {0x00, 4, "account key notice, connection and error notices", true},
        {0x01, 37, "item pets", true},
        {0x02, 2, "server notice boxes", true},
        {0x03, 76, "mini-games", true},
        {0x05, 1, "protocol-error notice", true},
        {0x10, 12, "messenger lists", true},
        {0x12, 22, "entity appear, disappear and movement", true},
        {0x13, 24, "entity state, PvP, net commands", true},
        {0x14, 105, "item use, processing, bank and special inventories, honor rewards", true},
        {0x15, 25, "core inventory operations", true},
        {0x16, 21, "skills", true},
        {0x17, 29, "party", true},
        {0x18, 63, "character status, quests, actions, NPC services, event windows", true},
        {0x19, 8, "player trade", true},
        {0x1A, 63, "character options, PK, quests, achievements, honor soldiers, timed events", true},
        {0x1B, 52, "game-master answers and debug information", true},
        {0x1C, 38, "guild and guild marks", true},
        {0x1D, 51, "personal store, consignment, trade search, bank, guild warehouse, potion composition", true},
        {0x1E, 10, "map memos, siege state, teleport, PvP", true},
        {0x1F, 49, "chat, one-to-one talk, guild notices", true},
        {0x20, 2, "gate hello", true},
        {0x21, 47, "guild members, guild skills, guild board", true},
        {0x22, 52, "guild war, area occupation", true},
        {0x23, 31, "gathering, processing, action items", true},
        {0x24, 6, "loot boxes", true},
        {0x25, 43, "instance dungeons", true},
        {0x26, 13, "mail", true},
        {0x28, 11, "PvP battlefield for honor", true},
        {0x30, 7, "spirit weapon", true},
        {0x80, 7, "alive call, warp and summon answers, bank PIN", true},
        {0xA0, 6, "character creation and deletion", true},
        {0xC0, 11, "account link messages", true},
        {0xD1, 20, "map-login steps", true},
        {0xE0, 9, "gate login, character list", true},
    };
    return groups;
}

const std::vector<ProtocolRegistrar>& ProtocolRegistrars() {
    // RegisterAllProtocols runs these from top to bottom. A registrar that is not listed here is
    // not run by it, even if its group is marked landed above. Where two registrars name the same
    // opcode, the later call is the one that gets 1 from RegisterProtocolKind.
    static const std::vector<ProtocolRegistrar> registrars = {
        RegisterLoginProtocols,
        RegisterMapLoginRequests,
        RegisterNoticeProtocols,
        RegisterPathFindProtocols,
        RegisterChatProtocols,
        RegisterItemProtocols,
        RegisterEntityRequests,
        RegisterItemProcessProtocols,
        RegisterCraftProtocols,
        RegisterCompositionProtocols,
        RegisterItemRepairProtocols,
        RegisterCompensationProtocols,
        RegisterEntityAppearProtocols,
        RegisterEntityStateProtocols,
        RegisterWorldStateProtocols,
        RegisterPvPActionProtocols,
        RegisterCharacterClassProtocols,
        RegisterCharacterLevelProtocols,
        RegisterStatusHudProtocols,
        RegisterNpcServiceProtocols,
        RegisterMiniMapProtocols,
        RegisterAreaOccupationMessages,
        RegisterSkillProtocols,
        RegisterTimedEventRequests,
        RegisterBankPinProtocols,
        RegisterBankProtocols,
        RegisterHonorRewardProtocols,
        RegisterHonorSoldierProtocols,
        RegisterLootProtocols,
        RegisterWindowFeedProtocols,
        RegisterAppearanceNoticeProtocols,
        RegisterSiegeStateProtocols,
        RegisterInvitationProtocols,
        RegisterPartyProtocols,
        RegisterQuestProgressProtocols,
        RegisterItemPetProtocols,
        RegisterGuildProtocols,
        RegisterMessengerProtocols,
        RegisterTalkNoticeProtocols,
        RegisterItemUseProtocols,
        RegisterMsgBoxRequestProtocols,
        RegisterEventRewardProtocols,
        RegisterGmCommandProtocols,
        RegisterMailProtocols,
        RegisterStoreProtocols,
        RegisterItemOperationProtocols,
        RegisterIndunProtocols,
        RegisterCardGameProtocols,
        RegisterVietnamGame1Protocols,
        RegisterFishingProtocols,
        RegisterBaccaratProtocols,
    };
    return registrars;
}

bool AllProtocolGroupsLanded() {
    const auto& groups = ProtocolGroups();
    // One row with landed false is enough for a false result. The answer rests on the table alone
    // and does not ask the core, so it can be true before anything has been registered.
    return std::all_of(groups.begin(), groups.end(), [](const ProtocolGroup& g) { return g.landed; });
}

void RegisterAllProtocols(CDisposer& core) {
    // Tested before the first registrar runs, so the list is run as a whole or not at all.
    if (GetCVarValue("LOCALMODE") != 0.0) return;
    for (ProtocolRegistrar registrar : ProtocolRegistrars()) registrar(core);
}

void RegisterAllProtocols() {
    // Without a core the call does nothing and reports nothing, so it has to come after the core
    // has been created.
    if (CDisposer* core = CDisposer::GetInstance()) RegisterAllProtocols(*core);
}
