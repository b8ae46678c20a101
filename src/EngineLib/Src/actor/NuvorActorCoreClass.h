#pragma once
// The actor core: one model's shared data as read from its model bundle (qbf). Here: the bundle's
// flags, its animation-event table and the unscrambling of the bundle's texts.
#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <vector>

// The bundle format's fixed scrambling text (a format constant, not a secret); bundles are written
// with the very same one.
inline constexpr char kBundleTextKey[] = "KavelBundleText-7c41d2e0";

// The bundle texts' scrambling is its own inverse: the stored form goes in, the plain text comes
// out (and the other way round). The result has the source's length.
void UnscrambleBundleText(const std::string& source, std::string& result);

class NuvorActorCoreClass {
public:
    static constexpr uint32_t kFlagAnimationEvents = 0x1;

    struct AnimationEvent {
        std::string name;           // e.g. "GenItemSwingSound"
        std::vector<float> values;  // in the order read
    };

    NuvorActorCoreClass() = default;
    virtual ~NuvorActorCoreClass();
    NuvorActorCoreClass(const NuvorActorCoreClass&) = delete;
    NuvorActorCoreClass& operator=(const NuvorActorCoreClass&) = delete;

    void SetBundleFlags(uint32_t flags) { m_bundleFlags = flags; }
    uint32_t GetBundleFlags() const { return m_bundleFlags; }
    // Appends an event (owned by the core) to an animation's list, in reading order.
    void AddAnimationEvent(const std::string& animation, const std::string& event, std::vector<float> values);
    // The first event of that name under that animation (exact compare), or null; owned by the core.
    const std::vector<float>* FindAnimationEvent(const std::string& animation, const std::string& event) const;

private:
    uint32_t m_bundleFlags = 0;
    std::map<std::string, std::list<AnimationEvent*>> m_animationEvents;
};
