#pragma once
// Window 278, laid out by "WorldMap_NPC_1.ui".
#include "EntityManager/NpcInfoManager.h"
#include "Interface/UIBase.h"

#include <string>

class CUIMgr;

namespace KavelUIHelper {

class CUIWorldMapNpcSearch : public CUIBase {
public:
    static constexpr int kWindowId = 278;
    CUIWorldMapNpcSearch() : CUIBase(kWindowId) { LoadLayout("WorldMap_NPC_1.ui"); }

    // Looks the character up in the world map's placement lists; the found one is kept for the
    // window to show. False, the last result kept, when the name is unknown.
    bool SearchNpc(const std::string& name) {
        const CNpcInfoManager* npcs = CNpcInfoManager::GetInstance();
        NpcInfo found;
        if (!npcs || !npcs->FindNpcByName(name, found)) return false;
        m_found = found;
        return true;
    }
    const NpcInfo& GetFoundNpc() const { return m_found; }

private:
    NpcInfo m_found;
};

}  // namespace KavelUIHelper
