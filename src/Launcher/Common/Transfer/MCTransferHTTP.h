#pragma once
// The HTTP transfer agent: requests with a status check and the answer's content length.
#include "Launcher/Common/Transfer/MCTransfer.h"
#include "Launcher/Common/Transfer/MCTransferOwner.h"

class MCTransferHTTP : public MCTransfer {
public:
    MCTransferHTTP();
    ~MCTransferHTTP() override;

    // GET of object; the answer must have status 200. On failure no request stays open.
    bool Open(const char* object, uint32_t flags) override;
    // The answer's Content-Length; false when it has none or it exceeds 32 bits.
    bool GetSize(uint32_t& size) override;
    // GET with extra header lines ("Range:bytes=100-"); any status is accepted.
    virtual bool OpenWithHeader(const char* object, const char* headers, uint32_t flags);
    // Status code of the open request (0 when none).
    long GetStatus() const { return m_session.Status(); }
    // Who hears the agent's messages and progress (the launcher window).
    void SetOwner(MCTransferOwner* owner, MCTransferProgressCallback callback);

protected:
    // A message to the owner; 0 when there is none.
    intptr_t Send(uint32_t message, uintptr_t wParam, intptr_t lParam);
    MCTransferOwner* m_owner = nullptr;
    MCTransferProgressCallback m_progress = nullptr;
};
