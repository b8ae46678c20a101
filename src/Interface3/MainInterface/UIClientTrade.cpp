#include "EntityObject/PlayerEntity.h"
#include "Interface3/MainInterface/UIClientTrade.h"

#include "Actor/SceneGraph.h"
#include "Interface/UIMsgBoxMgr.h"
#include "Network/Disposer.h"

void CUIClientTrade::OnTradeRequest(const NuvorID2& requester, const NuvorID2& target) {
    if (!g_pSceneGraph || !g_pSceneGraph->FindPlayerById(requester.id)) {
        SendCancel();
        return;
    }
    myKey = NuvorID2(0, target.id);
    requesterKey = NuvorID2(0, requester.id);
    if (CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance()) boxes->ShowTradeRequest(0, int(requester.id));
}

void CUIClientTrade::AnswerRequest(int answer) {
    uint8_t body[9] = {uint8_t(answer)};
    for (int i = 0; i < 4; ++i) {
        body[1 + i] = uint8_t(requesterKey.id >> (8 * i));
        body[5 + i] = uint8_t(myKey.id >> (8 * i));
    }
    if (CDisposer* core = CDisposer::GetInstance()) core->SendProtocol(kTradeAnswerOpcode, body, g_NullNuvorID2);
}

bool CUIClientTrade::AskTrade(const NuvorID2& invited) {
    CDisposer* core = CDisposer::GetInstance();
    if (!core || !g_pPlayerEntity) return false;
    uint8_t body[8];
    const uint32_t ids[2] = {g_pPlayerEntity->key.id, invited.id};
    for (int w = 0; w < 2; ++w)
        for (int b = 0; b < 4; ++b) body[4 * w + b] = uint8_t(ids[w] >> (8 * b));
    return core->SendProtocol(kTradeRequestOpcode, body, g_NullNuvorID2) >= 0;
}

void CUIClientTrade::SendCancel() {
    if (CDisposer* core = CDisposer::GetInstance()) core->SendProtocol(kTradeCancelOpcode, nullptr, g_NullNuvorID2);
}
