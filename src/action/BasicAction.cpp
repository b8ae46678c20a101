/*
 * Carries out the basic actions a player can choose, such as attacking, sitting, trading, emotes
 * and mounting, and supplies their icons and tooltips. DoAction is the entry point: it turns away
 * actions while there is no player, while fishing or while a busy window is open, then picks the
 * case. The Passes checks refuse an action according to the player's state, and some of them post
 * a text saying why. The helpers behind DoAction use the global player without testing it, so they
 * rely on that first check. Results go out as target selections, window calls or messages to the
 * server.
 */
#include "action/BasicAction.h"

#include "Actor/SceneGraph.h"
#include "EntityObject/PlayerEntity.h"
#include "EntityObject/TargetSelect.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"
#include "Network/Disposer.h"
#include "Network/PvPActionMessages.h"
#include "utility/ImageRegistry.h"
#include "tables/RegionMgr.h"
#include "app/state/ContentsManager.h"
#include "app/state/NuvorSystem.h"
#include "item/NuvorItemSlotManager.h"
#include "tables/TextMgr.h"

#include "EngineLib/Src/render/NuvorSoundSystem.h"
#include "EntityObject/EntityKinds.h"
#include "EntityObject/PvPBattlefieldState.h"
#include "EntityObject/MsgRoute.h"
#include "MiniGame/FishManager.h"
#include "effectengine/BgmMgr.h"
#include "item/ItemScript.h"
#include "item/NuvorItem.h"

#include <cstdio>
#include <iterator>
#include <utility>

namespace {

constexpr int kSystemMessage = 12, kRefusalMessage = 9;
constexpr int kTargetWindow = screens::kTargetWindow, kMyStoreWindow = screens::kMyStallWindow;
// The production gauge, processing information, equipment extraction and reinforcement windows
// hold the player's hands: no basic action runs while one is open.
constexpr int kBusyWindows[] = {346, 359, 350, 349};
// Measured from the target selection's click block time in AttackSelectedTarget.
constexpr float kAttackRepeatSeconds = 2.0f;

// Without a text manager the line is silently left out; the callers refuse the action all the
// same.
void PrintText(int textId, int type) {
    if (CTextMgr* texts = CTextMgr::GetInstance()) screens::PostLine(texts->GetText(textId), type);
}

bool WindowOpen(int id) { return screens::IsWindowOpen(id); }

// The clock the target selection stamps its attack changes with.
float EngineSeconds() { return float(FrameClockNow()); }

// Null without a player, so each caller tests the result.
TargetSelectClass* Targets() { return g_pPlayerEntity ? g_pPlayerEntity->GetTargetSelect() : nullptr; }

// A key of type 0 is not looked up and gives null, as does a missing scene graph or an entity that
// is not in the scene.
EntityObjectClass* Find(const EntityKey& key) {
    return g_pSceneGraph && key.type != 0 ? g_pSceneGraph->FindEntity(key) : nullptr;
}

// First picture of actions 0-28; the second is always the next id except for action 11.
constexpr int kFirstImage[] = {62211, 62219, 62215, 62209, 62213, 62217, 62237, 62235, 62233, 62245,
                               62249, 62253, 62251, 62723, 62731, 62721, 62725, 62727, 62729, 62733,
                               62735, 62737, 62739, 62741, 62743, 62745, 62747, 62749, 62751};
// Action 11 starts at 62253, but its second picture is this one and not 62254.
constexpr int kAction11Second = 62243;
// Actions 29-35, with the icon switch on and off (0: no picture).
constexpr int kLateFirstOn[] = {62757, 20, 22, 18, 24, 62753, 62755};
// With the switch off, only actions 29 to 31 have pictures, and they use other ids than with the
// switch on.
constexpr int kLateFirstOff[] = {62753, 62755, 62757, 0, 0, 0, 0};
constexpr int kSpareImage = 62212;

}  // namespace

