#pragma once
// The NPC ticket windows: a travel ticket (item kind 98) whose subtype equals the serving NPC's
// ticket value is dropped on the slot and handed to the NPC with 0x1414. Window 275
// ("NpcQuest_Ticket.ui") also names the ticket's destination and hands area occupation war
// destinations to window 219; window 366 ("08_FireTempleGarden.ui") is the plain form.
#include "Interface3/NpcService/NpcServiceWindow.h"
#include "Interface/UIBase.h"
#include "utility/ScreenIds.h"

#include <cstdint>
#include <string>

class CUIMgr;
class NuvorItem;

class CUITicketWindowBase : public CUIBase, public NpcServiceWindow {
public:
    static constexpr int kRequestSize = 18;
    static constexpr int kTicketKind = 98;

    CUITicketWindowBase(int windowId, CUIMgr* manager, const char* layout, size_t controls, int slotControl);
    CUIMgr* GetManager() const { return m_manager; }
    NuvorItem* GetTicket() const { return m_ticket; }

    // The NPC template's ticket value; -1 without a template.
    int NpcTicketValue() const;
    // A ticket the window takes: carried from a bag, kind 98, not in use, of the NPC's subtype.
    bool Fits(const NuvorItem& item) const;
    // The 18-byte request for the placed ticket; false without one or when the send failed.
    bool SendUse();
    // The number drawn in the slot's corner: the ticket's stack above 1, else nothing.
    std::string StackText() const;

    // Releases the ticket; the framework's deactivation is not called.
    void Deactivate() override;
    void Activate() override {}
    void Show() override;

protected:
    // The carried item onto the slot; true when the slot took it.
    bool TakeDrop();
    virtual void OnTicketPlaced() {}
    void CloseSelf();

    CUIMgr* m_manager;
    NuvorItem* m_ticket = nullptr;
    int m_slotControl;
};

class CUITicketWindow : public CUITicketWindowBase {
public:
    static constexpr int kWindowId = screens::kTicketWindow;
    static constexpr size_t kControlCount = 8;
    static constexpr int kUnknownDestinationText = 1901104;
    static constexpr int kWarRefusedText1 = 70390, kWarRefusedText2 = 70391;
    static constexpr int kWarEntranceWindow = 219;
    enum Control { kTitle = 0, kClose = 1, kDestination = 2, kUse = 5, kReleaseClose = 6, kSlot = 7 };

    explicit CUITicketWindow(CUIMgr* manager);

    // Use: 0x1414, or for an area occupation war destination the hand-over to window 219.
    void UseTicket();
    void Deactivate() override;
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;

    float destination[3] = {0.0f, 0.0f, 0.0f};
    uint8_t destinationIsWarArea = 0;

protected:
    void OnTicketPlaced() override;

private:
    int m_dragX = 0, m_dragY = 0;
};
