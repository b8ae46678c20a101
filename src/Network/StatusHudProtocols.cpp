#include "Network/StatusHudProtocols.h"

#include "Actor/SceneGraph.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/UIMgr.h"
#include "Interface3/MainInterface/UICharacterInfoWindow.h"
#include "Network/ProtocolRegistration.h"
#include "Network/SharedPackers.h"

namespace {

int Send(uint32_t opcode, const uint8_t* block) {
    CDisposer* core = CDisposer::GetInstance();
    return core ? core->SendProtocol(opcode, block, g_NullNuvorID2) : 1;
}

uint32_t Le32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

}  // namespace

void RegisterStatusHudProtocols(CDisposer& core) {
    RegisterProtocolKind(core, kCancelAffectOpcode, Flat_Bytes2, nullptr, kProtoFlagLink0);
    RegisterProtocolKind(core, kStatPointUseOpcode, Flat_Bytes4, nullptr, kProtoFlagLink0);
    RegisterProtocolKind(core, kCharStatusUpdateOpcode, nullptr, Unflat_CharStatusUpdate, 0, 1);
}

int SendCancelAffect(uint16_t affectKind) {
    const uint8_t block[2] = {uint8_t(affectKind), uint8_t(affectKind >> 8)};
    return Send(kCancelAffectOpcode, block);
}

int SendStatPointUse(int32_t statCode) {
    const uint32_t v = uint32_t(statCode);
    const uint8_t block[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    return Send(kStatPointUseOpcode, block);
}

int Unflat_CharStatusUpdate(CProtocolData* body) {
    constexpr int kBodySize = 200, kRecord = 8, kStatusSize = 176;
    // The answer to a stat-point request: the character sheet may send the next one.
    if (CUIMgr* ui = CUIMgr::GetInstance())
        if (auto* sheet = dynamic_cast<CUICharacterInfoWindow*>(ui->FindWindowById(CUICharacterInfoWindow::kWindowId)))
            sheet->ClearStatRequestPending();
    uint8_t bytes[kBodySize];
    if (!body || body->ReadBytes(kBodySize, bytes) != 0) return 0;
    const EntityKey key(Le32(bytes), Le32(bytes + 4));
    const uint8_t* record = bytes + kRecord;
    CharacterStatusMessage block;
    for (int i = 0; i < CharacterStatusMessage::kWordCount; ++i) block.words[i] = Le32(record + 4 * i);
    CPlayer* player = g_pPlayerEntity;
    if (player && player->key == key) {
        player->ApplyCharacterStatus(&block);
        if (CharacterStatusRecord* status = player->GetStatus())
            status->statPoints = int16_t(uint16_t(record[kStatusSize] | record[kStatusSize + 1] << 8));
    }
    auto* entity = g_pSceneGraph ? dynamic_cast<CBiotic*>(g_pSceneGraph->FindEntity(key)) : nullptr;
    if (entity) {
        const int maxLife = int32_t(Le32(record + 52));
        if (maxLife < entity->GetLife()) entity->SetLife(maxLife);
        entity->SetMaxMana(int32_t(Le32(record + 60)));
    }
    return 0;
}
