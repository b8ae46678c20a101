#pragma once
// The entity classes the factory makes per kind (their own behaviour is added by their features).
#include "EntityObject/ItemPet.h"
#include "EntityObject/NetEntity2.h"
#include "EntityObject/Npc.h"
#include "EntityObject/PlayerEntity.h"

#include <memory>
#include <string>

// The skill animation of monsters and kind-51 NPCs: -1 for other kinds and for skills
// 32769..32999 (no skill animation then); 11 or 12 at random for a skill outside 32769..33011.
int GetMonsterSkillAnimation(unsigned skill, int castKind, const NetEntityClass2* entity);

// A monster (kind 4; the base of the pet monster).
class NuvorMonsterClass : public NetEntityClass2 {
public:
    void CheckState() override {}
    void ChangeAnimation(int state, int arg) override;
    // The animation number and loop flag of a state.
    void ChooseMonsterAnimation(int state, int* number, bool* loop);
    // The template's walking speed, five times when running, ten times when fleeing, by the
    // catch-up factor.
    float GetMoveSpeed() override;
    void Render(bool drawInfo, bool drawCollisionBox, int pass, bool mountInPass19) override;
    // The drawing monsters, statues and traps share: the head-up information (window 81) while the
    // game options show every monster's or the entity is the local player's target, then the
    // server-driven entity's drawing.
    static void RenderCharacter(NetEntityClass2& entity, bool drawInfo, bool drawCollisionBox, int pass,
                                bool mountInPass19);
    // True when the entity's actor has loaded; without an actor "actor null" is reported with the
    // body naming the animation choice.
    static bool ReadyToAnimate(const EntityObjectClass& entity, const char* reportBody);
    // The walking speed (16-bit) of the entity's template; 0 without one.
    static int WalkingSpeed(const NetEntityClass2& entity);

    int32_t attackerCount = 0;  // players that have it as their current target
    int32_t targetMarker = -1;  // the target selection's marker effect on it; -1 none
};

// A siege building (kind 50): a static object the castle events place and remove. The networked
// entity's state dispatch, movement and distance-limited drawing are not used.
class CSiegeBuildingObject : public NetEntityClass2 {
public:
    bool ProcessState(int event, NuvorMessage* message, StateId* state) override;
    void Update() override;
    void Render(bool drawInfo, bool drawCollisionBox, int pass, bool mountInPass19) override;
    // Init with an empty name: a siege building shows no name of its own.
    virtual void InitUnnamed(const EntityKey* key, const std::string& title, const Vector3& position,
                             const Vector3& angles, const Vector3& scale, bool loadActorNow, int startState);
    // The status the castle events give the building: its actor shows that status's look.
    void SetBuildingStatus(int32_t status);
    int32_t GetBuildingStatus() const { return m_buildingStatus; }

private:
    int32_t m_buildingStatus = 0;
};


// A trap (kind 65) the server drives through net commands; sub-type 9 is the scarecrow, 10 and 15
// the doom guardian, which fire projectiles at their targets.
class NuvorTrap : public NetEntityClass2 {
public:
    bool IsScarecrow() const { return key.SubType() == 9; }
    bool IsDoomGuardian() const { return key.SubType() == 10 || key.SubType() == 15; }
    bool ProcessState(int event, NuvorMessage* message, StateId* state) override;
    // Reports "Invalid State!" for a state a trap never takes.
    void CheckState() override;
    void ChangeAnimation(int state, int arg) override;
    void Render(bool drawInfo, bool drawCollisionBox, int pass, bool mountInPass19) override {
        NuvorMonsterClass::RenderCharacter(*this, drawInfo, drawCollisionBox, pass, mountInPass19);
    }
    // The animation number and loop flag of a state; reports the states a trap cannot show.
    void ChooseTrapAnimation(int state, int* number, bool* loop) const;

private:
    // Projectile step of the firing state: launches at the hit moments, releases a command whose
    // projectile the controller no longer knows.
    void TrapProjectileStep();
    void StartState(uint32_t state);
    void Stop();
};

// A guild statue of the area-occupation war (kind 71): its owner guild's name, and a look and state
// by the share of life it has lost while the war is fought.
class CNuvorStatue : public NetEntityClass2 {
public:
    static constexpr int32_t kAskAgainValue = 4096;

    CNuvorStatue();
    // A pooled statue starts without owner, stage or pending name request.
    void Init(const EntityKey* key, const std::string& title, const std::string& name, const Vector3& position,
              const Vector3& angles, const Vector3& scale, bool loadActorNow, int startState) override;
    // The owner and its shown name: the guild's name once the guild data knows it, else a
    // placeholder and a name request; no owner (0 or less) shows text 400030.
    void SetOwnerGuild(int guildKey);
    void RequestOwnerName();
    // Each update of most states: the damage stage (message and stage mesh) by life lost during
    // the war's fighting phase.
    void UpdateDamageStage();
    void ShowDestroyedEffects();
    // The stage look put on the actor again (a war-object notice).
    void RefreshLook();
    // The statue type's standing effects (its rows 2 and 8) end.
    void ResetStandingEffects();
    bool ProcessState(int event, NuvorMessage* message, StateId* state) override;
    void ChangeAnimation(int state, int arg) override;
    void Render(bool drawInfo, bool drawCollisionBox, int pass, bool mountInPass19) override {
        NuvorMonsterClass::RenderCharacter(*this, drawInfo, drawCollisionBox, pass, mountInPass19);
    }
    const std::string& GetOwnerName() const { return ownerName; }
    // The owner guild's text shown over the statue.
    std::string GetOwnerGuildName() const { return ownerName; }
    bool IsOwnerNameSettled() const { return ownerNameSettled != 0; }

    int32_t ownerGuildKey = 0;  // the guild owning the statue; 0 or less: none
    int32_t statueValue = 0;    // set by the entity manager; kAskAgainValue asks for the name again
    std::string ownerName;
    int32_t damageStage = 0;    // the last stage shown: 0, 1, 2
    uint8_t ownerNameSettled = 0;
    uint32_t lastNameRequestTick = 0;
    uint8_t nameRequested = 0;

private:
    void ShowOwnerName(const std::string& text);
    void StartState(uint32_t state, uint32_t actions);
    void Stop();
    // Sends the change-state message for state and swaps the stage mesh to stage.
    void ShowStage(uint32_t state, int stage);
};

// A client-only animated decoration (kind 22): one looped animation; its machine steps once per
// draw, not in the entity manager's update.
class CAniClientObject : public NetEntityClass2 {
public:
    void ChangeAnimation(int state, int arg) override;
    void Render(bool drawInfo, bool drawCollisionBox, int pass, bool mountInPass19) override;
    float GetMoveSpeed() override { return 100.0f; }
};

// A pet monster (kind 27): a monster in all its behaviour, told apart by its class.
class CPet : public NuvorMonsterClass {};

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
