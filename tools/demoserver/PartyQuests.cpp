// Quest sharing in a party (0x171C, 0x171D): a member offers a quest it has taken to the others; each
// player is asked (its client shows the sharing box), a resident in the party takes it at once, and
// the sharer hears every answer. A member who takes a shared quest has it as if taken from its giver.
#include "DemoRules.h"
#include "Hub.h"
#include "Session.h"
#include "SocialRequests.h"
#include "SocialStore.h"

#include "support/LeBytes.h"

#include <map>
#include <mutex>
#include <utility>

namespace demo {
namespace {

constexpr uint8_t kShareRefused = 1;  // the sharing notice's error: the sharer's client says "Error"

// The offers waiting for an answer: (member, quest) -> the sharer.
std::mutex g_offersLock;
std::map<std::pair<int32_t, int32_t>, int32_t> g_offers;

// 0x171C notice: sharer, the member the error names, quest, error (0: an offer to this client).
std::vector<uint8_t> ShareNotice(int32_t sharer, int32_t member, int32_t quest, uint8_t error) {
    return kit::BytesOf(kit::LeBytes().I32(sharer).I32(member).I32(quest).U8(error));
}

// 0x171D notice: the answering member, quest, accepted.
std::vector<uint8_t> AnswerNotice(int32_t member, int32_t quest, bool accepted) {
    return kit::BytesOf(kit::LeBytes().I32(member).I32(quest).U8(accepted ? 1 : 0));
}

// 0x171C: party word, quest id. The quest must be one the sharer has taken and not finished.
const char* Share(Session& s, const kit::LeView& in) {
    const int32_t quest = in.I32(4);
    const Hub::PartyView party = s.hub.PartyOf(s.me.id);
    const auto taken = s.me.quests.find(quest);
    if (!in.Has(0, 8) || party.word == 0 || in.U32(0) != party.word || !rules::FindQuest(quest) ||
        taken == s.me.quests.end() || taken->second.done) {
        s.Send(0x171C, ShareNotice(s.me.id, s.me.id, quest, kShareRefused));
        return "quest sharing refused";
    }
    for (const Presence& member : party.members) {
        if (member.id == s.me.id) continue;
        if (IsResident(s.store, member.id)) {
            s.Send(0x171D, AnswerNotice(member.id, quest, true));
            continue;
        }
        {
            std::lock_guard<std::mutex> hold(g_offersLock);
            g_offers[{member.id, quest}] = s.me.id;
        }
        s.hub.SendTo(member.id, 0x171C, ShareNotice(s.me.id, 0, quest, 0));
    }
    Log("%s shares quest %d with the party", s.me.name.c_str(), quest);
    return "quest shared";
}

// 0x171D: party word, quest id, answer (0 accept, 42 decline). Only an offer made is answered; a
// member takes the quest when it may (its level, not taken or finished before).
const char* Answer(Session& s, const kit::LeView& in) {
    const int32_t quest = in.I32(4);
    int32_t sharer = 0;
    if (in.Has(0, 9)) {
        std::lock_guard<std::mutex> hold(g_offersLock);
        const auto offer = g_offers.find({s.me.id, quest});
        if (offer != g_offers.end()) sharer = offer->second, g_offers.erase(offer);
    }
    if (!sharer) return "quest sharing answer refused: no such offer";
    const rules::QuestRule* rule = rules::FindQuest(quest);
    const bool accepted = in.U8(8) == 0 && rule && s.me.level >= rule->minLevel && !s.me.quests.count(quest);
    if (accepted) {
        s.me.quests[quest] = QuestState{quest, 0, false};
        s.Save();
    }
    s.hub.SendTo(sharer, 0x171D, AnswerNotice(s.me.id, quest, accepted));
    return accepted ? "shared quest taken" : "shared quest declined";
}

}  // namespace

const char* HandlePartyQuestRequest(Session& s, uint16_t opcode, const kit::LeView& in) {
    switch (opcode) {
        case 0x171C: return Share(s, in);
        case 0x171D: return Answer(s, in);
        default: return nullptr;
    }
}

}  // namespace demo
