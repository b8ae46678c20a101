// The use click of an item: one ordered list of rules. Each rule names the step it belongs to, when
// it applies and what it does; its action ends the call, lets the item through to the next rule, or
// sends it on to a later step (the kinds that open a window and then still reach the equipment
// toggle). The order is the behaviour: several kinds are looked at in more than one step.
#include "item/NuvorItemSlotManager.h"

#include "EngineLib/Src/render/NuvorSoundSystem.h"
#include "EntityObject/ItemPet.h"
#include "EntityObject/PlayerEntity.h"
#include "EntityObject/PvPBattlefieldState.h"
#include "EntityObject/MouseHandler.h"
#include "MiniGame/FishManager.h"
#include "Network/Disposer.h"
#include "Network/ItemMessages.h"
#include "app/state/ContentsManager.h"
#include "item/ItemAttributes.h"
#include "item/ItemRequestBlock.h"
#include "item/ItemScriptManager.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "tables/ItemFishingTable.h"
#include "tables/RegionMgr.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"

#include <string>

namespace {

// The size that step 5 takes as an unextended bank: slots above 54 count as growth already gained.
constexpr int kUseBankBaseSlots = 54;
constexpr int kUseOptionBinding = 76;  // bit 0 binds when used, bit 1 already bound
// Compared with the whole state value. Its upper half is 0x12, so it cannot match the
// dying-or-dead test of step 9, which looks for 8 there.
constexpr uint32_t kUseDisabledState = 0x120001;

// What a rule's action says about the rest of the call: end it, go on with the next rule, or go
// on at the first rule of a later step.
constexpr int kUseEnd = -1, kUseNext = 0;

// The data of one click, built by UseItem and passed to the rules by reference. The rules hold no
// state of their own, so whatever one rule must tell a later one travels in here or in the slot
// manager's request.
struct ItemUseCall {
    NuvorItemSlotManager& slots;
    // Not null: UseItem returns before building the call when it gets no item, so the rules use it
    // unchecked.
    NuvorItem* item;
    int kind;
    uint32_t category;
    // Null when the slot manager's owner is not a CPlayer, so a rule has to test it before use.
    CPlayer* player;
    // Becomes the return value of UseItem. It survives a move to a later rule, and that rule may
    // overwrite it: the script window of step 22 does, while step 34 can raise it but does not
    // lower it.
    bool wentAhead;
};

// Both members are plain function pointers, so a rule's lambdas cannot capture anything. Several
// rows may share a step, but step numbers must not fall from one row to the next, because the
// forward search in UseItem stops at the first row whose step is high enough.
struct ItemUseRule {
    int step;
    bool (*applies)(const ItemUseCall&);
    int (*act)(ItemUseCall&);
};

// Without a contents manager a switch reads as off. Where a rule negates the answer, as step 12
// does, that leaves the restriction in force.
bool UseContentOn(int content) {
    CContentsManager* contents = CContentsManager::GetInstance();
    return contents && contents->IsContentEnabled(content);
}
void UsePost(int text, short type) { NuvorItemManager::PostLine(NuvorItemManager::Text(text), type); }
bool UseWindowOpen(int id) { return screens::IsWindowOpen(id); }
// Asks whether the window exists, open or not. Rules that open a window themselves test this one,
// while UseWindowOpen serves those that depend on a window being on screen.
bool UseWindowStands(int id) { return screens::WindowExists(id); }
// Closed when open, then opened.
void UseReopen(int id) {
    if (screens::IsWindowOpen(id)) screens::CloseWindow(id);
    screens::OpenWindow(id);
}
bool UseKindIn(int kind, std::initializer_list<int> kinds) {
    for (int k : kinds)
        if (k == kind) return true;
    return false;
}
// A missing player or status record gives level 0, which fails any positive lower bound in step 10
// and passes any positive upper bound.
int UseLevel(const CPlayer* player) {
    const CharacterStatusRecord* status = player ? player->status.get() : nullptr;
    return status ? status->level : 0;
}
// A text-table box placed in the upper quarter of the screen about the item.
bool UseBox(int kind, const NuvorItem* item, const std::string& text) {
    screens::Box box;
    box.kind = kind;
    // The box names its item by the two parts of its id. The pointer is kept apart, in the slot
    // manager's request, by the rule that raised the box.
    box.owner1 = int(item->GetId().type);
    box.owner2 = int(item->GetId().id);
    box.text = text;
    box.cancel = true;
    box.place = screens::BoxPlace::UpperQuarter;
    // Callers store the item pointer and raise inUse after a true result, so a box that could not
    // be shown leaves no item waiting for an answer.
    return screens::ShowBox(box);
}
// The riding rule's kinds: weapons, armour and the other uses a rider cannot make.
bool UseBarredWhileRiding(int kind) {
    // The ranges include both ends. Kind 27 falls in 24 to 28, which is why step 12 has to exempt
    // it by name, and kind 45, the home portal scroll, falls in 43 to 45.
    return (kind >= 1 && kind <= 12) || (kind >= 18 && kind <= 21) || (kind >= 24 && kind <= 28) ||
           (kind >= 43 && kind <= 45) || (kind >= 54 && kind <= 65) || (kind >= 82 && kind <= 84) || kind == 95 ||
           kind == 105 || kind == 110 || kind == 221 || (kind >= 233 && kind <= 235);
}

// Step 11: the two uses that pass while the player is disabled.
bool UsePassesDisabled(const ItemUseCall& c) {
    // Both conditions count: kind 27 in another category does not pass here.
    if (c.category == 0x2B && c.kind == 27) return true;
    if (c.kind != 112 || !UseContentOn(109)) return false;
    // A kind-112 item passes with one of these four values in attribute 81, and with switch 109
    // on. Passing lifts step 11 alone; the later steps still judge the item.
    const int skill = c.item->GetAttribute(81);
    return skill == 40989 || skill == 40981 || skill == 41033 || skill == 41165;
}

// False when nothing is being ridden. Otherwise true for the ridden item itself and also for a
// different clicked item whose use state is not 0, so either one escapes the riding bar.
bool UseIsRidingItem(const ItemUseCall& c) {
    const NuvorItem* riding = c.slots.GetRidingItem();
    return riding && (riding == c.item || c.item->GetUseState() != 0);
}

// Exact matches, no rounding: 15 gives the second window, while 13 gives 0. Step 31 reads 0 as "no
// window" and ends the call.
int UseTicketWindow(int value) {
    switch (value) {
        case 12: return screens::kReinforceTicket12Window;
        case 15: return screens::kReinforceTicket15Window;
        case 18: return screens::kReinforceTicket18Window;
        case 21: return screens::kReinforceTicket21Window;
        case 24: return screens::kReinforceTicket24Window;
        default: return 0;
    }
}

// ---- the rules, in their order ----

const ItemUseRule kItemUseRules[] = {
    // 1. An attachment of the mail being written.
    {1,
     [](const ItemUseCall& c) {
         // Comes before the other tests so that an item the mail window holds cannot be used or
         // equipped while it is attached.
         return screens::WindowHoldsItem(screens::kSendMailWindow, c.item);
     },
     [](ItemUseCall&) { return UsePost(7000083, 12), kUseEnd; }},
    // 2. The player may not act.
    {2, [](const ItemUseCall& c) { return c.player && c.player->IsActionRestricted(); },
     [](ItemUseCall&) { return UsePost(70395, 12), kUseEnd; }},
    // 3. An item lock reason.
    {3, [](const ItemUseCall& c) { return c.slots.GetItemLockReason() != 0; },
     [](ItemUseCall& c) { return NuvorItemManager::ShowError(c.slots.GetItemLockReason()), kUseEnd; }},
    // 4. A box about an item waits for its answer.
    {4,
     [](const ItemUseCall&) {
         // Kinds 62 and 56 are raised by steps 15 and 16. Refusing clicks while such a box is up
         // keeps a second click from replacing the item that the request holds for the first.
         for (int kind : {61, 62, 56, 65})
             if (screens::HasBoxOfKind(kind)) return true;
         return false;
     },
     [](ItemUseCall&) { return UsePost(6549, 12), kUseEnd; }},
    // 5. The bank extension, only while the bank can still grow by it (no message otherwise).
    {5, [](const ItemUseCall& c) { return c.kind == 129; },
     [](ItemUseCall& c) {
         // Growth so far is measured against what the item offers. With an item worth 18 slots, a
         // bank of 54 gives 0, which is less than 18, so the request goes out; a bank of 72 gives
         // 18 and the call ends in silence.
         if (!UseWindowStands(screens::kBankManagerWindow) || c.slots.bankSlotCount - kUseBankBaseSlots >= c.item->GetAttribute(IAT_SLOT_NUM))
             return kUseEnd;
         ItemRequestBlock block;
         block.Ref(c.item);
         CDisposer* core = CDisposer::GetInstance();
         // A result of 0 counts as sent. Success here means that the request left; neither the
         // slot count nor the item is changed at this point.
         c.wentAhead = core && core->SendProtocol(RCM_ITEM_USE, block.Data(), NuvorID2()) == 0;
         return kUseEnd;
     }},
    // 6. The costume bank's extensions.
    {6, [](const ItemUseCall& c) { return c.kind == 226 || c.kind == 227; },
     [](ItemUseCall& c) {
         // One window serves both kinds, so the purpose passed along tells it which extension is
         // meant: 226 for more slots, 227 for the second page.
         const int purpose = c.kind == 226 ? screens::kCostumeBankSlotExpansion : screens::kCostumeBankSecondPage;
         if (UseWindowStands(screens::kCostumeBankerWindow))
             c.wentAhead = screens::HandItem(screens::kCostumeBankerWindow, c.item, purpose);
         return kUseEnd;
     }},
    // 7. A window that works on items is open.
    {7,
     [](const ItemUseCall&) {
         // The ticket windows and the accessory window are opened by steps 31 and 32. While one is
         // open, a further click ends here without a message, so those steps run again after the
         // window has been closed.
         for (int id : {screens::kReuseItemWindow, screens::kFantasyExchangeWindow, screens::kHonorMallWindow,
                        screens::kTrinityWeaponGrowthWindow, screens::kTrinityWeaponCopyWindow,
                        screens::kTrinityWeaponEvolutionWindow, screens::kReinforceTicket12Window,
                        screens::kReinforceTicket15Window, screens::kReinforceTicket18Window,
                        screens::kReinforceTicket21Window, screens::kReinforceTicket24Window,
                        screens::kChangeAccessoryWindow})
             if (UseWindowOpen(id)) return true;
         return false;
     },
     [](ItemUseCall&) { return kUseEnd; }},
    // 8. The player trade window.
    {8, [](const ItemUseCall&) { return NuvorItemSlotManager::IsTradeWindowOpen(); },
     [](ItemUseCall&) {
         if (NuvorItemManager* items = NuvorItemManager::GetInstance()) items->ShowBlockedText(20);
         return kUseEnd;
     }},
    // 9. Dying or dead.
    {9, [](const ItemUseCall& c) { return c.player && (c.player->GetState() >> 16) == 8; },
     [](ItemUseCall&) { return NuvorItemManager::ShowError(19), kUseEnd; }},
    // 10. The item's level window.
    {10,
     [](const ItemUseCall& c) {
         // A bound of 0 means no bound, and both bounds are inclusive. With 30 and 50, level 29 is
         // refused, 30 and 50 pass, and 51 is refused.
         const int level = UseLevel(c.player), low = c.item->GetAttribute(156), high = c.item->GetAttribute(157);
         return (low != 0 && level < low) || (high != 0 && level > high);
     },
     [](ItemUseCall&) { return UsePost(6704, 6), kUseEnd; }},
    // 11. Disabled: only the two uses pass.
    {11,
     [](const ItemUseCall& c) {
         return c.player && c.player->GetState() == kUseDisabledState && !UsePassesDisabled(c);
     },
     [](ItemUseCall&) { return NuvorItemManager::ShowError(51), kUseEnd; }},
    // 12. What a rider cannot use.
    // The kind-27 potion is drunk in the saddle (it is the one potion the kind list would bar).
    {12,
     [](const ItemUseCall& c) {
         // Switch 228 turns the whole riding bar off. With it off, the remaining conditions must
         // all hold before the item is refused, and an item that passes goes on to the ordinary
         // steps.
         return !UseContentOn(228) && !UseIsRidingItem(c) && !c.slots.IsNotRiding() && UseBarredWhileRiding(c.kind) &&
                !(c.category == 0x2B && c.kind == 27);
     },
     [](ItemUseCall&) { return UsePost(1400021, 12), kUseEnd; }},
    // 13. Potions.
    {13, [](const ItemUseCall& c) { return c.category == 0x2B; },
     [](ItemUseCall& c) { return c.wentAhead = c.slots.TryUsePotion(c.item), kUseEnd; }},
    // 14. Binds when used: the bind box asks first.
    {14,
     [](const ItemUseCall& c) {
         // Bit 0 must be set and bit 1 clear: a value of 1 asks, while 0, 2 and 3 go on to the
         // next rule. An item for which GetTradeRestriction reports something also goes on
         // unasked. Potions do not get this far, since step 13 ends their call.
         const int binding = c.item->GetOption(kUseOptionBinding);
         const NuvorItemManager* items = NuvorItemManager::GetInstance();
         return (binding & 1) != 0 && (binding & 2) == 0 && !(items && items->GetTradeRestriction(c.item));
     },
     [](ItemUseCall& c) {
         // The click merely asks the question. ConfirmBindAndEquip later takes request.useItem
         // back, lowers inUse and does the equipping. If the box cannot be shown the call still
         // ends, so the item does not reach the equipment toggle without the question.
         if (UseBox(screens::kBindBoxKind, c.item, NuvorItemManager::Text(6509))) {
             c.slots.request.useItem = c.item;
             c.item->inUse = true;
             c.wentAhead = true;
         }
         return kUseEnd;
     }},
    // 15. The recipe-use item: box 62; without the box the item goes on.
    {15, [](const ItemUseCall& c) { return c.kind == 162; },
     [](ItemUseCall& c) {
         // Without the box, kind 162 is tried against the remaining rules and may end at the
         // equipment toggle.
         if (!UseBox(62, c.item, NuvorItemManager::Text(124))) return kUseNext;
         c.slots.request.recipeItem = c.item;
         c.item->inUse = true;
         c.wentAhead = true;
         return kUseEnd;
     }},
    // 16. Recipes of the player's crafting kind and level: box 56.
    {16, [](const ItemUseCall& c) { return c.category == 0x4B; },
     [](ItemUseCall& c) {
         // Written before the checks below, so the id is replaced even when the recipe is then
         // refused.
         c.slots.request.itemId = c.item->GetId().id;
         const CPlayer* player = c.player;
         // The first craft type must equal the recipe's attribute 88. A missing player gets the
         // same message as a wrong craft, and this test also protects the level check below from a
         // null player.
         if (!player || player->craftType[0] != c.item->GetAttribute(88)) return UsePost(6476, 12), kUseEnd;
         // An equal level is enough: craft level 3 may use a recipe that asks for 3, but not one
         // that asks for 4.
         if (player->craftLevel < c.item->GetAttribute(79)) return UsePost(6475, 12), kUseEnd;
         const std::string text = std::string(c.item->GetName()) + NuvorItemManager::Text(6430);
         if (UseBox(56, c.item, text)) {
             c.slots.request.useItem = c.item;
             c.item->inUse = true;
             c.wentAhead = true;
         }
         return kUseEnd;
     }},
    // 17. Scrolls; the home portal scroll chooses its window.
    {17, [](const ItemUseCall& c) { return c.category == 0x2E; },
     [](ItemUseCall& c) {
         // Ends without a message or any effect. Step 21 repeats this for kind 98 in other
         // categories.
         if (c.kind == 98) return kUseEnd;
         const bool battlefield = PvPBattlefieldState::IsInBattlefield();
         if (c.kind == 45) {
             // This refusal needs a player, a region manager, the war area and phase 3 together.
             // If one of them is missing the scroll goes on to the battlefield test. Unlike that
             // test, it posts no text.
             CRegionMgr* regions = CRegionMgr::GetInstance();
             if (c.player && regions && regions->IsInOccupationWarArea(c.player->position) &&
                 c.player->occupationWarPhase == 3)
                 return kUseEnd;
             if (battlefield) return UsePost(1931042, 6), kUseEnd;
             // Checked before the scroll is handed over, so a second click cannot give another
             // scroll to a portal window that is already open.
             if (UseWindowOpen(screens::kHomePortalWindow)) return kUseEnd;
             // A nonzero group leads to the confirm window, which is opened without being given
             // the scroll. Elsewhere the portal window must accept the scroll first and is opened
             // after that.
             if (c.player && regions && regions->GetRoom191To194Group(c.player->position) != 0) {
                 screens::OpenWindow(screens::kTutorialConfirmWindow);
             } else if (screens::HandItem(screens::kHomePortalWindow, c.item, screens::kHomePortalScroll)) {
                 screens::OpenWindow(screens::kHomePortalWindow);
             }
             c.wentAhead = true;
             return kUseEnd;
         }
         // Kind 43 shares the battlefield ban with the home portal scroll; the other scroll kinds
         // are left to TryUseScroll.
         if (c.kind == 43 && battlefield) return UsePost(1931042, 6), kUseEnd;
         c.wentAhead = c.slots.TryUseScroll(c.item);
         return kUseEnd;
     }},
    // 18. Skill scroll items.
    {18, [](const ItemUseCall& c) { return c.category == 0x48 || c.category == 0x50; },
     [](ItemUseCall& c) {
         // With the switch off the call still ends, silently and with false. These categories are
         // not sent on to the equipment toggle.
         if (UseContentOn(109)) c.wentAhead = c.slots.TryUseBuffSkillItem(c.item);
         return kUseEnd;
     }},
    // 19. Fire crackers and fishing, each only with its switch (else on to step 22).
    {19, [](const ItemUseCall& c) { return c.kind == 86; },
     [](ItemUseCall& c) {
         // The 22 is a step number, not a row index. Going there skips steps 20 and 21, so the
         // content and gender check is not made for this item, while the script windows and the
         // equipment toggle can still take it.
         if (!UseContentOn(60)) return 22;
         return c.wentAhead = c.slots.TryUseFireCracker(c.item), kUseEnd;
     }},
    {19, [](const ItemUseCall& c) { return c.kind == 87; },
     [](ItemUseCall& c) {
         if (!UseContentOn(56)) return 22;
         return c.wentAhead = c.slots.TryUseFishingBait(c.item), kUseEnd;
     }},
    {19, [](const ItemUseCall& c) { return (c.kind >= 76 && c.kind <= 80) || c.kind == 132; },
     [](ItemUseCall& c) {
         if (!UseContentOn(56)) return 22;
         return c.wentAhead = c.slots.TryUseFishingItem(c.item), kUseEnd;
     }},
    // 20. The content switches and the gender rule (the check prints its own text).
    {20, [](const ItemUseCall& c) { return !c.slots.IsItemAllowedForPlayer(c.item); },
     [](ItemUseCall&) { return kUseEnd; }},
    // 21. By kind and category.
    {21, [](const ItemUseCall& c) { return c.kind == 81; },
     [](ItemUseCall& c) { return c.wentAhead = c.slots.TryUseAutoItem(c.item), kUseEnd; }},
    {21, [](const ItemUseCall& c) { return c.category == 0x37; },
     [](ItemUseCall& c) { return c.wentAhead = c.slots.TryUseCastleBinder(c.item), kUseEnd; }},
    {21, [](const ItemUseCall& c) { return c.kind == 54 || (c.kind >= 56 && c.kind <= 60); },
     [](ItemUseCall& c) { return c.wentAhead = c.slots.TryUseStatResetItem(c.item), kUseEnd; }},
    {21, [](const ItemUseCall& c) { return c.kind == 55 || (c.kind >= 61 && c.kind <= 65); },
     [](ItemUseCall& c) { return c.wentAhead = c.slots.TryUseSkillResetItem(c.item), kUseEnd; }},
    {21, [](const ItemUseCall& c) { return c.kind == 105; },
     [](ItemUseCall& c) { return c.wentAhead = c.slots.TryUseStatResetItem2(c.item), kUseEnd; }},
    {21, [](const ItemUseCall& c) { return c.category == 0x3D; },
     [](ItemUseCall& c) { return c.slots.TryRide(c.item), c.wentAhead = true, kUseEnd; }},
    {21, [](const ItemUseCall& c) { return IsPetItemKind(c.kind); },
     [](ItemUseCall& c) { return c.wentAhead = c.slots.TryUsePetItem(c.item), kUseEnd; }},
    {21, [](const ItemUseCall& c) { return UseKindIn(c.kind, {75, 104, 103, 106, 107, 114, 118, 215, 102, 214}); },
     [](ItemUseCall& c) {
         NuvorItemSlotManager& s = c.slots;
         NuvorItem* item = c.item;
         // The switch and the kind list of this rule must be changed together. Of the ten listed
         // kinds nine have a case, so the default stands for 214. A kind added to the list without
         // a case would open the speaker editor.
         switch (c.kind) {
             case 75: c.wentAhead = s.TryUseJobChangeItem(item); break;
             case 104: c.wentAhead = s.TryUsePkItem(item); break;
             case 103: c.wentAhead = s.TryUsePvPItem(item); break;
             case 106: c.wentAhead = s.TryOpenRecallRecharge(item); break;
             case 107: c.wentAhead = s.TryOpenPetRevival(item); break;
             case 114: c.wentAhead = s.TryUseGuildPointItem(item); break;
             case 118: c.wentAhead = s.TryOpenDownEnchant(item); break;
             case 215: c.wentAhead = s.TryUseMailItem(item); break;
             case 102: c.wentAhead = s.TryUsePartyScroll(item); break;
             default: c.wentAhead = s.OpenSpeakerEditor(item); break;
         }
         return kUseEnd;
     }},
    {21, [](const ItemUseCall& c) { return c.kind == 98; }, [](ItemUseCall&) { return kUseEnd; }},
    // The kind-130 box: useItem waits on it without its byte (its OK checks everything again).
    {21, [](const ItemUseCall& c) { return c.kind == 130; },
     [](ItemUseCall& c) {
         // Here the switch being off ends the call, unlike kinds 134, 184 and 200, which go on at
         // step 22 when theirs is off.
         if (!UseContentOn(152)) return kUseEnd;
         c.slots.request.itemId = c.item->GetId().id;
         if (UseBox(53, c.item, NuvorItemManager::Text(4321))) {
             c.slots.request.useItem = c.item;
             c.wentAhead = true;
         }
         return kUseEnd;
     }},
    {21, [](const ItemUseCall& c) { return c.kind == 134; },
     [](ItemUseCall& c) {
         if (!UseContentOn(163)) return 22;
         return c.wentAhead = c.slots.TryUsePingRecharge(c.item, false), kUseEnd;
     }},
    // The kinds that open their window and still go on.
    {21, [](const ItemUseCall& c) { return c.kind == 158; },
     [](ItemUseCall& c) { return c.slots.TryUseRemoteBankItem(c.item), c.wentAhead = true, 22; }},
    {21, [](const ItemUseCall& c) { return c.kind == 145; },
     [](ItemUseCall& c) { return c.wentAhead = c.slots.TryUseStyleShopItem(c.item), 22; }},
    {21, [](const ItemUseCall& c) { return c.kind == 146; },
     [](ItemUseCall& c) { return c.wentAhead = c.slots.TryUseStyleShopPetItem(c.item), 22; }},
    {21, [](const ItemUseCall& c) { return c.kind == 184; },
     [](ItemUseCall& c) {
         if (!UseContentOn(202)) return 22;
         return c.wentAhead = c.slots.TryUsePetRebirthItem(c.item), kUseEnd;
     }},
    {21, [](const ItemUseCall& c) { return c.kind == 200; },
     [](ItemUseCall& c) {
         if (!UseContentOn(213)) return 22;
         return c.wentAhead = c.slots.TryUsePetCombinationItem(c.item), kUseEnd;
     }},
    {21,
     [](const ItemUseCall& c) { return c.kind == 120 && c.item->GetAttribute(88) == 21 && UseContentOn(156); },
     [](ItemUseCall& c) { return c.wentAhead = c.slots.TryRegisterAutoBattleItem(c.item), kUseEnd; }},
    {21, [](const ItemUseCall& c) { return c.kind == 160; },
     [](ItemUseCall& c) { return c.wentAhead = c.slots.TryOpenEquipmentReinforce(c.item), kUseEnd; }},
    // 22. The items the item data hands to their window.
    {22,
     [](const ItemUseCall& c) {
         // Looks up the full item type, not the kind, so it can also catch items sent on from
         // steps 19 and 21. Such an item then ends here, with this rule's result in place of the
         // earlier one. A missing manager means that the rule does not apply.
         const NuvorItemManager* items = NuvorItemManager::GetInstance();
         const CItemScriptManager* scripts = items ? items->GetItemScriptManager() : nullptr;
         return scripts && scripts->HasItemType(int(c.item->GetId().type));
     },
     [](ItemUseCall& c) { return c.wentAhead = c.slots.TryOpenScriptItemWindow(c.item), kUseEnd; }},
    // 23. Experience items.
    {23, [](const ItemUseCall& c) { return c.kind == 262 || c.kind == 267; },
     [](ItemUseCall& c) { return c.wentAhead = c.slots.TryUseExpItem(c.item), kUseEnd; }},
    // 24. The fishing window takes a bait (or refuses everything while a cast runs).
    {24, [](const ItemUseCall&) { return UseWindowOpen(screens::kFishingWindow); },
     [](ItemUseCall& c) {
         CFishManager* fishing = c.player ? c.player->GetFishing() : nullptr;
         // Runs before the bait lookup, so while CanTakeBait is false any item that gets this far
         // is answered with result 11, bait or not.
         if (fishing && !fishing->CanTakeBait()) return ShowFishingResult(11), kUseEnd;
         const NuvorItemManager* items = NuvorItemManager::GetInstance();
         const CItemFishingTable* baits = items ? items->GetFishingTable() : nullptr;
         // An item that is not in the bait table goes on, so other items can still be used or
         // equipped with the fishing window open.
         if (!baits || !baits->GetBait(int(c.item->GetId().type))) return kUseNext;
         if (c.item->inUse || !fishing) return kUseEnd;
         // The rod is dealt with before the bait is handed to the fishing manager; keep this
         // order.
         c.slots.TakeFishingRod(*fishing);
         fishing->TakeBait(c.item);
         // inUse was false when checked above, so true here shows that it was raised during these
         // calls. That is how the rule learns whether the bait was taken.
         c.wentAhead = c.item->inUse;
         return kUseEnd;
     }},
    // 25. Item reinforcement stones.
    {25, [](const ItemUseCall& c) { return UseContentOn(223) && (c.kind == 204 || c.kind == 205); },
     [](ItemUseCall& c) {
         if (UseWindowStands(screens::kReinforceWindow)) {
             // Reopened first: closing lets go of a previous ticket.
             UseReopen(screens::kReinforceWindow);
             screens::HandItem(screens::kReinforceWindow, c.item);
             c.wentAhead = true;
         }
         return kUseEnd;
     }},
    // 26. Releasing a bound item.
    {26, [](const ItemUseCall& c) { return UseContentOn(225) && (c.kind == 206 || c.kind == 207); },
     [](ItemUseCall& c) {
         if (UseWindowStands(screens::kReleaseBelongWindow)) {
             // The item is handed over between closing and opening, so the window already has it
             // when it opens. Steps 25, 30 and 32 open first and hand over afterwards.
             if (UseWindowOpen(screens::kReleaseBelongWindow)) screens::CloseWindow(screens::kReleaseBelongWindow);
             screens::HandItem(screens::kReleaseBelongWindow, c.item);
             screens::OpenWindow(screens::kReleaseBelongWindow);
             c.wentAhead = true;
         }
         return kUseEnd;
     }},
    // 27. Counted items, dungeon tickets and the restriction item act, then go on.
    {27, [](const ItemUseCall& c) { return c.kind == EIHItemEtc::kCountdownKind; },
     [](ItemUseCall& c) {
         // The cast gives null when the helper is absent or of another class, and then nothing
         // starts. In either case the item goes on, so step 28 may still post its refusal and step
         // 34 may still toggle it.
         if (auto* counted = dynamic_cast<EIHItemEtc*>(c.item->GetHelper()); counted && counted->CanUse()) {
             counted->StartUse();
             c.wentAhead = true;
         }
         return kUseNext;
     }},
    {27, [](const ItemUseCall& c) { return c.kind == 216; },
     [](ItemUseCall& c) { return c.wentAhead = c.slots.TryUsePetFeed(c.item), kUseNext; }},
    {27, [](const ItemUseCall& c) { return c.kind == 217; },
     [](ItemUseCall& c) { return c.wentAhead = c.slots.TryUsePetFeedItem2(c.item), kUseNext; }},
    // 28. Items that are never used from the bags.
    {28, [](const ItemUseCall& c) { return c.item->GetAttribute(142) != 0; },
     [](ItemUseCall&) { return UsePost(5300, 12), kUseEnd; }},
    // 29. The costume slot booster.
    {29, [](const ItemUseCall& c) { return c.kind == 225; },
     [](ItemUseCall& c) {
         // The window must be open already. Unlike the neighbouring rules, this one does not open
         // it but posts a text instead.
         if (!UseWindowOpen(screens::kCostumeSlotBoosterWindow)) return UsePost(2006202, 12), kUseEnd;
         screens::HandItem(screens::kCostumeSlotBoosterWindow, c.item);
         c.wentAhead = true;
         return kUseEnd;
     }},
    // 30. The transcendence stone: its window, then the equipment toggle.
    {30, [](const ItemUseCall& c) { return c.kind == 243; },
     [](ItemUseCall& c) {
         if (UseWindowStands(screens::kTranscendenceStoneWindow)) {
             UseReopen(screens::kTranscendenceStoneWindow);
             screens::HandItem(screens::kTranscendenceStoneWindow, c.item);
             c.wentAhead = true;
         }
         // Reached with or without the window. Going straight to 34 passes over steps 31 to 33,
         // and a true result set above stays true there.
         return 34;
     }},
    // 31. Reinforce tickets by their level, or the safe reinforcement.
    {31, [](const ItemUseCall& c) { return c.kind == 244; },
     [](ItemUseCall& c) {
         // A positive value picks the window of that exact level: 12 opens the first ticket
         // window, while 13 has none and ends the call. A value of 0 or less means the safe
         // reinforcement below.
         const int value = c.item->GetAttribute(170);
         if (value > 0) {
             const int id = UseTicketWindow(value);
             if (!id || !UseWindowStands(id)) return kUseEnd;
             // No closing is needed first, because step 7 has already ended the call if one of the
             // ticket windows was open.
             screens::OpenWindow(id);
             screens::HandItem(id, c.item);
             c.wentAhead = true;
             return kUseEnd;
         }
         // Without the safe reinforcement window the item falls to the equipment toggle, whereas a
         // missing ticket window above ends the call.
         if (!UseWindowStands(screens::kSafeReinforceWindow)) return 34;
         UseReopen(screens::kSafeReinforceWindow);
         screens::HandItem(screens::kSafeReinforceWindow, c.item);
         c.wentAhead = true;
         return kUseEnd;
     }},
    // 32. The accessory exchange.
    {32, [](const ItemUseCall& c) { return c.kind == 251 || c.kind == 252 || c.kind == 256; },
     [](ItemUseCall& c) {
         // Going on leads to the equipment toggle, since the rule of step 33 takes a different
         // kind.
         if (!UseWindowStands(screens::kChangeAccessoryWindow)) return kUseNext;
         UseReopen(screens::kChangeAccessoryWindow);
         screens::HandItem(screens::kChangeAccessoryWindow, c.item);
         c.wentAhead = true;
         return kUseEnd;
     }},
    // 33. The fishing roulette item.
    {33, [](const ItemUseCall& c) { return c.kind == 263 && UseContentOn(56); },
     [](ItemUseCall& c) { return c.wentAhead = c.slots.TryUseFishingRouletteItem(c.item), kUseEnd; }},
    // 34. Everything else is put on, exchanged or taken off.
    {34, [](const ItemUseCall&) { return true; },
     [](ItemUseCall& c) {
         // A result of 0 or less leaves the flag as it was, so a kind that opened its window in
         // step 21 still reports success when nothing is equipped. This rule applies to every item
         // and has to stay last.
         if (c.slots.ToggleEquip(c.item) > 0) c.wentAhead = true;
         return kUseEnd;
     }},
};

constexpr int kItemUseRuleCount = int(sizeof kItemUseRules / sizeof kItemUseRules[0]);

}  // namespace

