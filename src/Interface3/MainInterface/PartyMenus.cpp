#include "Actor/SceneGraph.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/TargetSelect.h"
#include "Interface/UIControlBase.h"
#include "Interface/UIMgr.h"
#include "Interface3/MainInterface/PartyChiefMenu.h"
#include "Interface3/MainInterface/PartyMenu.h"
#include "Skill/PartyMgr.h"

namespace {

void OpenMemberMenu(CUIMgr* manager, CUIBase& menu, const NuvorID2& member) {
    CPlayer* self = g_pPlayerEntity;
    EntityObjectClass* entity = g_pSceneGraph ? g_pSceneGraph->FindEntity(member) : nullptr;
    if (entity && self)
        if (TargetSelectClass* targets = self->GetTargetSelect()) {
            targets->SelectTarget(entity);
            if (manager) manager->OpenWindow(20, 0);
        }
    int x = 0, y = 0;
    CUIControlBase::CursorPos(x, y);
    menu.SetPosition(x, y);
    menu.UpdateChildPositions();
    if (manager) manager->OpenWindow(menu.GetId(), 0);
}

}  // namespace

void CPartyMenu::OpenFor(const NuvorID2& key, const std::string& name) {
    (void)name;
    member = key;
    OpenMemberMenu(m_manager, *this, key);
}

void CPartyChiefMenu::OpenFor(const NuvorID2& key) {
    member = key;
    OpenMemberMenu(m_manager, *this, key);
}

void CPartyMenu::ShowError(int code) { CPartyMgr::ShowPartyResult(code); }
