#pragma once
// The local player's basic actions, named by number by the hot keys, the action icons and the
// game's own events: attack the selected target, sit or stand, pick up the nearest ground item,
// auto-run. The game frame makes the one instance and keeps it.
#include "EngineLib/Src/actor/NuvorBaseResource.h"
#include "app/base/Singleton.h"

#include <cstdint>

class CBasicAction : public Singleton<CBasicAction> {
public:
    enum Action : int {
        kAttack = 0, kSitOrStand = 1, kPickUp = 2, kAssist = 3, kTargetPlayer = 4, kTrade = 5, kShowPosition = 6,
        kNextNearby = 7, kNextPlayer = 8, kPersonalStore = 9, kAutoRun = 10, kMount = 11, kDismount = 12,
        kFirstEmote = 13, kJukeboxOrDance = 28, kTango = 29, kDance602 = 30, kEmote611 = 31,
        kEmote610 = 32, kEmote612 = 33, kWorldCup1 = 34, kWorldCup2 = 35, kActionCount = 36
    };
    static constexpr uint32_t kSocialActionBodySize = 12;

    static constexpr int kIconEntries = 100;
    static constexpr int kIconSwitch = 115;

    // Loads the action pictures of the UI image list.
    CBasicAction();
    virtual ~CBasicAction() = default;

    // The UI image id of an action's first (which 0) or second picture; 0 when it has none.
    static int ActionImageId(int action, int which, bool iconSwitch);
    // The first picture of the action: entry 2 x action, entry 0 past the table.
    ResHandle GetActionIcon(int action) const;
    ResHandle GetIconEntry(int entry) const { return entry >= 0 && entry < kIconEntries ? m_icons[entry] : ResHandle(); }

    // Runs an action 0-35; other numbers do nothing.
    void DoAction(int action);
    // The game text of an action's tooltip (0 for none), and the info box with it at the mouse.
    static int ActionTooltipText(int action);
    void ShowActionTooltip(int action);
    // The emote step: the player must accept the social animation; then 0x1A0E {target type word,
    // target id, n}. False when refused or not sent.
    bool Emote(int animation);
    // The attack step: the selected target becomes the attack target, unless the busy flag is set,
    // it already is the last attack target, or the last attack change is under 2 seconds old.
    void AttackSelectedTarget();
    // The hunting assistant's basic attack on the current target (the same step).
    void AttackCurrentTarget() { AttackSelectedTarget(); }
    // Walks to the nearest ground item and picks it up.
    void PickUpNearestItem() { PickUpTarget(); }

    bool IsBusy() const { return m_busy; }
    void SetBusy(bool on) { m_busy = on; }
    // 1 while the local player stands, 0 while seated (the sit and stand answers set it).
    bool IsStanding() const { return m_standing; }
    void SetStanding(bool on) { m_standing = on; }

private:
    // The common refusals of most actions; false stops the action. riddenText 0: riding allowed.
    bool PassesLock(bool allowLock120002) const;
    bool PassesRiding(int riddenText) const;
    bool PassesTransformed(int text) const;
    // Checks 1-4 in order; riddenText 0 allows riding.
    bool PassesCommon(int transformedText, int riddenText) const;
    void EventEmote(int animation, const char* track, bool stopOnly);
    void Trade();
    void PersonalStore();
    void Mount();
    void Dismount();
    void SitOrStand();
    void PickUpTarget();

    bool m_busy = false;
    ResHandle m_spareIcon;
    ResHandle m_icons[kIconEntries];
    bool m_standing = true;
};
