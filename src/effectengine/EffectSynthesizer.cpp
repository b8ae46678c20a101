#include "effectengine/EffectSynthesizer.h"

#include "Etc/EffectEngine/Src/UFO_Entity.h"

#include <algorithm>
#include <vector>

namespace {
// Main thread only: the projectile manager queues under its own lock, on the main thread.
std::vector<UFO_Entity*>& Queue() {
    static std::vector<UFO_Entity*> arrows;
    return arrows;
}
}  // namespace

namespace EffectSynthesizer {

void AddArrow(UFO_Entity* arrow) {
    if (arrow) Queue().push_back(arrow);
}

void RenderArrows() {
    for (UFO_Entity* arrow : Queue())
        if (arrow) arrow->Render();
    Queue().clear();
}

void ClearArrows() {
    std::vector<UFO_Entity*>().swap(Queue());
}

void RemoveArrow(const UFO_Entity* arrow) {
    if (!arrow) return;
    std::replace(Queue().begin(), Queue().end(), const_cast<UFO_Entity*>(arrow), static_cast<UFO_Entity*>(nullptr));
}

size_t QueuedArrowCount() {
    return size_t(std::count_if(Queue().begin(), Queue().end(), [](UFO_Entity* a) { return a != nullptr; }));
}

}  // namespace EffectSynthesizer