// Runs the click through the rule table and returns whether a step went ahead. True may mean a
// request sent, a box shown or a window opened, so callers cannot take it as proof that the item
// was consumed or equipped.
bool NuvorItemSlotManager::UseItem(NuvorItem* item) {
    if (!item) return false;
    // Kind and category are read once and stay fixed for the call. The category is the upper half
    // of the item type: 0x002B0001 gives 0x2B, the potions of step 13.
    ItemUseCall call{*this, item, item->GetAttribute(IAT_ITEM_TYPE), item->GetId().type >> 16,
                     dynamic_cast<CPlayer*>(m_owner), false};
    // The loop header does not advance the index; the branches below do it, by one row or by a
    // jump.
    for (int i = 0; i < kItemUseRuleCount;) {
        const ItemUseRule& rule = kItemUseRules[i];
        if (!rule.applies(call)) {
            ++i;
            continue;
        }
        // A result other than end or next is a step to go on at. Kind 86 with its switch off
        // returns 22 from step 19, and the search at the bottom passes the rows of steps 19 to 21.
        // It moves forward only, so an action must name a step later than its own, or the same
        // rule would run again without end.
        const int flow = rule.act(call);
        if (flow == kUseEnd) break;
        if (flow == kUseNext) {
            ++i;
            continue;
        }
        while (i < kItemUseRuleCount && kItemUseRules[i].step < flow) ++i;
    }
    return call.wentAhead;
}

