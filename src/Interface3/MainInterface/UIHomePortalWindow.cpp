/*
 * Lists teleport destinations and carries the picked one to the world map window and the scroll
 * use. Activate fills the list from one of three sources: registered portals, developer animation
 * entries, or portals filtered by the player's race. For both portal lists, row n on screen has to
 * match destinations[n], because clicks are resolved by row index alone. Confirm stores the
 * destination first and then uses the scroll; closing by the button resets the world map's
 * destination to -1.
 */
#include "Interface3/MainInterface/UIHomePortalWindow.h"

#include "Actor/NuvorActor.h"
#include "EntityManager/EntityScriptManager.h"
#include "EntityManager/EntityScripts.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/UIControlListBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Interface3/MiniMap/WorldMapManager.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemSlotManager.h"
#include "tables/PortalMgr.h"

#include <cstdio>
#include <map>

CUIHomePortalWindow::CUIHomePortalWindow(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    LoadLayout("Portal.ui");
    if (!LaidOut()) SetOpenable(false);
}

// Any bit of a group selects the whole group: 0x0800 gives 0x8800 and 0x0200 gives 0x7700. The
// 0x8800 group is tested first, so it wins when bits of both are set.
int CUIHomePortalWindow::RaceMaskOf(uint32_t typeWord) {
    if (typeWord & 0x8800u) return 0x8800;
    if (typeWord & 0x7700u) return 0x7700;
    return 0;
}

void CUIHomePortalWindow::AddRow(const std::string& text) {
    if (auto* list = dynamic_cast<CUIControlListBox*>(GetControl(kList))) list->AddString(text.c_str(), 13, true);
}

void CUIHomePortalWindow::SetWorldMapDestination(int value) {
    CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance();
    if (auto* map = ui ? dynamic_cast<CWorldMapManager*>(ui->FindWindowById(kWorldMapWindow)) : nullptr)
        map->teleportDestination = value;
}

void CUIHomePortalWindow::Close() {
    if (CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance()) ui->CloseWindow(kWindowId);
}

void CUIHomePortalWindow::FillFromRegisteredList() {
    rowPicked = false;
    destinations.clear();
    CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance();
    auto* map = ui ? dynamic_cast<CWorldMapManager*>(ui->FindWindowById(kWorldMapWindow)) : nullptr;
    CPortalMgr* portals = CPortalMgr::HasInstance() ? CPortalMgr::GetInstance() : nullptr;
    if (!map || !portals) return;
    std::vector<int> ids;
    portals->GetRegisteredIds(ids);
    // Drops an earlier choice, so the world map holds no destination until a row is confirmed.
    map->teleportDestination = -1;
    EntityScriptManager* scripts = EntityScriptManager::HasInstance() ? EntityScriptManager::GetInstance() : nullptr;
    if (!scripts || !scripts->GetScriptsOfKind(uint16_t(CPortalMgr::kPortalKind))) return;
    // One row per text: a later id of the same text is dropped.
    std::map<std::string, std::pair<int, std::string>> rows;
    for (int id : ids) {
        // The script key has the kind in the upper 16 bits and the portal id in the lower ones.
        // Ids without a script all get the same blank text and so share one row.
        const CEntityScript* script = scripts->FindScript((CPortalMgr::kPortalKind << 16) | uint32_t(id));
        const std::string text = " " + (script ? script->Name : std::string());
        rows.emplace(text, std::make_pair(id, script ? script->KoreanName : std::string()));
    }
    // The map is walked in text order, and each pass adds to destinations and the list together,
    // which keeps their indexes equal.
    for (const auto& [text, entry] : rows) {
        destinations.emplace_back(entry.first, text);
        AddRow(text);
    }
}

