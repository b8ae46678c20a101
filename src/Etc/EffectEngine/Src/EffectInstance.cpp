/*
 * Runs effects for their owners and draws them in depth order. A list owns its instances and an
 * instance owns its sound, shape, particle and simple elements; updates pass down that chain, and
 * whatever reports its end is deleted by the level above. Finishing only asks elements to end, so
 * they leave in later updates. Drawing takes two steps: instances prepare their shapes, then the
 * list sorts the shapes of all its instances and draws them. Lists also enter themselves in a
 * locked registry, through which a pointer or an entity can be looked up.
 */
#include "Etc/EffectEngine/Src/EffectInstance.h"

#include "Etc/EffectEngine/Src/EffectTemplate.h"
#include "Etc/EffectEngine/Src/HighResTimer.h"
#include "Etc/EffectEngine/Src/PolygonShape.h"
#include "Etc/EffectEngine/Src/SoundElement.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

CEffectInstance::CEffectInstance() {
    particleElements.reserve(10);
    soundElements.reserve(10);
    shapes.reserve(10);
}
CEffectInstance::~CEffectInstance() = default;

// Clears actorInstance and secondEntity, as StartWithActor clears the related object, so an
// instance started again keeps no target from its earlier start.
void CEffectInstance::Start(void* ownerEntity, int mode, float x, float y, float z, void* relatedObject,
                            int useRelatedFlag) {
    owner = ownerEntity;
    attachmentMode = mode;
    fixedPoint = {x, y, z};
    related = relatedObject;
    useRelated = useRelatedFlag;
    secondEntity = nullptr;
    actorInstance = nullptr;
}

void CEffectInstance::StartWithActor(void* ownerEntity, int mode, float x, float y, float z, NuvorActorInstance* actor) {
    owner = ownerEntity;
    attachmentMode = mode;
    fixedPoint = {x, y, z};
    actorInstance = actor;
    secondEntity = nullptr;
    related = nullptr;
    useRelated = 0;
}

namespace {
// Updates every element in order; the ones that end are deleted, the others keep their order.
template <typename T>
void UpdateElements(std::vector<std::unique_ptr<T>>& list, float dt, float timeScale) {
    // The test itself runs the update: remove_if calls it once per element, in order, and erase
    // then deletes those that answered false.
    list.erase(std::remove_if(list.begin(), list.end(), [&](std::unique_ptr<T>& e) { return !e->Update(dt, timeScale); }),
               list.end());
}
}  // namespace

bool CEffectInstance::Update(float timeScale) {
    // Tested before the elements run, so an instance whose last element ends in this call still
    // answers true and is dropped by its list at the next update.
    if (particleElements.empty() && soundElements.empty() && shapes.empty() && simpleElements.empty()) return false;
    const float now = float(EffectTimeNow());
    // currentTime holds the unscaled clock and only the step is scaled: from 10.0 to 10.5 at scale
    // 2 the step is 1.0. Elements get the scaled step and the scale itself.
    const float dt = (now - currentTime) * timeScale;
    lastTime = currentTime;
    currentTime = now;
    UpdateElements(soundElements, dt, timeScale);
    UpdateElements(shapes, dt, timeScale);
    UpdateElements(particleElements, dt, timeScale);
    UpdateElements(simpleElements, dt, timeScale);
    return true;
}

// Deletes nothing: each element stays in its vector until its own Update answers false.
void CEffectInstance::Finish() {
    for (auto& e : shapes) e->Finish();
    for (auto& e : particleElements) e->Finish();
    for (auto& e : soundElements) e->Finish();
    for (auto& e : simpleElements) e->Finish();
}

// Shapes are only prepared here; CEntityEffectList::Render draws them after sorting, so calling
// this alone shows no shapes.
void CEffectInstance::Render() {
    for (auto& e : shapes) e->PrepareDraw();
    for (auto& e : particleElements) e->Render(0);
    for (auto& e : simpleElements) e->Render(0);
}

// ---- entity effect list

namespace {
// One queue for the whole program, rebuilt within each list's Render.
std::vector<CPolygonShape*>& RenderQueue() {
    static std::vector<CPolygonShape*> queue;
    return queue;
}

bool Matches(int instanceHandle, int handle, bool byGroup) {
    // Group 3 holds 0x00030001 and 0x00030007: both give 3 after the shift, though the exact test
    // tells them apart. The unsigned casts make the shift fill with zeros for negative handles
    // too.
    if (byGroup) return (uint32_t(instanceHandle) >> 16) == (uint32_t(handle) >> 16);
    return instanceHandle == handle;
}
}  // namespace

namespace {
// One lock guards both containers, so they change together.
struct LiveLists {
    std::mutex lock;
    std::unordered_set<const CEntityEffectList*> lists;
    std::unordered_map<const void*, CEntityEffectList*> byEntity;
};
LiveLists& Live() {
    static LiveLists live;
    return live;
}
}  // namespace

