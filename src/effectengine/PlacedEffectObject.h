#pragma once
// Placed effect objects: map entities of kind 12 that are nothing but an effect. They show their
// script's effect near the local player and within their active hours; where the war hides one, it
// stands as it was, unrun and undrawn.
class EntityObjectClass;

constexpr float kPlacedEffectRange = 25000.0f;
constexpr float kPlacedEffectViewRadius = 500.0f;

// Whether the occupation war hides the object at its place just now.
bool IsPlacedEffectHidden(const EntityObjectClass* entity);
// Per-frame step of a kind-12 entity: shows or hides its effect, then runs its effect list.
void UpdatePlacedEffectObject(EntityObjectClass* entity);
// Per-frame draw of a kind-12 entity: registers its effect list while shown and in view.
void RenderPlacedEffectObject(EntityObjectClass* entity);
