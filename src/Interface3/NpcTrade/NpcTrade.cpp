/*
 * Runs the shop window as a frame around a set of containers, of which at most one is active.
 * SetNpc or SetNpcEntity must name the NPC before Activate, which reads the NPC's script, turns
 * its shop kind into a container row and activates that container. From then on input, drawing and
 * updates go to m_active, while position changes go to every container so that they stay together.
 * Deactivate forgets the NPC and the trade mode, so both have to be set again for the next
 * opening.
 */
#include "Interface3/NpcTrade/NpcTrade.h"

#include "Actor/SceneGraph.h"
#include "EntityManager/EntityScriptManager.h"
#include "EntityManager/EntityScripts.h"
#include "EntityObject/Npc.h"
#include "EntityObject/MouseHandler.h"
#include "Interface/UIMgr.h"
#include "Interface3/MainInterface/InterfaceServices.h"
#include "Interface3/NpcTrade/NpcTradeBase.h"
#include "Interface3/NpcTrade/NpcTradeTables.h"
#include "Interface3/NpcTrade/NpcTrader.h"
#include "app/state/ContentsManager.h"
#include "app/state/DeveloperTrace.h"
#include "item/NuvorItemManager.h"

#include <cstdio>

CNpcTrade::CNpcTrade(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    const auto& rows = npctrade::Containers();
    for (size_t i = 0; i < rows.size(); ++i) {
        // The index is the row number that ContainerOfShopKind later returns, so a switched-off
        // row keeps its place as a null entry.
        if (!SwitchOn(rows[i].contentSwitch)) continue;
        if (int(i) == npctrade::kCommonShopContainer)
            m_containers[i] = std::make_unique<CUICommonNpcTrade>(this);
        else
            m_containers[i] = std::make_unique<CNpcTrader>(this, int(i));
    }
    CopyLayout(m_containers[0].get());
    LoadLayout("NpcTrade_Mgr.ui");
    UpdateChildPositions();
    // The common shop's layout decides for the whole frame.
    if (CUIBase* common = m_containers[size_t(npctrade::kCommonShopContainer)].get(); common && !common->IsOpenable())
        SetOpenable(false);
    for (auto& container : m_containers)
        if (container) container->SetPosition(container->GetX(), container->GetY());
    // A page whose layout did not hold its control count stays empty; say how many did.
    int pages = 0, laidOut = 0;
    for (auto& container : m_containers)
        if (auto* trader = dynamic_cast<CNpcTrader*>(container.get()))
            for (int i = 0; i < trader->GetPageCount(); ++i, ++pages)
                if (trader->GetPage(i)->IsLaidOutAsExpected()) ++laidOut;
    char line[128];
    std::snprintf(line, sizeof line, "npc shop: %d goods pages, %d laid out; common shop %s", pages, laidOut,
                  IsOpenable() ? "laid out" : "not laid out: no shop opens");
    DeveloperTrace(line);
}

CNpcTrade::~CNpcTrade() = default;

// Rows without a switch were handled at construction, so only empty rows whose switch has come on
// are built. A new container has missed every earlier move and is put at the frame's position.
void CNpcTrade::MakeSwitchedContainers() {
    const auto& rows = npctrade::Containers();
    for (size_t i = 0; i < rows.size(); ++i) {
        if (m_containers[i] || rows[i].contentSwitch == 0 || !SwitchOn(rows[i].contentSwitch)) continue;
        m_containers[i] = std::make_unique<CNpcTrader>(this, int(i));
        m_containers[i]->SetPosition(m_x, m_y);
    }
}

// Switch 0 means unconditional; without a contents manager every other switch reads as off.
bool CNpcTrade::SwitchOn(int contentSwitch) {
    if (contentSwitch == 0) return true;
    CContentsManager* contents = CContentsManager::GetInstance();
    return contents && contents->IsContentEnabled(contentSwitch);
}

// The NPC is looked up by key on each call and no pointer is kept, so one that has left the scene
// gives null.
CNpc* CNpcTrade::FindNpc() const {
    if (npcKey.Kind() != kNpcKind || !g_pSceneGraph) return nullptr;
    return dynamic_cast<CNpc*>(g_pSceneGraph->FindEntity(npcKey));
}

void CNpcTrade::SetNpc(const EntityKey& key) {
    if (key.Kind() != kNpcKind || !g_pSceneGraph) return;
    if (auto* npc = dynamic_cast<CNpc*>(g_pSceneGraph->FindEntity(key))) SetNpcEntity(npc);
}