CBasicAction::CBasicAction() {
    CUITextureMgr* images = CUITextureMgr::GetInstance();
    if (!images) return;
    CContentsManager* contents = CContentsManager::GetInstance();
    // The switch is read once here, so the icons keep the set chosen at construction.
    const bool iconSwitch = contents && contents->IsContentEnabled(kIconSwitch);
    m_spareIcon = images->GetImageRef(kSpareImage);
    // Each action owns two neighbouring entries, 2 * action and the one after it; the bound makes
    // sure both fit. Actions without a picture leave their entries as they were.
    for (int action = 0; action * 2 + 1 < kIconEntries; ++action)
        for (int which = 0; which < 2; ++which)
            if (const int id = ActionImageId(action, which, iconSwitch)) m_icons[action * 2 + which] = images->GetImageRef(id);
}

// Gives 0 when there is no picture. Action 3 has 62209 and 62210. Action 30 is the second late one
// (30 - 29 = 1), so its second picture is 21 with the switch on and 62756 with it off.
int CBasicAction::ActionImageId(int action, int which, bool iconSwitch) {
    if (action < 0 || which < 0 || which > 1) return 0;
    constexpr int kEarly = int(std::size(kFirstImage));
    if (action < kEarly) {
        if (which == 1 && action == 11) return kAction11Second;
        return kFirstImage[action] + which;
    }
    const int late = action - kEarly;
    if (late >= int(std::size(kLateFirstOn))) return 0;
    const int first = iconSwitch ? kLateFirstOn[late] : kLateFirstOff[late];
    // The zero is tested before which is added, or the second picture of an action without one
    // would become id 1.
    return first ? first + which : 0;
}

// Returns the first of the action's two pictures. Action 49 reads entry 98; a negative action or
// one from 50 up gets the picture of action 0.
ResHandle CBasicAction::GetActionIcon(int action) const {
    const int entry = 2 * action;
    return entry >= 0 && entry < 99 ? m_icons[entry] : m_icons[0];
}

// Refuses without a message. Only the attack passes true, which lets it through the lock in state
// 0x120002; a cast in progress still stops it.
bool CBasicAction::PassesLock(bool allowLock120002) const {
    const uint32_t state = g_pPlayerEntity->GetState();
    if (g_pPlayerEntity->IsActionLockState() && !(allowLock120002 && state == 0x120002)) return false;
    // A skill being cast holds every action.
    return g_pPlayerEntity->GetSkillSlots().lastCastKind == 0;
}

bool CBasicAction::PassesRiding(int riddenText) const {
    NuvorItemSlotManager* slots = g_pPlayerEntity->GetItemSlotManager();
    // Without a slot manager the player counts as not riding.
    if (!slots || slots->IsNotRiding()) return true;
    PrintText(riddenText, kSystemMessage);
    return false;
}

bool CBasicAction::PassesTransformed(int text) const {
    if (!g_pPlayerEntity->GetSkillSlots().IsAffectedBy16406Or16425()) return true;
    PrintText(text, kSystemMessage);
    return false;
}

// The checks stop at the first failure, so at most one message appears, and the transformed text
// goes before the riding one. A riddenText of 0 skips the riding check.
bool CBasicAction::PassesCommon(int transformedText, int riddenText) const {
    return PassesLock(false) && PassesTransformed(transformedText) && (riddenText == 0 || PassesRiding(riddenText));
}