CEntityEffectList::CEntityEffectList(void* owner, OwnerKind kind) : m_owner(owner), m_ownerKind(kind) {
    LiveLists& live = Live();
    std::lock_guard<std::mutex> hold(live.lock);
    live.lists.insert(this);
    // A newer list for the same entity takes over the entry. Flying owners are not entered here,
    // so FindLiveByEntity does not find their lists.
    if (owner && kind == kEntityOwner) live.byEntity[owner] = this;
}

CEntityEffectList::~CEntityEffectList() {
    // Runs before the lock is taken: the mutex is not recursive, so an element whose destructor
    // asked the registry would otherwise block forever.
    Clear();
    LiveLists& live = Live();
    std::lock_guard<std::mutex> hold(live.lock);
    live.lists.erase(this);
    auto it = live.byEntity.find(m_owner);
    // The entry may already belong to a newer list of the same owner, which must stay findable
    // when this older one goes.
    if (it != live.byEntity.end() && it->second == this) live.byEntity.erase(it);
}

bool CEntityEffectList::IsLive(const CEntityEffectList* list) {
    LiveLists& live = Live();
    std::lock_guard<std::mutex> hold(live.lock);
    return list && live.lists.count(list) != 0;
}

CEntityEffectList* CEntityEffectList::FindLiveByEntity(const void* entity) {
    if (!entity) return nullptr;
    LiveLists& live = Live();
    std::lock_guard<std::mutex> hold(live.lock);
    auto it = live.byEntity.find(entity);
    return it == live.byEntity.end() ? nullptr : it->second;
}

bool CEntityEffectList::Add(CEffectInstance* instance, bool limited) {
    if (!instance || !m_active) return false;
    if (limited && instance->effectTemplate) {
        const std::string& name = instance->effectTemplate->name;
        std::vector<CEffectInstance*> same;
        for (auto& i : m_instances)
            if (i->effectTemplate && i->effectTemplate->name == name) same.push_back(i.get());
        // With older instances A, B and C, A and B are finished and C runs on beside the new one.
        // A single older instance is left alone. Finished ones stay in the list, and are counted
        // here, until their elements end.
        if (same.size() >= 2)
            for (size_t k = 0; k + 1 < same.size(); ++k) same[k]->Finish();
    }
    m_instances.emplace_back(instance);
    return true;
}

bool CEntityEffectList::AddSpecial(CSpecialEffectBaseInstance* special) {
    if (!special) return false;
    m_specials.emplace_back(special);
    return true;
}

void CEntityEffectList::Update(float timeScale) {
    // erase answers the element after the deleted one, so the walk goes on without touching a dead
    // iterator.
    for (auto it = m_instances.begin(); it != m_instances.end();)
        it = (*it)->Update(timeScale) ? std::next(it) : m_instances.erase(it);
    for (auto it = m_specials.begin(); it != m_specials.end();)
        it = (*it)->Update() ? std::next(it) : m_specials.erase(it);
}

int CEntityEffectList::Stop(int handle, bool byGroup) {
    int stopped = 0;
    for (auto& i : m_instances) {
        // The -1 test comes first, so it selects everything even when byGroup is set.
        if (handle == -1 || Matches(i->handle, handle, byGroup)) {
            i->Finish();
            ++stopped;
        }
    }
    return stopped;
}

int CEntityEffectList::Remove(int handle, bool byGroup) {
    int removed = 0;
    for (auto it = m_instances.begin(); it != m_instances.end();) {
        if (Matches((*it)->handle, handle, byGroup)) {
            it = m_instances.erase(it);
            ++removed;
        } else {
            ++it;
        }
    }
    return removed;
}

void CEntityEffectList::Clear() {
    m_instances.clear();
    m_specials.clear();
}

void CEntityEffectList::Render() {
    std::vector<CPolygonShape*>& queue = RenderQueue();
    queue.clear();
    // All instances render before the sort, so every shape is prepared before its depth is read.
    for (auto& i : m_instances) {
        i->Render();
        for (auto& s : i->shapes) queue.push_back(s.get());
    }
    // Farthest first: depths 5, 20 and 12 draw as 20, 12, 5, whichever instance they belong to.
    // The stable sort keeps equal depths in list order, so they do not swap places between frames.
    std::stable_sort(queue.begin(), queue.end(),
                     [](const CPolygonShape* a, const CPolygonShape* b) { return a->GetFarViewDepth() > b->GetFarViewDepth(); });
    for (CPolygonShape* s : queue) s->Draw();
    queue.clear();
    for (auto& s : m_specials) s->Render();
}

unsigned CEntityEffectList::GetCount() const {
    // The two counts are not added: 3 instances and 2 specials give 3, while 0 and 2 give 2.
    return m_instances.empty() ? unsigned(m_specials.size()) : unsigned(m_instances.size());
}

CEffectInstance* CEntityEffectList::GetAt(unsigned index) const {
    // Only instances can be fetched, so the answer is null for every index when GetCount is
    // counting specials.
    if (index >= m_instances.size()) return nullptr;
    auto it = m_instances.begin();
    std::advance(it, index);
    return it->get();
}
