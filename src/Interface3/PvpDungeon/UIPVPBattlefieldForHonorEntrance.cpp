/*
 * Sends the entry request as ten zero bytes and marks it pending only when the send returns 0, so
 * a failed send leaves no answer to wait for.
 */
#include "Interface3/PvpDungeon/UIPVPBattlefieldForHonorEntrance.h"

#include "Network/Disposer.h"

#include <cstring>

void CUIPVPBattlefieldForHonorEntrance::RequestEnter() {
    static const uint8_t kBody[10] = {};
    CDisposer* core = CDisposer::GetInstance();
    if (core && core->SendProtocol(0x2801, kBody, g_NullNuvorID2) == 0) m_requestPending = true;
}

void CUIPVPBattlefieldForHonorEntrance::Clear() {
    std::memset(m_entryState, 0, sizeof(m_entryState));
    m_requestPending = false;
}

void CUIPVPBattlefieldForHonorEntrance::SetEntryState(const uint8_t* bytes) {
    std::memcpy(m_entryState, bytes, sizeof(m_entryState));
}