namespace {

bool BasicContentOn(int number) {
    CContentsManager* contents = CContentsManager::GetInstance();
    return contents && contents->IsContentEnabled(number);
}

// The usage type (1-4) of the costume in equipment slot 14; 0 without one.
int Slot14UsageType() {
    NuvorItem* item = g_pPlayerEntity ? g_pPlayerEntity->GetEquippedItem(14) : nullptr;
    // An item whose script is not a costume ends up as 0, the same as an empty slot.
    const auto* costume = item ? dynamic_cast<const CCostumeScript*>(item->GetScript(__LINE__, __FILE__)) : nullptr;
    return costume ? costume->danceType : 0;
}

// The callers pass 4 as the second type, so a costume of type 4 allows each of these actions; type
// 0 matches none of them.
bool Slot14Allows(int first, int second) {
    const int type = Slot14UsageType();
    return type == first || type == second;
}

// The emotes of actions 13 to 27.
constexpr int kEmotes[] = {500, 505, 501, 502, 503, 504, 506, 520, 521, 522, 523, 524, 525, 526, 527};

CPlayer* SelectedPlayer() {
    TargetSelectClass* targets = Targets();
    EntityObjectClass* selected = targets ? Find(targets->GetTargetId()) : nullptr;
    // Null for anything but a player, so the callers need no check of their own on the kind.
    return selected && selected->key.Kind() == 3 ? dynamic_cast<CPlayer*>(selected) : nullptr;
}

// With no entity the present selection and the target window stay as they are.
void SelectAndShowTarget(EntityObjectClass* entity) {
    TargetSelectClass* targets = Targets();
    if (!entity || !targets) return;
    targets->SelectTarget(entity);
    screens::OpenWindow(kTargetWindow);
}

}  // namespace

