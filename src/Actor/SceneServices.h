#pragma once
// Scene and movement services created at start-up: physics, the circumstances handler, snapshots,
// transformed actor instances and the sound scripts.
#include "Actor/Physics.h"
#include "Network/NuvorID.h"
#include "app/base/Singleton.h"

#include <memory>
#include <string>

class CMonsterSoundTable;

class EntityObjectClass;
class NuvorTexture2;

// Two facts of the client's situation other features may ask: the world was entered, a request
// waits for its answer.
class CCircumstancesHandler : public Singleton<CCircumstancesHandler> {
public:
    CCircumstancesHandler() = default;
    virtual ~CCircumstancesHandler() = default;
    void Update(float elapsed) { (void)elapsed; }
    uint8_t worldEntered = 0;
    uint8_t requestPending = 0;
    // A teleport or party scroll request is on its way (its packer sets it, the answers clear it).
    uint8_t scrollUsePending = 0;
};

// Model previews: one entity's model drawn into one of the main renderer's three 256 x 256
// targets, which a window image then shows.
class CSnapShot : public Singleton<CSnapShot> {
public:
    static constexpr int kSize = 256;
    static constexpr uint32_t kClearColour = 0xFF0E1922u;
    CSnapShot() = default;
    virtual ~CSnapShot() = default;
    // Draws the entity's model at the origin, turned by rotation, seen from eye towards look; the
    // engine camera is borrowed and restored.
    void RenderEntity(int index, EntityObjectClass* entity, float eyeX, float eyeY, float eyeZ, float lookX,
                      float lookY, float lookZ, float rotationX, float rotationY, float rotationZ);
    // The image shows target index (256 x 256); false for an index without a target.
    bool AttachTexture(int index, NuvorTexture2* image);
    bool IsReady() const { return m_ready; }

private:
    bool m_ready = false;
};


// One line on the sound system and the sound scripts for the developer trace: the output, the
// samples and streams filed, the monster sounds.
std::string DescribeSound();

// Owns the monster-sound table from start-up to shutdown.
class KavelSoundScriptManager : public Singleton<KavelSoundScriptManager> {
public:
    KavelSoundScriptManager();
    virtual ~KavelSoundScriptManager();
    // Loads the table from the data folder (the data root followed by "\\data").
    bool Init(const std::string& dataFolder);
    const std::string& GetDataFolder() const { return m_dataFolder; }
    // Null before Init.
    const CMonsterSoundTable* GetMonsterSoundTable() const { return m_table.get(); }

private:
    std::string m_dataFolder;
    std::unique_ptr<CMonsterSoundTable> m_table;
};
