#pragma once
// Placed effect objects (kind 12): map entities that are nothing but an effect, shown within 25000
// of the local player during their active hours and outside the war areas that hide them.
class EntityObjectClass;

constexpr float kPlacedEffectReach = 25000.0f;

// Starts the effect named by a placed effect object's template on its list; -1 for another kind,
// no template or an empty name.
int StartTemplateEffect(EntityObjectClass* entity);
// Whether the war areas hide the object at its place just now.
bool IsPlacedEffectHidden(const EntityObjectClass* entity);
// Per frame: shows or hides the object, then runs its effects.
void UpdatePlacedEffectObject(EntityObjectClass* entity);
// Per frame: queues its effects for drawing while shown and in view.
void RenderPlacedEffectObject(EntityObjectClass* entity);
