#pragma once
// The arrows in flight of one frame: the projectile manager queues them as it renders, the scene's
// render step draws them, and the frame manager empties the queue after every displayed frame so
// that none is drawn again from a stale list.
#include <cstddef>

class UFO_Entity;
class EntityObjectClass;

namespace EffectSynthesizer {

// Queues one arrow for this frame; a null arrow is ignored.
void AddArrow(UFO_Entity* arrow);
// Draws every queued arrow, then empties the queue.
void RenderArrows();
// Empties the queue and releases its storage.
void ClearArrows();
// Blanks an arrow out of the queue (its owner is going away).
void RemoveArrow(const UFO_Entity* arrow);
size_t QueuedArrowCount();

// Gives the entity's model the texture shift its template's model has in the etc-effect table,
// once; an entity whose actor is not ready yet is tried again on a later call.
void CreateExtraEffect(EntityObjectClass* entity);

}  // namespace EffectSynthesizer
