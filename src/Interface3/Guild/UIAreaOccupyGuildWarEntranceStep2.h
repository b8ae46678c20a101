#pragma once
// Window 219, laid out by "guildwar_entrance_Regen.ui". The ticket window hands it the area
// (1..3), the value 1 and the ticket before it opens it.
#include "Interface/UIBase.h"

class CUIMgr;
class NuvorItem;

class CUIAreaOccupyGuildWarEntranceStep2 : public CUIBase {
public:
    static constexpr int kWindowId = 219;
    explicit CUIAreaOccupyGuildWarEntranceStep2(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("guildwar_entrance_Regen.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }
    void SetTicketEntry(int area, int value, NuvorItem* item) {
        areaIndex = area;
        entryValue = value;
        ticket = item;
    }

    int areaIndex = 0;
    int entryValue = 0;
    NuvorItem* ticket = nullptr;

private:
    CUIMgr* m_manager;
};
