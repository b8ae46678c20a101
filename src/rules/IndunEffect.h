#pragma once
// The presentation a dungeon object owns: the big centred stage pictures, the stage number from digit
// pictures, the 3-2-1 countdown, a sound queue played one after another with music started once the
// sounds are done, and effects the server places at world positions.
#include "rules/IndunImageOverlay.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

class CEntityEffectList;
namespace gfx {
class Texture;
}

// 0x2519 (21 bytes).
struct IndunPositionEffect {
    uint8_t op = 0;
    uint32_t typeWord = 0;
    int32_t effectOffset = 0;
    float x = 0, y = 0, z = 0;
};

class CIndunEffect {
public:
    static constexpr int kSoundLists = 13, kMusicLists = 3, kImages = 21;
    static constexpr int kFadeStep = 5;
    static constexpr int kEffectGroup = 15;
    static constexpr int kStageCaption = 19, kFirstDigit = 9;

    CIndunEffect();
    virtual ~CIndunEffect();
    CIndunEffect(const CIndunEffect&) = delete;
    CIndunEffect& operator=(const CIndunEffect&) = delete;

    void Render();
    void Update(float dt);
    void PlayRandomSound(int list);
    void PlayRandomMusic(int list);
    void ProcessQueues();
    void ShowImage(int image);
    void ShowStageNumber(int number);
    void ShowStageEvent(int event);
    void UpdateCountdown();
    void OnPositionEffect(const IndunPositionEffect& answer);
    void ClearPositionEffects();

    // The countdown announces each second once; a new stage event starts afresh.
    static void ResetCountdownMemory() { s_lastCountdown = 0; }
    // The effect subtype for an entity kind and monster grade; -1 for none.
    static int PositionEffectSubtype(uint32_t typeWord);

    float GetDisplayTime() const { return displayTime; }
    const std::vector<std::string>& GetSoundList(int n) const { return soundLists[n]; }
    const std::vector<std::string>& GetMusicList(int n) const { return musicLists[n]; }
    gfx::Texture* GetImage(int n) const { return n >= 0 && n < kImages ? images[n] : nullptr; }
    void SetImage(int n, gfx::Texture* texture) {
        if (n >= 0 && n < kImages) images[n] = texture;
    }
    const IndunImageOverlay& GetOverlay() const { return *overlay; }
    const std::deque<std::string>& GetSoundQueue() const { return soundQueue; }
    const std::deque<std::string>& GetMusicQueue() const { return musicQueue; }
    struct PositionEffect {
        int32_t effectId, subtype;
    };
    const std::vector<PositionEffect>& GetPositionEffects() const { return positionEffects; }

private:
    float displayTime = 0.0f;
    std::vector<std::string> soundLists[kSoundLists];
    std::vector<std::string> musicLists[kMusicLists];
    gfx::Texture* images[kImages] = {};
    std::unique_ptr<IndunImageOverlay> overlay;
    std::vector<PositionEffect> positionEffects;
    std::unique_ptr<CEntityEffectList> effectList;
    std::deque<std::string> soundQueue;
    std::deque<std::string> musicQueue;

    static int s_lastCountdown;
};
