#pragma once
// Element definitions of an effect template: the common base and its five kinds (polygon A,
// particle B, inert C, sound D, simple particle E). The effect file reader fills them, the template
// prepares them once, and the running elements only read them.
#include "Etc/EffectEngine/Src/KeyFrame.h"
#include "Etc/EffectEngine/Src/ParticleSystem.h"
#include "Etc/EffectEngine/Src/PathFile.h"
#include "Etc/EffectEngine/Src/SimpleEmitter.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CEffectElementDef {
public:
    CEffectElementDef() = default;
    virtual ~CEffectElementDef() = default;
    CEffectElementDef(const CEffectElementDef&) = delete;
    CEffectElementDef& operator=(const CEffectElementDef&) = delete;

    // Appends a new key to list 0 (start), 1 (loop) or any other number (end) and returns it.
    KeyFrame* AddKey(int list);
    // Count of list 0, 1 or (any other number) 2.
    int GetKeyCount(int list) const;
    // Null when index is not below the list's count.
    KeyFrame* GetKey(int list, int index) const;
    // Sums the key durations into the total and computes the keys' deltas for the flagged channels.
    void PrepareKeys();

    void SetName(const std::string& text) { name = text; }
    std::string GetName() const { return name; }
    void SetKindName(const std::string& text) { kindName = text; }
    std::string GetKindName() const { return kindName; }
    std::string GetFirstBoneName() const { return firstBone; }
    std::string GetSecondBoneName() const { return secondBone; }
    std::string GetThirdText() const { return thirdText; }
    // Replaces the extra data block.
    void SetExtraData(std::unique_ptr<uint8_t[]> data, uint32_t size) {
        extraData = std::move(data);
        extraSize = size;
    }

    enum Flag { kFirstFlag, kExtra1Flag, kExtra2Flag, kColorFlag, kScaleFlag, kRotationFlag, kPositionFlag };
    bool HasFlag(Flag f) const { return flags[f] != 0; }

    uint16_t value16a = 0xFFFF, value16b = 0xFFFF;
    std::string name;
    gfx::Vector3 vector;  // the local offset of simple emitters
    int int1 = 0, int2 = 2;
    float startDelay = 0.0f;     // seconds
    float totalDuration = 0.0f;  // seconds, sum of every key
    uint8_t flags[7] = {1, 0, 0, 0, 0, 0, 0};
    std::string kindName;
    std::string extensionText;
    int boneOrientation = 2;
    std::vector<std::unique_ptr<KeyFrame>> startKeys, loopKeys, endKeys;
    std::string firstBone, secondBone, thirdText;
    gfx::Vector3 basePosition, baseRotation;
    int value = 0;
    CPathFile path;
    std::unique_ptr<uint8_t[]> extraData;
    uint32_t extraSize = 0;
    int runningIndex = -1;

private:
    std::vector<std::unique_ptr<KeyFrame>>& List(int list) {
        return list == 0 ? startKeys : list == 1 ? loopKeys : endKeys;
    }
    const std::vector<std::unique_ptr<KeyFrame>>& List(int list) const {
        return list == 0 ? startKeys : list == 1 ? loopKeys : endKeys;
    }
};

// Kind A: a polygon shape, a model or a bolt, named by its kind name ("SEP_Cylinder" ...).
class CPolygonElementDef : public CEffectElementDef {
public:
    void SetFirstText(const std::string& text) { texts[0] = text; }
    void SetSetting(int which, int v) { settings[which] = v; }
    std::string GetTextureFileName() const { return texts[1]; }
    std::string GetModelName() const { return texts[4]; }

    int polygonInt1 = 0, polygonInt2 = 0;
    std::string texts[5];
    int settings[3] = {0, 0, 0};
    uint8_t polygonByte = 0;
    gfx::Vector3 polygonVector{0, 0, 1};
    int polygonInt3 = 0;
    int blendKind = 0;
    int frameColumns = 1, frameRows = 1;
    int firstFrame = 0, lastFrame = 0;
    float frameTime = 1.0f;
};

// Kind B: a particle system.
class CParticleElementDef : public CEffectElementDef {
public:
    CParticleElementDef() { description.name = text; }
    CParticleSystemTemplate description;
    std::string text;
    gfx::Vector3 particleVector1;
    int particleInt = 0;
    gfx::Vector3 particleVector2;
};

// Kind C: read and kept, never run.
class CInertElementDef : public CEffectElementDef {
public:
    std::string inertText;
    float inertFloats[3] = {0, 0, 1.0f};
};

// Kind D: a sound.
class CSoundElementDef : public CEffectElementDef {
public:
    void SetSoundName(const std::string& text) { soundName = text; }
    std::string GetSoundName() const { return soundName; }
    std::string soundName;
    float soundValue = 1.0f;
    uint8_t soundFlag = 0;
};

// Kind E: a simple particle emitter.
class CSimpleParticleElementDef : public CEffectElementDef {
public:
    SimpleParticleParams params;
    int simpleInt = 0;
};