// The goods are built here because the pages only read them through the NPC and show nothing while
// there are none.
void CNpcTrade::SetNpcEntity(CNpc* npc) {
    if (!npc) return;
    npcKey = npc->key;
    npc->EnsureShopGoods();
}

void CNpcTrade::BuySelected() {
    if (auto* common = dynamic_cast<CUICommonNpcTrade*>(m_active)) return common->StartBuy();
    auto* container = dynamic_cast<CNpcTrader*>(m_active);
    if (CNpcTradeBase* page = container ? container->GetCurrentPage() : nullptr) page->StartBuy();
}

bool CNpcTrade::DropOnActiveContainer() { return m_active && m_active->OnLButtonUp(); }

bool CNpcTrade::IsUnderCursor() const { return m_manager && m_manager->GetWindowUnderCursor() == this; }

void CNpcTrade::MoveTo(int x, int y) {
    // Snapping comes first so that the frame and its containers get the same corrected position.
    SnapToScreenEdges(x, y, m_width, m_height);
    m_x = x;
    m_y = y;
    SetPosition(x, y);
}

bool CNpcTrade::OnLButtonDown() { return m_active && m_active->OnLButtonDown(); }
bool CNpcTrade::OnLButtonUp() { return m_active && m_active->OnLButtonUp(); }
bool CNpcTrade::OnLButtonDblClk() { return m_active && m_active->OnLButtonDblClk(); }
bool CNpcTrade::OnMouseWheel(int delta) { return m_active && m_active->OnMouseWheel(delta); }
bool CNpcTrade::HitTest() { return m_active && m_active->HitTest(); }

// The result tells whether the cursor is over the active container, not whether the container used
// the move.
bool CNpcTrade::OnMouseMove() {
    if (m_active) m_active->OnMouseMove();
    return HitTest();
}

void CNpcTrade::Update(float) {
    if (m_active) m_active->Update(0.0f);
}

void CNpcTrade::Show() {
    if (m_active) m_active->Show();
}

void CNpcTrade::Activate() {
    CUIBase::Activate();
    if (m_active) m_active->Deactivate();
    m_active = nullptr;
    CNpc* npc = FindNpc();
    EntityScriptManager* scripts = EntityScriptManager::GetInstance();
    const auto* script = npc && scripts ? dynamic_cast<const CNpcScript*>(scripts->FindScript(npc->key.type)) : nullptr;
    if (!script) {
        // Closing is put off because the window is still in the middle of opening here.
        if (m_manager) m_manager->CloseWindowLater(kWindowId);
        return;
    }
    const int shopKind = script->Job;
    // A kind without bit 0x100 is no shop. 264 is 256 + 8, so it passes this test and stops at the
    // missing container below.
    if (!(shopKind & kShopBit)) return;
    // Has to come before GetContainer, or a container whose switch came on since construction
    // would still be null.
    MakeSwitchedContainers();
    const int row = npctrade::ContainerOfShopKind(shopKind);
    CUIBase* container = GetContainer(row);
    if (!container) return;  // kind 264, unknown kinds and switched-off containers show nothing
    m_active = container;
    m_active->Activate();
}

void CNpcTrade::Deactivate() {
    CUIBase::Deactivate();
    tradeMode = 0;
    if (m_active) m_active->Deactivate();
    m_active = nullptr;
    npcKey = EntityKey{};
    if (NuvorItemManager* items = NuvorItemManager::GetInstance()) items->SetShopPageFlag(0);
    // Shop goods on the mouse belong to the closed shop.
    if (CMouseHandler* mouse = CMouseHandler::GetInstance())
        if (mouse->IsKind(CMouseHandler::kShopItem)) mouse->Clear();
}

void CNpcTrade::PlaceContainers(int x, int y) {
    for (auto& container : m_containers)
        if (container) container->SetPosition(x, y);
}

void CNpcTrade::SetPosition(int x, int y) {
    m_x = x;
    m_y = y;
    PlaceContainers(x, y);
}

void CNpcTrade::SetRect(int x, int y, int width, int height) {
    m_x = x;
    m_y = y;
    (void)width;
    (void)height;
    PlaceContainers(x, y);
    // The guild-war container is placed once more.
    if (CUIBase* guildWar = GetContainer(10)) guildWar->SetPosition(x, y);
}

void CNpcTrade::OnResolutionChanged() {
    // This works on the frame; SetPosition then passes the new place on to the containers.
    RescaleAndMove();
    SetPosition(m_x, m_y);
}

void CNpcTrade::ResetPosition() {
    ResetToLayout();
    SetPosition(m_x, m_y);
}