// Completes what step 14 began, after the bind box is accepted. It calls ToggleEquip directly, so
// the rules of UseItem are not run a second time.
void NuvorItemSlotManager::ConfirmBindAndEquip() {
    NuvorItem* item = request.useItem;
    // The request is emptied and inUse lowered before any of the exits below, so no path leaves
    // the item marked as waiting.
    request.useItem = nullptr;
    // The item is written to before Locate looks for it, so request.useItem must be null or point
    // to a living item when this is called.
    if (item) item->inUse = false;
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    NuvorItem* picked = mouse ? mouse->GetPickedItem() : nullptr;
    // A different item on the cursor takes precedence: the character window is told to equip that
    // one, and the item asked about stays where it is.
    if (picked && picked != item) {
        screens::TellWindow(screens::kCharacterWindow, screens::kEquipDroppedItem);
        return;
    }
    // The item asked about, picked up meanwhile, goes on from the cursor.
    if (picked) mouse->Clear();
    // Locate confirms that the item is still in the inventories. If it has gone, or none was
    // waiting, nothing is equipped.
    int inven = -1, slot = -1;
    if (item && Locate(item, inven, slot)) ToggleEquip(item);
}

// Appends to the list without clearing it and returns the number added: a list of 3 that gains 2
// ends with 5 entries and the result is 2.
int NuvorItemSlotManager::CollectItemsOfKind(int kind, std::vector<NuvorItem*>& list) const {
    list.reserve(list.size() + 120);
    int count = 0;
    // Held for the whole scan so that the slot counts and the items belong to one state. It is
    // released on return, and the list keeps bare pointers, so the caller must use them while the
    // items still exist.
    std::lock_guard<std::recursive_mutex> hold(Lock());
    for (int inven = 0; inven < GetInventoryCount(); ++inven)
        for (int slot = 0; slot < GetSlotCount(inven); ++slot)
            if (NuvorItem* item = GetItem(inven, slot); item && item->GetAttribute(IAT_ITEM_TYPE) == kind) {
                list.push_back(item);
                ++count;
            }
    return count;
}

