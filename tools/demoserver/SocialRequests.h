#pragma once
// The requests of mail (Post.cpp), guilds (Guild.cpp) and the market (Market.cpp): each handler
// returns what the request was, for the log, or nullptr when the opcode is not its own.
#include "support/LeBytes.h"

#include <cstdint>
#include <string>

namespace demo {

class Hub;
class Session;
class WorldStore;

const char* HandleMailRequest(Session& session, uint16_t opcode, const kit::LeView& in);
const char* HandleGuildRequest(Session& session, uint16_t opcode, const kit::LeView& in);
const char* HandleMarketRequest(Session& session, uint16_t opcode, const kit::LeView& in);
// Player trade and street stalls (Trade.cpp).
const char* HandleTradeRequest(Session& session, uint16_t opcode, const kit::LeView& in);
// Quest sharing in a party (PartyQuests.cpp).
const char* HandlePartyQuestRequest(Session& session, uint16_t opcode, const kit::LeView& in);
// Guild skill points (GuildSkills.cpp).
const char* HandleGuildSkillRequest(Session& session, uint16_t opcode, const kit::LeView& in);
// The guild warehouse's items (GuildWarehouse.cpp); whether a guild's warehouse holds any.
const char* HandleGuildWarehouseRequest(Session& session, uint16_t opcode, const kit::LeView& in);
bool GuildWarehouseHolds(WorldStore& store, int32_t guild);
// Guild wars at the guild war keeper (GuildWar.cpp); between requests, a master's client is asked
// about a war's end the other master offered.
const char* HandleGuildWarRequest(Session& session, uint16_t opcode, const kit::LeView& in);
void GuildWarTurn(Session& session);

// All of them: "not answered" when none takes the opcode (the last of the chain Social.h starts).
inline const char* HandleMailGuildMarketRequest(Session& session, uint16_t opcode, const kit::LeView& in) {
    for (auto handler : {HandleMailRequest, HandleGuildRequest, HandleMarketRequest, HandleTradeRequest,
                         HandlePartyQuestRequest, HandleGuildSkillRequest, HandleGuildWarehouseRequest,
                         HandleGuildWarRequest})
        if (const char* what = handler(session, opcode, in)) return what;
    return "not answered";
}

// The consignment search page (the client's web reader asks the login server for consignlist.asp):
// the HTTP status, the page in body.
int MarketSearchPage(WorldStore& store, const std::string& target, std::string& body);

// Between requests: what others did for the player reaches its client (guild invitations, sales).
void SocialTurn(Session& session);
// A member's client entering the world is told its guild's full record and member list.
void TellGuildAtEntry(Session& session);
// Tells the shared world the character's guild as stored (guild chat reaches the mates it names).
void ShareGuild(Hub& hub, WorldStore& store, int32_t character);
// The character's guild and grade for the map login's scene (left as they are without one).
void SceneGuild(WorldStore& store, int32_t character, uint32_t& guildId, std::string& guildName, uint8_t& grade);

}  // namespace demo
