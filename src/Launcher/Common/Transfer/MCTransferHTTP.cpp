#include "Launcher/Common/Transfer/MCTransferHTTP.h"

#include "Launcher/Common/Standard/MCException.h"

MCTransferHTTP::MCTransferHTTP() : MCTransfer(kServiceHttp) {}

MCTransferHTTP::~MCTransferHTTP() { Close(); }

bool MCTransferHTTP::Open(const char* object, uint32_t /*flags*/) {
    try {
        MC_VERIFY(m_session.Connected(), "not connected");
        MC_VERIFY(SendRequest(object, nullptr), object ? object : "");
        long status = m_session.Status();
        MC_VERIFY(status == 200, std::to_string(status));
        return true;
    } catch (const MCException& e) {
        SetLastError(e.GetMessage());
        m_session.CloseRequest();
        return false;
    }
}

bool MCTransferHTTP::OpenWithHeader(const char* object, const char* headers, uint32_t /*flags*/) {
    try {
        MC_VERIFY(m_session.Connected(), "not connected");
        MC_VERIFY(SendRequest(object, headers), object ? object : "");
        return true;
    } catch (const MCException& e) {
        SetLastError(e.GetMessage());
        m_session.CloseRequest();
        return false;
    }
}

bool MCTransferHTTP::GetSize(uint32_t& size) {
    size = 0;
    uint64_t length = 0;
    if (!m_session.ContentLength(length) || length > 0xFFFFFFFFu) return false;
    size = static_cast<uint32_t>(length);
    return true;
}

void MCTransferHTTP::SetOwner(MCTransferOwner* owner, MCTransferProgressCallback callback) {
    m_owner = owner;
    m_progress = callback;
}

intptr_t MCTransferHTTP::Send(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    return m_owner ? m_owner->SendTransferMessage(message, wParam, lParam) : 0;
}