// Appends and counts like CollectItemsOfKind, with attribute 88 as a second condition; entries
// already in the list stay.
int NuvorItemSlotManager::CollectItemsOfKindAndSubtype(int kind, int subtype, std::vector<NuvorItem*>& list) const {
    int count = 0;
    std::lock_guard<std::recursive_mutex> hold(Lock());
    for (int inven = 0; inven < GetInventoryCount(); ++inven)
        for (int slot = 0; slot < GetSlotCount(inven); ++slot)
            if (NuvorItem* item = GetItem(inven, slot);
                item && item->GetAttribute(IAT_ITEM_TYPE) == kind && item->GetAttribute(88) == subtype) {
                list.push_back(item);
                ++count;
            }
    return count;
}

int NuvorItemSlotManager::CollectPetItems(std::vector<NuvorItem*>& list) const {
    // Unlike the two collectors above, this one starts from an empty list, so the size returned at
    // the end is exactly the number of pet items found.
    list.clear();
    std::lock_guard<std::recursive_mutex> hold(Lock());
    for (int inven = 0; inven < GetInventoryCount(); ++inven)
        for (int slot = 0; slot < GetSlotCount(inven); ++slot)
            if (NuvorItem* item = GetItem(inven, slot); item && IsPetItemKind(item->GetAttribute(IAT_ITEM_TYPE)))
                list.push_back(item);
    return int(list.size());
}
