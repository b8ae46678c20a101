#pragma once
// The entity classes the factory makes per kind (their own behaviour is added by their features).
#include "EntityObject/NetEntity2.h"
#include "EntityObject/PlayerNetState.h"

#include <memory>
#include <string>

class NuvorItemSlotManager;
class CClientPvPSystem;

class CPlayer : public NetEntityClass2 {
public:
    // Takes an item slot manager from the factory's pool (none without a factory) and gives it back.
    CPlayer();
    ~CPlayer() override;

    void SetStyleVariant(uint8_t v) { styleVariant = v; }
    void SetAppearanceCode(uint8_t v) { appearanceCode = v; }
    void SetAuthorityLevel(uint8_t v) { authorityLevel = v; }
    void SetCharacterOptions(uint32_t v) { characterOptions = v; }
    void SetStylePart(int style, int variant) {
        stylePart = style;
        stylePartVariant = variant;
    }
    void SetAuraMode(int mode) { auraMode = mode; }
    NuvorItemSlotManager* GetItemSlotManager() const { return m_itemSlots; }
    CClientPvPSystem* GetPvP() const { return m_pvp.get(); }
    // Facing (yaw) in radians: the second angle.
    float GetFacing() const { return angles.y; }
    void SetFacing(float radians) { angles.y = radians; }
    // Stores the position only; moves in the world go through the scene graph, which moves the
    // culling sphere too.
    void SetPosition(float x, float y, float z) { position = Vector3(x, y, z); }
    // Moves the local player to a position the server gave: the world around it loads (blocking
    // while needed), the scene position and the position known to the server follow.
    void TeleportLocal(const Vector3& to);
    float GetX() const { return position.x; }
    float GetY() const { return position.y; }
    float GetZ() const { return position.z; }
    // The character is the entity's id; the guild is its guild key (0: none).
    uint32_t GetCharacterId() const { return key.id; }
    void SetCharacterId(uint32_t id) { key.id = id; }
    uint32_t GetGuildId() const { return uint32_t(guildKey); }
    void SetGuildId(uint32_t id) { guildKey = int32_t(id); }
    const std::string& GetGuildName() const { return guildName; }
    void SetGuildName(const std::string& name) { guildName = name; }

    uint8_t styleVariant = 0;
    uint8_t appearanceCode = 0;
    uint8_t authorityLevel = 0;
    uint32_t characterOptions = 0;
    int stylePart = 0;
    int stylePartVariant = 0;
    int auraMode = 0;
    int32_t guildKey = 0;
    int32_t guildLevel = 0;  // the level of the player's guild
    uint32_t conditionWord = 0;  // bit 0 assassin mode, bit 1, and the restriction bits 0x20-0x80
    int32_t approachStep = 0;    // the approach to a target, step by step
    int32_t occupationWarRole = 0;  // 3 and 4 may move in the occupation-war rooms
    std::string guildName;

    // ---- what the world messages do to a player (PlayerNetOps.cpp) ----
    void SetZoneTimerStart(double seconds) { netState.zoneTimerStart = seconds; }
    // Pose 1-4 while the start state asks for one; 0 stands normally.
    void SetPose(int pose);
    void MarkHostile();
    // The personal store's text, cut at 100 characters.
    void SetStallText(const std::string& text);
    void SetExperience(int64_t experience);
    // The server's social animation toward a target; false when the player cannot show it now.
    bool RequestSocialAni(int animation, uint32_t targetType, uint32_t targetId);
    void AddNearbyNpc(const EntityKey& key);
    void NoteCommandTargets(const NetCommand& command);
    PlayerNetState netState;

private:
    NuvorItemSlotManager* m_itemSlots = nullptr;
    std::unique_ptr<CClientPvPSystem> m_pvp;
};

class NuvorMonsterClass : public NetEntityClass2 {
public:
    int32_t attackerCount = 0;  // players that have it as their current target
};

class CNpc : public NetEntityClass2 {
public:
    int32_t npcValues[3] = {};
};

class CSiegeBuildingObject : public NetEntityClass2 {};

class ItemPetEntity : public NetEntityClass2 {};

class NuvorTrap : public NetEntityClass2 {};

class CNuvorStatue : public NetEntityClass2 {
public:
    int32_t statueValue = 0;
};

class CAniClientObject : public NetEntityClass2 {};

class CPet : public NetEntityClass2 {};

class NuvorLight;

// A point light placed in the world (kind 13): a light of the renderer's light list while the entity
// is in view, moved with it; the entity draws nothing itself.
class CLightEntity : public EntityObjectClass {
public:
    CLightEntity() = default;
    ~CLightEntity() override;
    // Stores the radius and colour (0..255), makes the light at the entity's position and starts
    // the state machine.
    void SetLight(float radius, float red, float green, float blue);
    void Render(bool drawInfo, bool drawCollisionBox, int pass, bool mountInPass19) override;
    void OnVisible() override;
    void OnHidden() override;
    NuvorLight* GetLight() const { return light; }

    Vector3 lightPosition;
    NuvorLight* light = nullptr;
    float lightRadius = 0.0f;
    int32_t lightRed = 0, lightGreen = 0, lightBlue = 0;

private:
    void CreateLight();
    void RemoveLight();
};
