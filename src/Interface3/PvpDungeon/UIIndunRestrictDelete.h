#pragma once
// Window 435, laid out by "edungeon_list.ui".
#include "Interface/UIBase.h"

#include <cstdint>
#include <vector>

class CUIMgr;

class CUIIndunRestrictDelete : public CUIBase {
public:
    static constexpr int kWindowId = 435;
    explicit CUIIndunRestrictDelete(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("edungeon_list.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }
    // The reset of the chosen room's entry restriction (0x2528, 15 bytes) with the item whose use
    // is pending: false when no room was chosen or no item waits.
    static constexpr uint32_t kDeleteOpcode = 0x2528;
    bool roomChosen = false;
    uint32_t chosenRoomId = 0;
    uint8_t chosenDungeonType = 0;
    void ChooseRoom(uint32_t roomId, uint8_t dungeonType) {
        roomChosen = true, chosenRoomId = roomId, chosenDungeonType = dungeonType;
    }
    bool SendDelete();
    // The rooms whose entry restriction the item may remove (the 0x252A list answer).
    struct Room {
        uint32_t roomId = 0;
        uint8_t dungeonType = 0;
    };
    std::vector<Room> rooms;

private:
    CUIMgr* m_manager;
};
