#pragma once
// The HTTP transfer agent: requests with a status check and the answer's content length.
#include "Launcher/Common/Transfer/MCTransfer.h"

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
};