void CBasicAction::DoAction(int action) {
    if (!g_pPlayerEntity) return;
    // These two checks stand before the switch, so they hold for each action, including those
    // without a Passes check of their own.
    if (CFishManager* fishing = g_pPlayerEntity->GetFishing(); fishing && fishing->IsActive()) return;
    for (int id : kBusyWindows)
        if (WindowOpen(id)) return;
    switch (action) {
        case kAttack:
            // The only action that passes true to PassesLock.
            if (!PassesLock(true) || !PassesRiding(1400006)) break;
            // A target beyond reach under keyboard movement is not walked to: the player is told.
            if (screens::KeyboardWalking())
                if (TargetSelectClass* targets = Targets())
                    if (EntityObjectClass* selected = Find(targets->GetTargetId());
                        selected && !g_pPlayerEntity->IsWithinReach(selected, 0.0f))
                        PrintText(1400, kSystemMessage);
            // Still called after the message above; the message does not end the case.
            AttackSelectedTarget();
            break;
        case kSitOrStand:
            SitOrStand();
            break;
        case kPickUp:
            if (PassesLock(false) && PassesRiding(1400008)) PickUpTarget();
            break;
        case kAssist:
            if (!PassesLock(false) || !PassesRiding(1400004)) break;
            // Selects what the chosen player has selected. If that target is not in the scene,
            // Find gives null and the own selection stays.
            if (CPlayer* player = SelectedPlayer())
                if (TargetSelectClass* theirs = player->GetTargetSelect()) SelectAndShowTarget(Find(theirs->GetTargetId()));
            break;
        case kTargetPlayer:
            if (!PassesLock(false) || !PassesRiding(1400004)) break;
            // Here the chosen player becomes the attack target, not that player's target as in the
            // case above.
            if (CPlayer* player = SelectedPlayer())
                if (TargetSelectClass* targets = Targets()) targets->SetAttackTarget(player);
            break;
        case kTrade:
            Trade();
            break;
        case kShowPosition:
            if (!BasicContentOn(79)) break;
            for (auto [format, value] : {std::pair{"X : %f", g_pPlayerEntity->position.x},
                                         std::pair{"Y : %f", g_pPlayerEntity->position.y},
                                         std::pair{"Z : %f", g_pPlayerEntity->position.z}}) {
                // Large enough for any finite float: 4 characters of label, a sign, 39 digits, the
                // point and 6 decimals make 51, plus the closing zero.
                char line[64];
                std::snprintf(line, sizeof line, format, double(value));
                screens::PostLine(line, 6);
            }
            break;
        case kNextNearby:
            if (BasicContentOn(78) && PassesLock(false) && PassesRiding(1400004) && g_pSceneGraph)
                SelectAndShowTarget(g_pSceneGraph->NextMonsterRoundRobin());
            break;
        case kNextPlayer:
            if (PassesLock(false) && PassesRiding(1400004) && g_pSceneGraph)
                SelectAndShowTarget(g_pSceneGraph->NextPlayerForCycling());
            break;
        case kPersonalStore:
            PersonalStore();
            break;
        case kAutoRun:
            // Riding and transformation do not matter here, only the lock.
            if (PassesLock(false)) screens::ToggleAutoRun();
            break;
        case kMount:
            if (BasicContentOn(83)) Mount();
            break;
        case kDismount:
            if (BasicContentOn(83)) Dismount();
            break;
        case kJukeboxOrDance:
            // With content 27 on, the action only toggles the jukebox window, without the lock,
            // transformation or riding checks. If that window does not exist nothing happens; the
            // dance is not used instead.
            if (BasicContentOn(27)) {
                if (screens::WindowExists(screens::kJukeBoxWindow)) screens::ToggleWindow(screens::kJukeBoxWindow);
            } else if (PassesCommon(3601, 1400005)) {
                Emote(528);
            }
            break;
        case kTango:
            if (!BasicContentOn(83) || !PassesCommon(3601, 1400005)) break;
            // Both refusals are silent: the wrong costume, and a condition word with any of the
            // bits 4 to 7 set.
            if (!Slot14Allows(2, 4) || (g_pPlayerEntity->conditionWord & 0xF0) != 0) break;
            EventEmote(601, "tango.mp3", false);
            break;
        case kDance602:
            if (BasicContentOn(120) && PassesCommon(3601, 1400005) && Slot14Allows(1, 4)) Emote(602);
            break;
        case kEmote611:
        case kEmote612: {
            if (!PassesCommon(3601, 1400005)) break;
            NuvorItemSlotManager* slots = g_pPlayerEntity->GetItemSlotManager();
            // Emote 611 needs an item of kind 124 with subtype 1, emote 612 one with subtype 2.
            if (!slots || !slots->HasItemOfKindWithSubtype(124, action == kEmote611 ? 1 : 2)) {
                PrintText(1660, kSystemMessage);
                break;
            }
            Emote(action == kEmote611 ? 611 : 612);
            break;
        }
        case kEmote610:
            if (PassesCommon(3601, 1400005)) Emote(610);
            break;
        case kWorldCup1:
        case kWorldCup2:
            if (!BasicContentOn(58) || !PassesCommon(3601, 1400005)) break;
            if (!Slot14Allows(3, 4)) {
                PrintText(1900104, kSystemMessage);
                break;
            }
            // The first emote replaces the current music with its own track; the second only stops
            // the music.
            if (action == kWorldCup1)
                EventEmote(530, "EventMusic\\worldcupevent1.mp3", false);
            else
                EventEmote(531, nullptr, true);
            break;
        default:
            // The offset from kFirstEmote picks the emote: offset 1 gives 505, and offset 15 is
            // past the table, so such an action does nothing.
            if (action >= kFirstEmote && action < kFirstEmote + int(std::size(kEmotes)) && PassesCommon(3601, 1400005))
                Emote(kEmotes[action - kFirstEmote]);
            break;
    }
}

// False when the animation is refused or the message cannot be sent. In the second case the
// animation request and the state change have already been made and are not taken back.
bool CBasicAction::Emote(int animation) {
    TargetSelectClass* targets = Targets();
    const EntityKey target = targets ? targets->GetTargetId() : EntityKey();
    if (!g_pPlayerEntity->RequestSocialAni(animation)) return false;
    if (MsgRoute* router = MsgRoute::GetInstance())
        router->SendMsgNow(kMsgChangeState, g_pPlayerEntity->key, g_pPlayerEntity->key, StateId(0x70001));
    uint8_t body[kSocialActionBodySize];
    // Twelve bytes are written: target type, target id and animation, each lowest byte first.
    // Animation 528 (0x210) goes out as 10 02 00 00. Without a target selection a default key is
    // sent.
    const uint32_t words[3] = {target.type, target.id, uint32_t(animation)};
    for (int w = 0; w < 3; ++w)
        for (int b = 0; b < 4; ++b) body[4 * w + b] = uint8_t(words[w] >> (8 * b));
    CDisposer* core = CDisposer::GetInstance();
    return core && core->SendProtocol(kSocialActionOpcode, body, NuvorID2()) >= 0;
}

