#pragma once
// Trigger entities (kind 30): portals, effect spots and siege castle gates placed in the world. Each frame every
// trigger tests whether the local player stands inside its volume (a sphere of the placement's
// x scale as diameter, or a box of its three scales turned by its angles, either optionally
// only while the player faces the trigger's way); on entry its action runs once. A portal does
// not move the player at once: it leaves a pending warp that the main loop carries out next frame.
class EntityObjectClass;
class CTriggerScript;

// The actions and shapes of the trigger table that have a touch rule.
enum TriggerAction { kTriggerPortal = 1, kTriggerEffect = 2, kTriggerCastleOut = 36, kTriggerCastleIn = 37 };
enum TriggerShape { kTriggerSphere = 1, kTriggerBox = 2, kTriggerSphereFacing = 3, kTriggerBoxFacing = 4 };

// False without a local player or for another kind than 30.
bool IsInsideTriggerSphere(const EntityObjectClass* trigger);
bool IsInsideTriggerBox(const EntityObjectClass* trigger);
bool IsFacingTrigger(const EntityObjectClass* trigger);
// Once per frame for every trigger entity, while the game runs.
void TouchTrigger(EntityObjectClass* trigger);
void RunTriggerAction(const CTriggerScript& script, EntityObjectClass* trigger);
// A siege castle gate's warp: to the first of the nearest castle's points inside (action 37) or
// outside (36); nothing without a castle or points.
void WarpToSiegeCastlePoint(const CTriggerScript& script);
// Whether the player was found inside the trigger (its action ran and waits for the player to leave).
bool IsTriggerTouched(const EntityObjectClass* trigger);
void ForgetTouchedTriggers();
