// The teleport, position and bookmark commands of the slash-command table.
#include "devtools/DevCommandManager.h"

#include "EntityManager/EntityScriptManager.h"
#include "EntityManager/EntityScripts.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/UIMgr.h"
#include "Interface3/Chat/ChatWindows.h"
#include "Interface3/MainInterface/MersTrialMgr.h"
#include "Interface3/MainInterface/UIBookMark.h"
#include "Interface3/PetParty/UIPositionList.h"
#include "EngineLib/Src/render/Nuvor3D.h"
#include "PathFind/PathFindProtocols.h"
#include "app/base/ConsoleVariables.h"
#include "rules/PortalRules.h"
#include "tables/PortalMgr.h"
#include "tables/TextMgr.h"

#include <cstdio>
#include <cstdlib>
#include <strings.h>

namespace {

constexpr int kLocalPortalHelpText = 110108;

bool IsLocalMode() { return GetCVarValue("LOCALMODE") != 0.0; }

// Warps the local player and reports where it landed (in a local client too).
bool WarpAndReport(Vector3 point) {
    // The jump request goes out only after WarpTo has succeeded, so a refused warp sends nothing.
    if (!g_pPlayerEntity || !g_pPlayerEntity->WarpTo(point)) return false;
    RequestPositionJump(point, 100.0f);
    return true;
}

void SayPortalNames() {
    CPortalMgr* portals = CPortalMgr::GetInstance();
    if (!portals) return;
    for (const std::string& name : portals->FixedPortalNames()) CDevCommandManager::Say(name);
    for (const std::string& name : portals->RandomGroupNames()) CDevCommandManager::Say(name);
}

// The stored spelling of a portal name given in any letter case; empty when none.
std::string FindPortalName(const std::string& word) {
    CPortalMgr* portals = CPortalMgr::GetInstance();
    if (!portals) return {};
    // Fixed portals are searched before random groups, so a fixed name wins when both lists hold
    // the word. The name is returned by value because the braced list ends with the loop.
    for (const auto& names : {portals->FixedPortalNames(), portals->RandomGroupNames()})
        for (const std::string& name : names)
            if (strcasecmp(name.c_str(), word.c_str()) == 0) return name;
    return {};
}

// The format must take exactly one double. The largest float printed with "%f" needs 47 characters
// with its sign, so coordinates fit into the buffer; longer output would be cut.
std::string Formatted(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

}  // namespace

CDevCommandManager::MapCell CDevCommandManager::CellOf(float x, float z) {
    // For the trial place, 1113436 / 262144 is about 4.25 and 285842 / 262144 about 1.09, which
    // gives cell 4-1. An x of -100000 gives 0, so cell 0 reaches to both sides of the origin.
    return {int32_t(x / kCellSize), int32_t(z / kCellSize)};
}

bool CDevCommandManager::RunPlaceCommand(int id, CommandArguments& args, bool& handled) {
    handled = true;
    std::string a, b, c;
    switch (id) {
    case 20:
        if (!args.Word(a) || !args.Word(b) || !args.Word(c)) return false;
        // atof reads a word that is no number as 0. The command returns true even when the warp is
        // refused.
        WarpAndReport(Vector3(float(std::atof(a.c_str())), float(std::atof(b.c_str())), float(std::atof(c.c_str()))));
        return true;
    case 21: {
        if (!args.Word(a) || !args.Word(b)) return false;
        // Half a cell is added to land in the middle: "4 1" becomes x = 4 * 262144 + 131072 =
        // 1179648 and z = 393216, with the height given as 0.
        const float half = kCellSize / 2;
        WarpAndReport(Vector3(float(std::atof(a.c_str())) * kCellSize + half, 0.0f,
                              float(std::atof(b.c_str())) * kCellSize + half));
        return true;
    }
    case 24:
        WarpAndReport(Vector3(kTrialX, kTrialY, kTrialZ));
        // The quest ids are read whether or not the warp worked, but only when the renderer
        // exists, because it supplies the root path.
        if (g_pNuvor3D) CMersTrialMgr::GetInstance().ReadQuestIds(std::string(g_pNuvor3D->GetRootPath()) + "\\data\\merstrial.txt");
        return true;
    case 129:
        if (!args.Word(a)) return false;
        if (a == "/?") SayPortalNames();
        else TeleportToPortalByName(a);
        return false;
    case 136:
        if (!IsLocalMode()) {
            Say("Not LocalMode!!");
            return false;
        }
        // Word comes first in the test, so a line without an argument shows the help as well.
        if (!args.Word(a) || strcasecmp(a.c_str(), "/?") == 0) {
            Say("/localteleportal [value]");
            Say(GameText(kLocalPortalHelpText));
        } else if (strcasecmp(a.c_str(), "/list") == 0) {
            // A name found in neither list ends the command without a message.
            SayPortalNames();
        } else if (const std::string name = FindPortalName(a); !name.empty()) {
            TeleportToPortalByName(name);
        }
        return false;
    case 79: {
        EntityScriptManager* scripts = EntityScriptManager::GetInstance();
        const CEntityScript* npc = scripts ? scripts->FindScript(kTeleportNpcType) : nullptr;
        // Runs the teleport as if it had been typed, so the nested call looks up the word and
        // checks the authority again. Its result is ignored, and true is returned even when there
        // is no script.
        if (npc) Execute(("telenpc " + npc->Name).c_str(), nullptr);
        return true;
    }
    case 56:
    case 57:
    case 58: {
        if (!g_pPlayerEntity) return true;
        const Vector3& at = g_pPlayerEntity->position;
        const MapCell cell = CellOf(at.x, at.z);
        if (id == 56)
            Say("X: " + Formatted("%f", at.x) + " Y: " + Formatted("%f", at.y) + " Z: " + Formatted("%f", at.z));
        else if (id == 57)
            Say("Region : " + std::to_string(cell.x) + "-" + std::to_string(cell.z));
        else
            Say("X: " + Formatted("%f", at.x - float(uint32_t(cell.x) * uint32_t(kCellSize))) +
                " Z: " + Formatted("%f", at.z - float(uint32_t(cell.z) * uint32_t(kCellSize))));
        return true;
    }
    case 65:
        // The name ends at the first space. Without a name nothing happens, and the result is
        // false in both cases, as for the next two ids.
        if (args.Word(a)) KavelUIHelper::BookMarkAddHere(a);
        return false;
    case 66:
        if (args.Word(a)) KavelUIHelper::BookMarkRemove(a);
        return false;
    case 67:
        if (args.Word(a)) KavelUIHelper::BookMarkGoTo(a);
        return false;
    case 68:
        KavelUIHelper::BookMarkOpenWindow();
        return false;
    case 85: {
        if (!m_manager) return false;
        // The window table holds no row for the list: it is made the first time it is asked for,
        // when the character (whose file it reads) is known.
        auto* list = dynamic_cast<CUIPositionList*>(m_manager->FindWindowById(CUIPositionList::kWindowId));
        // The assignment inside the call lets the next line add a position to a list that was only
        // just created.
        if (!list && g_pPlayerEntity) m_manager->AddWindow(list = new CUIPositionList(m_manager));
        if (args.Word(a) && list) list->AddCurrentPosition(a);
        m_manager->OpenWindow(CUIPositionList::kWindowId, 0);
        return false;
    }
    default:
        // This is the only place that clears the flag, and clearing it is what lets Execute try
        // the toggle commands next.
        handled = false;
        return false;
    }
}
