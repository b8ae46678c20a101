#pragma once
// Window 13: the world map with the player's memos.
#include "Interface/UIBase.h"
#include "Interface3/MiniMap/MapMarkRecord.h"

#include <cstdint>
#include <string>
#include <vector>

class CUIMgr;

// One memo on the world map (39 bytes on the wire: u16 x, u16 y, u32 map id, char[31] text).
struct MapMemo {
    static constexpr int kSize = 39;
    static constexpr int kMaxCoordinate = 512;
    static constexpr int kTextSize = 31;
    uint16_t x = 0, y = 0;
    uint32_t mapId = 0;
    std::string text;

    static MapMemo FromBytes(const uint8_t* bytes);
    void ToBytes(uint8_t* out) const;
};

class CWorldMapManager : public CUIBase {
public:
    static constexpr int kWindowId = 13;
    CWorldMapManager(CUIMgr* manager, int x, int y, int width, int height)
        : CUIBase(kWindowId, x, y, width, height), m_manager(manager) {
        markRecord.Reset();
    }
    CUIMgr* GetManager() const { return m_manager; }
    MapMarkRecord markRecord;

    // The memo being added or changed, kept until the server's answer; false (nothing sent) for a
    // text too long or a position outside 0..512.
    bool RequestAddMemo(const MapMemo& memo);
    bool RequestChangeMemo(const MapMemo& memo);
    void RequestDeleteMemo(uint16_t x, uint16_t y, uint32_t mapId);

    // The answers.
    void AddPendingMemo();
    void StorePendingChange();
    void RemoveMemo(uint16_t x, uint16_t y, uint32_t mapId);
    void ReplaceMemos(const std::vector<MapMemo>& memos) { m_memos = memos; }

    const std::vector<MapMemo>& GetMemos() const { return m_memos; }
    bool memoPending = false;
    // The teleport page: busy while a teleport scroll waits for its choice, the chosen portal
    // (-1 none) and the mark of a scroll request on its way.
    bool teleportBusy = false;
    int chosenPortal = -1;
    bool teleportSending = false;
    MapMemo pendingMemo;

private:
    static bool IsValid(const MapMemo& memo);
    bool RequestMemo(uint32_t opcode, const MapMemo& memo);
    CUIMgr* m_manager;
    std::vector<MapMemo> m_memos;
};