void CBasicAction::EventEmote(int animation, const char* track, bool stopOnly) {
    // Only a successful Emote touches the music, so a refused one leaves the current track
    // playing.
    if (!Emote(animation)) return;
    NuvorSoundSystem* sound = NuvorSoundSystem::GetInstance();
    std::string current = CurrentBgmName;
    if (sound && !current.empty() && sound->IsStreamPlaying(current)) sound->StopStream(current, 0.0f);
    // With stopOnly set or no track given, the music stays off after the stop above.
    if (!stopOnly && track) PlayBgm(track, 0);
}

void CBasicAction::Trade() {
    CRegionMgr* regions = CRegionMgr::GetInstance();
    // Tested before the lock and riding checks, so in this room the player gets the room's message
    // whatever else would refuse the trade.
    if (regions && regions->IsInRoom124(g_pPlayerEntity->position)) {
        PrintText(1900094, kSystemMessage);
        return;
    }
    if (!PassesLock(false) || !PassesTransformed(3600)) return;
    // With content 228 on, a riding player may trade too.
    if (!BasicContentOn(228) && !PassesRiding(1400020)) return;
    if (g_pPlayerEntity->IsAssassinMode()) {
        PrintText(995, kSystemMessage);
        return;
    }
    TargetSelectClass* targets = Targets();
    if (!targets) return;
    // A selected player in the scene in assassin mode is refused; any other selection is asked.
    if (CPlayer* other = SelectedPlayer(); other && other->IsAssassinMode()) {
        PrintText(996, kSystemMessage);
        return;
    }
    screens::RequestTrade(targets->GetTargetId());
}

void CBasicAction::PersonalStore() {
    // Applies only with content 193 on: level 14 is refused and level 15 passes. The same 15 is
    // put into the message.
    if (BasicContentOn(193) && g_pPlayerEntity->GetLevel() < 15) {
        if (CTextMgr* texts = CTextMgr::GetInstance()) {
            char line[512];
            std::snprintf(line, sizeof line, texts->GetText(1500300), 15);
            screens::PostLine(line, kSystemMessage);
        }
        return;
    }
    CRegionMgr* regions = CRegionMgr::GetInstance();
    if (regions && regions->IsInRoom124(g_pPlayerEntity->position)) {
        PrintText(1900095, kSystemMessage);
        return;
    }
    if (!PassesCommon(3600, 1400004)) return;
    NuvorItemSlotManager* slots = g_pPlayerEntity->GetItemSlotManager();
    // A pending item request refuses silently, unlike the other checks in this method.
    if (slots && slots->IsRequestPending()) return;
    if (PvPBattlefieldState::IsInBattlefield()) {
        PrintText(1931054, kSystemMessage);
        return;
    }
    screens::OpenWindow(kMyStoreWindow);
}

void CBasicAction::Mount() {
    if (!Slot14Allows(2, 4)) {
        PrintText(1901111, kSystemMessage);
        return;
    }
    // Being mounted already is no error: the call ends without a message. It comes after the
    // costume check, which does post one.
    if (g_pPlayerEntity->mountedFlag) return;
    if (!PassesCommon(3601, 1400005)) return;
    CSkillSlotManager& skills = g_pPlayerEntity->GetSkillSlots();
    // Affects 1032 and 516 share one refusal text, and 576 has its own. Both tests come before the
    // flag is set, so a refusal changes nothing.
    if (skills.HasAffect(1032) || skills.HasAffect(516)) {
        PrintText(1901112, kSystemMessage);
        return;
    }
    if (skills.HasAffect(576)) {
        PrintText(1901113, kSystemMessage);
        return;
    }
    g_pPlayerEntity->mountedFlag = 1;
    // Only a player in state 0x60001 is moved to 0x60007; in other states just the flag changes.
    // Dismount makes the reverse change.
    if (g_pPlayerEntity->GetState() == 0x60001) g_pPlayerEntity->SetNextState(0x60007);
}

