#pragma once
// Placed effect objects: map entities of kind 12 that are nothing but an effect. They show their
// script's effect near the local player and within their active hours, and hide it otherwise.
class EntityObjectClass;

constexpr float kPlacedEffectRange = 25000.0f;
constexpr float kPlacedEffectViewRadius = 500.0f;

// Whether hour lies in [start, end); a window with start >= end runs across midnight. No hours
// (both 0) means always.
bool IsPlacedEffectHour(float start, float end, int hour);
// Per-frame step of a kind-12 entity: shows or hides its effect, then runs its effect list.
void UpdatePlacedEffectObject(EntityObjectClass* entity);
// Per-frame draw of a kind-12 entity: registers its effect list while shown and in view.
void RenderPlacedEffectObject(EntityObjectClass* entity);
