// The memo requests of the world map and their answers.
#include "Interface3/MiniMap/WorldMapManager.h"

#include "Network/Disposer.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t kMemoAddOpcode = 0x1E01, kMemoDeleteOpcode = 0x1E02, kMemoChangeOpcode = 0x1E04;

void PutMemoU16(uint8_t* p, uint16_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}

void PutMemoU32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}

void SendMemoRequest(uint32_t opcode, const uint8_t* body) {
    if (CDisposer* core = CDisposer::GetInstance()) core->SendProtocol(opcode, body, g_NullNuvorID2);
}

}  // namespace

MapMemo MapMemo::FromBytes(const uint8_t* b) {
    MapMemo memo;
    memo.x = uint16_t(b[0] | b[1] << 8);
    memo.y = uint16_t(b[2] | b[3] << 8);
    memo.mapId = uint32_t(b[4]) | uint32_t(b[5]) << 8 | uint32_t(b[6]) << 16 | uint32_t(b[7]) << 24;
    const char* text = reinterpret_cast<const char*>(b + 8);
    memo.text.assign(text, strnlen(text, kTextSize - 1));
    return memo;
}

void MapMemo::ToBytes(uint8_t* out) const {
    std::memset(out, 0, kSize);
    PutMemoU16(out, x);
    PutMemoU16(out + 2, y);
    PutMemoU32(out + 4, mapId);
    std::memcpy(out + 8, text.data(), std::min(text.size(), size_t(kTextSize - 1)));
}

bool CWorldMapManager::IsMemoValid(const MapMemo& memo) {
    return memo.text.size() < size_t(MapMemo::kTextSize) && memo.x <= MapMemo::kMaxCoordinate &&
           memo.y <= MapMemo::kMaxCoordinate;
}

bool CWorldMapManager::MemoRequest(uint32_t opcode, const MapMemo& memo) {
    if (!IsMemoValid(memo)) return false;
    uint8_t body[MapMemo::kSize];
    memo.ToBytes(body);
    pendingMemo = memo;
    memoPending = true;
    SendMemoRequest(opcode, body);
    return true;
}

bool CWorldMapManager::RequestAddMemo(const MapMemo& memo) { return MemoRequest(kMemoAddOpcode, memo); }

bool CWorldMapManager::RequestChangeMemo(const MapMemo& memo) { return MemoRequest(kMemoChangeOpcode, memo); }

void CWorldMapManager::RequestDeleteMemo(uint16_t x, uint16_t y, uint32_t mapId) {
    uint8_t body[8];
    PutMemoU16(body, x);
    PutMemoU16(body + 2, y);
    PutMemoU32(body + 4, mapId);
    memoPending = true;
    SendMemoRequest(kMemoDeleteOpcode, body);
}

void CWorldMapManager::AddPendingMemo() {
    m_memos.push_back(pendingMemo);
    memoPending = false;
}

void CWorldMapManager::StorePendingChange() {
    for (MapMemo& memo : m_memos)
        if (memo.x == pendingMemo.x && memo.y == pendingMemo.y && memo.mapId == pendingMemo.mapId) memo = pendingMemo;
    memoPending = false;
}

void CWorldMapManager::RemoveMemo(uint16_t x, uint16_t y, uint32_t mapId) {
    m_memos.erase(std::remove_if(m_memos.begin(), m_memos.end(),
                                 [&](const MapMemo& m) { return m.x == x && m.y == y && m.mapId == mapId; }),
                  m_memos.end());
}
