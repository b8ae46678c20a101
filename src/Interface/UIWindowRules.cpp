#include "Interface/UIWindowRules.h"

#include "Interface/UIBase.h"
#include "Interface/UIMgr.h"
#include "Interface3/Composition/CompositionWindowMgr.h"
#include "Interface3/Composition/UIEquipMentReinforce.h"
#include "Interface3/Composition/UIEquipmentExtraction.h"
#include "Interface3/Composition/UIProcessingInfo.h"
#include "Interface3/Composition/UISlotBooster.h"
#include "Interface3/Inventory/DownEnchantMgr.h"
#include "Interface3/Inventory/UIDownEnchant.h"
#include "Interface3/Inventory/UIPointResetMgr.h"
#include "Interface3/Inventory/UISkillStatInitMgr.h"
#include "Interface3/MainInterface/UIChangeAccessory.h"
#include "Interface3/MainInterface/UIFantasyItemExchange.h"
#include "Interface3/MainInterface/UISpecialReinforce12Ticket.h"
#include "Interface3/MainInterface/UISpecialReinforce15Ticket.h"
#include "Interface3/MainInterface/UISpecialReinforce18Ticket.h"
#include "Interface3/MainInterface/UISpecialReinforce21Ticket.h"
#include "Interface3/MainInterface/UISpecialReinforce24Ticket.h"
#include "Interface3/MainInterface/UITrinityWeaponCopy.h"
#include "Interface3/MainInterface/UITrinityWeaponEvolution.h"
#include "Interface3/MainInterface/UITrinityWeaponGrowth.h"
#include "Interface3/MiniGame/UICardGame.h"
#include "Interface3/NpcService/UIReuseItemSystem.h"
#include "app/ContentsManager.h"

#include <algorithm>
#include <iterator>

namespace UIWindowRules {

namespace {

constexpr int kNeverClosedIds[] = {0,   2,   8,   11,  12,  21,  24,  25,  26,  35,  50,  81,  83,  85,  86,  139,
                                   218, 223, 250, 251, 256, 257, 279, 299, 308, 346, 373, 375, 382, 405, 418, 420,
                                   424, 427, 428, 481, 482, 483, 484, 486, 487, 488, 502, 526, 530, 531, 534, 587};
constexpr int kOptionsWindow = 16;
constexpr int kCardGameWindow = 331;
constexpr int kCardGameContent = 153;

template <typename Window>
bool Holds(CUIBase& window) {
    auto* w = dynamic_cast<Window*>(&window);
    return w && w->GetItem();
}

template <typename Window>
bool Waiting(CUIBase& window) {
    auto* w = dynamic_cast<Window*>(&window);
    return w && w->IsRequestPending();
}

template <typename Window>
bool Applying(CUIBase& window) {
    auto* w = dynamic_cast<Window*>(&window);
    return w && w->GetApplyState() != 0;
}

}  // namespace

CloseRule RuleOf(CUIBase& window) {
    const int id = window.GetId();
    if (std::find(std::begin(kNeverClosedIds), std::end(kNeverClosedIds), id) != std::end(kNeverClosedIds))
        return kNeverClosed;
    bool busy = false;
    switch (id) {
        case kOptionsWindow: return kCloseNow;
        case 246: case 247: return kClosePair;
        case 38: {
            auto* composition = dynamic_cast<CCompositionWindowMgr*>(&window);
            busy = composition && composition->HasWorkInProgress();
            break;
        }
        case 39: busy = Holds<CUIDownEnchant>(window); break;
        case 40: busy = Holds<CDownEnchantMgr>(window); break;
        case 231: busy = Holds<CUIPointResetMgr>(window) || Waiting<CUIPointResetMgr>(window); break;
        case 234: busy = Holds<CUISkillStatInitMgr>(window) || Waiting<CUISkillStatInitMgr>(window); break;
        case 349: busy = Waiting<CUIEquipMentReinforce>(window); break;
        case 350: busy = Waiting<CUIEquipmentExtraction>(window); break;
        case 359: busy = Waiting<CUIProcessingInfo>(window); break;
        case 362: busy = Waiting<CUISlotBooster>(window); break;
        case 477: {
            auto* reuse = dynamic_cast<CUIReuseItemSystem*>(&window);
            busy = reuse && !reuse->IsIdle();
            break;
        }
        case 544: {
            auto* exchange = dynamic_cast<CUIFantasyItemExchange*>(&window);
            busy = exchange && exchange->IsExchangeRequested();
            break;
        }
        case 550: busy = Applying<CUITrinityWeaponGrowth>(window); break;
        case 551: busy = Applying<CUITrinityWeaponCopy>(window); break;
        case 552: busy = Applying<CUITrinityWeaponEvolution>(window); break;
        case 578: busy = Applying<CUISpecialReinforce12Ticket>(window); break;
        case 579: busy = Applying<CUISpecialReinforce15Ticket>(window); break;
        case 580: busy = Applying<CUISpecialReinforce18Ticket>(window); break;
        case 581: busy = Applying<CUISpecialReinforce21Ticket>(window); break;
        case 586: busy = Applying<CUISpecialReinforce24Ticket>(window); break;
        case 589: busy = Applying<CUIChangeAccessory>(window); break;
        default: break;
    }
    return busy ? kBusy : kClose;
}

CUIBase* CapturingCardGame() {
    const CContentsManager* contents = CContentsManager::GetInstance();
    CUIMgr* manager = CUIMgr::GetInstance();
    if (!contents || !manager || !contents->IsContentEnabled(kCardGameContent)) return nullptr;
    auto* cardGame = dynamic_cast<CUICardGame*>(manager->FindWindowById(kCardGameWindow));
    return cardGame && cardGame->IsInGame() ? cardGame : nullptr;
}

}  // namespace UIWindowRules