void CBasicAction::Dismount() {
    // The costume is not checked here, so a player who has taken it off can still dismount.
    if (!g_pPlayerEntity->mountedFlag || !PassesLock(false)) return;
    g_pPlayerEntity->mountedFlag = 0;
    if (g_pPlayerEntity->GetState() == 0x60007) g_pPlayerEntity->SetNextState(0x60001);
}

namespace {
// The tooltip text of actions 0 to 29; the later actions have none.
constexpr int kTooltipText[] = {800, 801, 802, 803, 804, 805, 806, 807, 808, 809, 810, 827, 828, 811, 812,
                                813, 814, 815, 816, 817, 818, 819, 820, 821, 822, 823, 824, 825, 826, 829};
}  // namespace

// Gives 0 outside the table, which ShowActionTooltip takes as no tooltip. The texts do not simply
// follow the action number: action 11 has 827 and action 13 has 811.
int CBasicAction::ActionTooltipText(int action) {
    return action >= 0 && action < int(std::size(kTooltipText)) ? kTooltipText[action] : 0;
}

void CBasicAction::ShowActionTooltip(int action) {
    const int text = ActionTooltipText(action);
    CTextMgr* texts = CTextMgr::GetInstance();
    if (!text || !screens::WindowsStand() || !texts) return;
    screens::InfoText tooltip;
    tooltip.place = screens::InfoText::Place::Mouse;
    tooltip.lines.push_back({texts->GetText(text), 13, true});
    screens::ShowInfoText(tooltip);
}

void CBasicAction::AttackSelectedTarget() {
    TargetSelectClass* targets = Targets();
    if (m_busy || !targets) return;
    EntityObjectClass* selected = Find(targets->GetTargetId());
    EntityObjectClass* last = Find(targets->GetAttackTargetId());
    // Nothing to do when the selection is already the attack target. Two nulls are equal as well,
    // so having neither ends here too.
    if (selected == last) return;
    // With a stamp of 100.0, a call at 101.5 is refused with a message and one at 102.0 goes
    // through.
    if (EngineSeconds() - targets->GetClickBlockTime() < kAttackRepeatSeconds) {
        PrintText(1303, kRefusalMessage);
        return;
    }
    // The old attack stops first. If the new selection is empty or dead, none follows, so the call
    // then only ends the attack.
    targets->StopAttack();
    if (selected && !selected->IsDeadState()) targets->AttackTarget(selected);
}

void CBasicAction::SitOrStand() {
    if (!PassesCommon(3600, 1400004)) return;
    const uint32_t state = g_pPlayerEntity->GetState();
    // In these states, or with the player's own store open, the request is dropped without a
    // message and the attack goes on.
    if (state == 0xD0001 || state == 0xD0003 || state == 0xD0005 || state == 0xD0006 || WindowOpen(kMyStoreWindow))
        return;
    if (TargetSelectClass* targets = Targets()) targets->StopAttack();
    // The flag changes when the server answers, not here.
    if (CDisposer* core = CDisposer::GetInstance())
        core->SendProtocol(m_standing ? kSitOpcode : kStandOpcode, nullptr, NuvorID2());
}

void CBasicAction::PickUpTarget() {
    // Takes the nearest item on the ground, whatever the player has selected; without one the
    // selection stays.
    EntityObjectClass* item = g_pSceneGraph ? g_pSceneGraph->FindNearestGroundItem() : nullptr;
    TargetSelectClass* targets = Targets();
    if (!item || !targets) return;
    targets->SelectTarget(item);
    screens::OpenWindow(kTargetWindow);
    // The item replaces both the selection and the attack target, so an earlier attack target is
    // given up.
    targets->SetAttackTarget(item);
}
