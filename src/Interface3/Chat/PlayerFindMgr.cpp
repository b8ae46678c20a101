#include "Interface3/Chat/PlayerFindMgr.h"

#include "Interface3/Chat/ChatWindows.h"

namespace {

// The login block list: u8 result, u8 count, then 66-byte entries starting with the character id.
constexpr size_t kBlockHead = 2, kBlockEntry = 66, kBlockEntries = 50;

}  // namespace

void CPlayerFindMgr::SetBlockList(const uint8_t* body, size_t size) {
    blockList.assign(body, body + size);
    if (size < kBlockHead) return;
    size_t count = body[1];
    if (count > kBlockEntries) count = kBlockEntries;
    for (size_t i = 0; i < count && kBlockHead + (i + 1) * kBlockEntry <= size; ++i) {
        const uint8_t* entry = body + kBlockHead + i * kBlockEntry;
        Block(int32_t(uint32_t(entry[0]) | uint32_t(entry[1]) << 8 | uint32_t(entry[2]) << 16 |
                      uint32_t(entry[3]) << 24));
    }
}

void CPlayerFindMgr::ShowError(int code) {
    lastError = code;
    if (CChatWindows* chat = CChatWindows::GetInstance()) chat->ShowErrorCode(code);
}