void CUIHomePortalWindow::Activate() {
    CUIBase::Activate();
    auto* list = dynamic_cast<CUIControlListBox*>(GetControl(kList));
    if (!LaidOut() || !list) return;
    list->SetFont(3);
    list->ResetContent();
    list->SetRect(m_x + list->GetOffsetX(), m_y + list->GetOffsetY(), list->GetWidth(), list->GetHeight());
    // The registered list goes ahead of the developer list, and its flag is used up by this one
    // opening.
    if (fromRegisteredList) {
        FillFromRegisteredList();
        fromRegisteredList = false;
    } else if (developerList) {
        char row[512];
        for (const auto& [index, name] : developerEntries) {
            std::snprintf(row, sizeof row, "[%d] %s", index, name.c_str());
            AddRow(row);
        }
    } else {
        chosenPortal = 0;
        rowPicked = false;
        destinations.clear();
        const int mask = RaceMaskOf(g_pPlayerEntity ? g_pPlayerEntity->key.type : 0);
        CPortalMgr* portals = CPortalMgr::HasInstance() ? CPortalMgr::GetInstance() : nullptr;
        if (portals)
            for (const PortalRaceEntry& entry : portals->PortalRaces) {
                const int flags = portals->GetRaceMask(entry.id);
                // Portals with a negative mask or exactly 0xFF00 are left out; others need a bit
                // in common with the player. For mask 0x7700, flags 0x0100 pass and 0x0800 do not.
                // Exactly 0x1100 is let through for everyone, which matters for mask 0x8800 or 0,
                // where the common bits are zero.
                if (flags < 0 || flags == 0xFF00 || ((flags & mask) == 0 && flags != 0x1100)) continue;
                const std::string text = " " + entry.name;
                AddRow(text);
                destinations.emplace_back(entry.id, entry.name);
            }
    }
    list->SetScrollPos(0);
}

// Developer entries last for one opening. chosenPortal and scrollItem are kept, so AnswerModel can
// still report the choice after the window closes.
void CUIHomePortalWindow::Deactivate() {
    CUIBase::Deactivate();
    developerEntries.clear();
    developerList = false;
}

bool CUIHomePortalWindow::OnLButtonUp() {
    if (!LaidOut()) return false;
    auto* list = dynamic_cast<CUIControlListBox*>(GetControl(kList));
    for (size_t i = 0; i < m_controls.size(); ++i) {
        // The first control that takes the release decides what happens, and later ones are not
        // asked.
        if (!m_controls[i]->OnLButtonUp()) continue;
        const int index = int(i);
        const int picked = list ? list->GetCurSel() : -1;
        if (index == kList && list && list->GetCount() > 0) {
            if (developerList) {
                NuvorActorClass* actor = g_pPlayerEntity ? g_pPlayerEntity->GetActor() : nullptr;
                // The entry's animation played on the player's own actor.
                if (picked >= 0 && size_t(picked) < developerEntries.size() && actor)
                    actor->SetAnimation(developerEntries[size_t(picked)].first, true, 0);
            } else if (picked >= 0 && size_t(picked) < destinations.size()) {
                // A click on a row only remembers it; nothing reaches the world map before
                // confirm.
                rowPicked = true;
                chosenPortal = destinations[size_t(picked)].first;
            }
        } else if (index == kConfirm && !developerList) {
            hud::PlayUiSound("click.wav");
            // Needs both a click on a row since the list was filled and a selection still within
            // destinations; otherwise a chat line is printed and the window stays open.
            if (rowPicked && picked >= 0 && size_t(picked) < destinations.size()) {
                chosenPortal = destinations[size_t(picked)].first;
                SetWorldMapDestination(chosenPortal);
                NuvorItemSlotManager* slots = g_pPlayerEntity ? g_pPlayerEntity->GetItemSlotManager() : nullptr;
                // The scroll use reads the destination from this window and the world map.
                if (slots && scrollItem) slots->TryUseScroll(scrollItem);
                Close();
            } else {
                hud::ChatLine(hud::GameText(kNoRowText), 12);
            }
        } else if (index == kClose) {
            hud::PlayUiSound("click.wav");
            Close();
            // Closing without confirming also withdraws the destination from the world map.
            SetWorldMapDestination(-1);
            fromRegisteredList = false;
        }
        return true;
    }
    return false;
}
