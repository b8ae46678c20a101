#include "Network/FishingMessages.h"
#include "utility/ScreenPort.h"
#include "utility/ScreenIds.h"

#include "EntityObject/PlayerEntity.h"
#include "MiniGame/FishManager.h"
#include "Network/MessageBody.h"
#include "Network/ProtocolRegistration.h"
#include "Network/SharedPackers.h"
#include "Network/WorldMessageKit.h"
#include "item/NuvorItemSlotManager.h"
#include "item/QrItem.h"

namespace {

CFishManager* LocalFishing() { return g_pPlayerEntity ? g_pPlayerEntity->GetFishing() : nullptr; }

// The checks every handler shares: with the switch off the message is ignored (0), a short body
// fails (1); -1 lets the handler go on.
int Gate(const MessageBody& body, uint32_t opcode, int32_t size) {
    if (!worldmsg::ContentOn(56)) return 0;
    return MessageBodyTooShort(body, opcode, size, "Fishing Answer Error") ? 1 : -1;
}

// The fishing model of the player a notice names (its result 0); null for anything else.
CFishManager* NoticeFishing(const MessageBody& body) {
    if (body.U8(0) != 0) return nullptr;
    auto* player = dynamic_cast<CPlayer*>(worldmsg::Find(worldmsg::KeyAt(body, 1)));
    return player ? player->GetFishing() : nullptr;
}

void ClearCastPending() {
    if (NuvorItemSlotManager* slots = g_pPlayerEntity ? g_pPlayerEntity->GetItemSlotManager() : nullptr)
        slots->ClearPendingRequest();
}

// An answer to the local player's request: a non-zero result shows its text, 0 goes to the model.
template <typename Take>
int LocalAnswer(CProtocolData* packet, uint32_t opcode, int32_t size, Take take) {
    MessageBody body(packet);
    if (const int gate = Gate(body, opcode, size); gate >= 0) return gate;
    CFishManager* fishing = LocalFishing();
    if (!fishing) return 0;
    if (const int result = body.U8(0)) return ShowFishingResult(result), 0;
    take(*fishing, body);
    return 0;
}

// Another player's notice (result 0) moves that player's model; the local player's own answer does.
template <typename Take>
int Notice(CProtocolData* packet, uint32_t opcode, Take take) {
    MessageBody body(packet);
    if (const int gate = Gate(body, opcode, kFishingNoticeSize); gate >= 0) return gate;
    if (CFishManager* fishing = NoticeFishing(body); fishing && !fishing->IsLocal()) take(*fishing);
    return 0;
}

int Unflat_Enter(CProtocolData* packet) {
    return LocalAnswer(packet, RCM_FISHING_ENTER, kFishingResultSize, [](CFishManager& f, const MessageBody&) { f.OnEnterZone(); });
}

int Unflat_Zone(CProtocolData* packet) {
    return LocalAnswer(packet, RCM_FISHING_ZONE, kFishingResultSize, [](CFishManager& f, const MessageBody&) { f.OnLeaveZone(); });
}

int Unflat_Stop(CProtocolData* packet) {
    return LocalAnswer(packet, RCM_FISHING_STOP, kFishingResultSize, [](CFishManager& f, const MessageBody&) { f.OnStop(); });
}

int Unflat_Bite(CProtocolData* packet) {
    return LocalAnswer(packet, RCM_FISHING_BITE, kFishingBiteSize,
                       [](CFishManager& f, const MessageBody& body) { f.OnBite(body.U8(1), body.I32(2)); });
}

// A failed cast frees the bags' pending flag the cast set.
int Unflat_Cast(CProtocolData* packet) {
    MessageBody body(packet);
    if (const int gate = Gate(body, RCM_FISHING_CAST, kFishingCastAnswerSize); gate >= 0) return gate;
    if (const int result = body.U8(0)) {
        ShowFishingResult(result);
        ClearCastPending();
        return 0;
    }
    CFishManager* fishing = LocalFishing();
    if (!fishing) return 0;
    LastFishingGauge() = {body.I32(1), body.I32(5), body.I32(9)};
    screens::TellWindow(screens::kFishingWindow, fishing::kGauge);
    fishing->answerPending = 1;
    fishing->OnCastStart();
    return 0;
}

// A failed hook ends the cast without a catch before its text shows.
int Unflat_Catch(CProtocolData* packet) {
    MessageBody body(packet);
    if (const int gate = Gate(body, RCM_FISHING_CATCH, kFishingCatchAnswerSize); gate >= 0) return gate;
    CFishManager* fishing = LocalFishing();
    if (!fishing) return 0;
    QR_ITEM record;
    const int result = body.U8(0);
    // A record that cannot be read passes as an empty catch.
    if (result != 0 || !QR_ITEM::Read(body.Bytes(1), QR_ITEM::kSize, record)) record = QR_ITEM();
    fishing->OnCatch(record);
    if (result != 0) ShowFishingResult(result);
    return 0;
}

int Unflat_CastNotice(CProtocolData* packet) {
    return Notice(packet, RCM_FISHING_CAST_NOTICE, [](CFishManager& f) { f.OnCastStart(); });
}

int Unflat_CatchNotice(CProtocolData* packet) {
    return Notice(packet, RCM_FISHING_CATCH_NOTICE, [](CFishManager& f) { f.OnCatch(QR_ITEM()); });
}

int Unflat_StopNotice(CProtocolData* packet) {
    return Notice(packet, RCM_FISHING_STOP_NOTICE, [](CFishManager& f) { f.OnStop(); });
}

}  // namespace

FishingGauge& LastFishingGauge() {
    static FishingGauge gauge;
    return gauge;
}

void RegisterFishingProtocols(CDisposer& core) {
    const uint32_t link0 = kProtoFlagLink0;
    RegisterProtocolKind(core, RCM_FISHING_ENTER, Flat_Bytes1, Unflat_Enter, link0);
    RegisterProtocolKind(core, RCM_FISHING_ZONE, Flat_Bytes1, Unflat_Zone, link0);
    RegisterProtocolKind(core, RCM_FISHING_CAST, Flat_Bytes26, Unflat_Cast, link0);
    RegisterProtocolKind(core, RCM_FISHING_CAST_NOTICE, Flat_Empty, Unflat_CastNotice, link0);
    RegisterProtocolKind(core, RCM_FISHING_CATCH, Flat_Bytes4, Unflat_Catch, link0);
    RegisterProtocolKind(core, RCM_FISHING_CATCH_NOTICE, Flat_Empty, Unflat_CatchNotice, link0);
    RegisterProtocolKind(core, RCM_FISHING_STOP, Flat_Bytes1, Unflat_Stop, link0);
    RegisterProtocolKind(core, RCM_FISHING_STOP_NOTICE, Flat_Empty, Unflat_StopNotice, link0);
    RegisterProtocolKind(core, RCM_FISHING_BITE, Flat_Empty, Unflat_Bite, link0);
}
