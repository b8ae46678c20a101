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

void CUIClientTrade::SendCancel() {
    if (CDisposer* core = CDisposer::GetInstance()) core->SendProtocol(kTradeCancelOpcode, nullptr, g_NullNuvorID2);
}
