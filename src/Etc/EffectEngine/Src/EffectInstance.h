#pragma once
// Running effects and the per-owner lists that own them. An instance is made by its template,
// started by an effect request, added to one list and updated once per frame until its elements
// end; the list also owns the game's special effects.
#include "platform/gfx/Math.h"

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

class CEffectTemplate;
class CParticleSystemElement;
class CSoundElement;
class CPolygonShape;
class CSimpleParticleElement;
class NuvorActorInstance;

class CEffectInstance {
public:
    CEffectInstance();
    virtual ~CEffectInstance();
    CEffectInstance(const CEffectInstance&) = delete;
    CEffectInstance& operator=(const CEffectInstance&) = delete;

    virtual void Render();

    void Start(void* owner, int attachmentMode, float x, float y, float z, void* related, int useRelated);
    void StartWithActor(void* owner, int attachmentMode, float x, float y, float z, NuvorActorInstance* actor);
    // False once every element has ended.
    bool Update(float timeScale);
    // Switches every element to its end keys; the instance ends when they do.
    void Finish();

    int handle = 0;
    CEffectTemplate* effectTemplate = nullptr;
    std::vector<std::unique_ptr<CParticleSystemElement>> particleElements;
    std::vector<std::unique_ptr<CSoundElement>> soundElements;
    std::vector<std::unique_ptr<CPolygonShape>> shapes;
    std::vector<std::unique_ptr<CSimpleParticleElement>> simpleElements;
    void* owner = nullptr;
    void* secondEntity = nullptr;
    NuvorActorInstance* actorInstance = nullptr;
    int attachmentMode = 0;
    void* related = nullptr;
    int useRelated = 0;
    gfx::Vector3 struckPoint1, struckPoint;  // cached anchors of "Struck_bone1" and other "Struck_bone" names
    float creationTime = 0.0f;
    gfx::Vector3 fixedPoint;
    float currentTime = 0.0f, lastTime = 0.0f;
    std::string name;
    float geometryBuildTime = 0.0f;
    // A turn set by the game (the guide arrow's heading) in place of the owner's own angles.
    bool hasRotation = false;
    gfx::Vector3 rotation;
};

// Base of the game's special effects, owned by an effect list beside its instances.
class CSpecialEffectBaseInstance {
public:
    CSpecialEffectBaseInstance() = default;
    virtual ~CSpecialEffectBaseInstance() = default;
    // True while it runs.
    virtual bool Update() { return true; }
    virtual void Render() {}

    int typeWord = 0;
    int32_t keyTypeWord = 0, keyId = 0;
    uint8_t flag1 = 0, flag2 = 0;
};

class CEntityEffectList {
public:
    // Who owns the list: a game entity (the extern module resolves those) or a flying object.
    enum OwnerKind { kEntityOwner, kFlyingOwner };
    explicit CEntityEffectList(void* owner, OwnerKind kind = kEntityOwner);
    virtual ~CEntityEffectList();
    CEntityEffectList(const CEntityEffectList&) = delete;
    CEntityEffectList& operator=(const CEntityEffectList&) = delete;

    // False for a null instance or an inactive list (the caller keeps and deletes the instance);
    // else the list owns it. Limited: of the older instances of the same template all but the
    // newest are finished.
    bool Add(CEffectInstance* instance, bool limited);
    bool AddSpecial(CSpecialEffectBaseInstance* special);
    void Update(float timeScale);
    // Finishes matching instances (-1: all; by group: same upper 16 bits; else the exact handle);
    // answers how many.
    int Stop(int handle, bool byGroup);
    // Deletes matching instances at once (by group, or the exact handle; -1 is not special); answers how many.
    int Remove(int handle, bool byGroup);
    void Clear();
    void Render();
    // Instances, or when there are none the special effects.
    unsigned GetCount() const;
    CEffectInstance* GetAt(unsigned index) const;

    void SetActive(bool on) { m_active = on ? 1 : 0; }
    bool IsActive() const { return m_active != 0; }
    void* GetOwner() const { return m_owner; }
    OwnerKind GetOwnerKind() const { return m_ownerKind; }

    // The registry of live lists: every list joins it when made and leaves it when deleted, so an
    // owner or a list pointer can be checked without touching what it points to.
    static bool IsLive(const CEntityEffectList* list);
    // The live list a game entity owns, or null when that entity owns none (or is gone).
    static CEntityEffectList* FindLiveByEntity(const void* entity);
    unsigned GetSpecialCount() const { return unsigned(m_specials.size()); }

private:
    std::list<std::unique_ptr<CSpecialEffectBaseInstance>> m_specials;
    void* m_owner;
    OwnerKind m_ownerKind;
    uint8_t m_active = 1;
    std::list<std::unique_ptr<CEffectInstance>> m_instances;
};
