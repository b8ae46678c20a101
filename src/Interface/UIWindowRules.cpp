#include "Interface/UIWindowRules.h"

#include "Interface/UIBase.h"
#include "Interface/UIMgr.h"
#include "Interface/UIStandardWindowBase.h"
#include "Interface/UIWindowStates.h"
#include "Interface3/Composition/CompositionWindowMgr.h"
#include "Interface3/Inventory/DownEnchantMgr.h"
#include "Interface3/Inventory/UIDownEnchant.h"
#include "Interface3/Inventory/UIPointResetMgr.h"
#include "Interface3/Inventory/UISkillStatInitMgr.h"
#include "Interface3/MainInterface/UIFantasyItemExchange.h"
#include "Interface3/MiniGame/UICardGame.h"
#include "Interface3/NpcService/UIReuseItemSystem.h"
#include "Interface3/Quest/UINpcQuest.h"
#include "app/state/ContentsManager.h"

#include <algorithm>
#include <iterator>

namespace UIWindowRules {

namespace {

// Window 139, the quest conversation, answers the key itself (RuleOf).
constexpr int kNeverClosedIds[] = {0,   2,   8,   11,  12,  21,  24,  25,  26,  35,  50,  81,  83,  85,  86,
                                   218, 223, 250, 251, 256, 257, 279, 299, 308, 346, 373, 375, 382, 405, 418, 420,
                                   424, 427, 428, 481, 482, 483, 484, 486, 487, 488, 502, 526, 530, 531, 534, 587};
constexpr int kOptionsWindow = 16;
constexpr int kCardGameWindow = 331;
constexpr int kCardGameContent = 153;

bool Waiting(CUIBase& window) {
    auto* state = dynamic_cast<UIRequestState*>(&window);
    return state && state->IsRequestPending();
}

bool Applying(CUIBase& window) {
    auto* standard = dynamic_cast<CUIStandardWindowBase*>(&window);
    return standard && standard->GetApplyState() != 0;
}

}  // namespace

CloseRule RuleOf(CUIBase& window) {
    const int id = window.GetId();
    if (std::find(std::begin(kNeverClosedIds), std::end(kNeverClosedIds), id) != std::end(kNeverClosedIds))
        return kNeverClosed;
    bool busy = false;
    switch (id) {
        case kOptionsWindow: return kCloseNow;
        case CUINpcQuest::kWindowId: {
            const auto* conversation = dynamic_cast<CUINpcQuest*>(&window);
            return conversation && conversation->HasCloseAnswer() ? kAnswerClose : kNeverClosed;
        }
        case 246: case 247: return kClosePair;
        case 38: {
            auto* composition = dynamic_cast<CCompositionWindowMgr*>(&window);
            busy = composition && composition->HasWorkInProgress();
            break;
        }
        // The lowering windows stay while their gauge runs.
        case 39: {
            auto* lowering = dynamic_cast<CUIDownEnchant*>(&window);
            busy = lowering && lowering->HasGauge();
            break;
        }
        case 40: {
            auto* lowering = dynamic_cast<CDownEnchantMgr*>(&window);
            busy = lowering && lowering->HasGauge();
            break;
        }
        case 231: {
            auto* composition = dynamic_cast<CUIPointResetMgr*>(&window);
            busy = composition ? !composition->CanClose() : Waiting(window);
            break;
        }
        case 234: {
            auto* reset = dynamic_cast<CUISkillStatInitMgr*>(&window);
            busy = reset ? !reset->CanClose() : Waiting(window);
            break;
        }
        case 349: case 350: case 359: case 362: busy = Waiting(window); break;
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
        case 550: case 551: case 552: case 578: case 579: case 580: case 581: case 586: case 589:
            busy = Applying(window);
            break;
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
