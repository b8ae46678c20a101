#pragma once
// The two interfaces the siege castle table calls: an event processor that makes and removes the
// building entities, and a geometry helper for castle placements. The bases do nothing.
#include <cstdint>
#include <string>

struct SiegeBuildingKey {
    uint32_t typeWord = 0;
    uint32_t id = 0;
};

struct SiegeVec3 {
    float x = 0.0f, y = 0.0f, z = 0.0f;
};

class SiegeCastle;

class SiegeCastleInstance_EventProcessor {
public:
    virtual ~SiegeCastleInstance_EventProcessor() = default;
    virtual void CreateBuilding(const SiegeBuildingKey&, const SiegeVec3&, const SiegeVec3&, int32_t) {}
    virtual void RemoveBuilding(const SiegeBuildingKey&) {}
    virtual void SetBuildingStatus(const SiegeBuildingKey&, int32_t) {}
    virtual void OnShowNpcs(SiegeCastle*) {}
    virtual void OnHideNpcs(SiegeCastle*) {}
    virtual void OnReserved1(SiegeCastle*) {}
    virtual void OnReserved2(SiegeCastle*) {}
    virtual void OnCenterCreated(SiegeCastle*) {}
    virtual void OnCenterRemoving(SiegeCastle*) {}
    virtual void OnCenterStatus(SiegeCastle*, int32_t, int32_t) {}
    virtual void OnReserved3(SiegeCastle*, int32_t) {}
    virtual void OnDoorStatus(SiegeCastle*, int32_t, int32_t, int32_t) {}
    virtual void OnDoorRemoving(SiegeCastle*, int32_t) {}
    virtual void OnAddOnBuilt(SiegeCastle*, int32_t, uint32_t) {}
    virtual void OnAddOnStatus(SiegeCastle*, int32_t, int32_t, int32_t) {}
    virtual void OnAddOnRemoved(SiegeCastle*, int32_t) {}

    std::string name;
};

class SeigeCastleCalculateHelper {
public:
    virtual ~SeigeCastleCalculateHelper() = default;
    virtual bool SnapToTerrain(SiegeVec3&) { return false; }
    virtual bool CastleToWorld(const SiegeVec3&, const SiegeVec3&, SiegeVec3&) { return false; }
    virtual bool WorldToCastle(const SiegeVec3&, const SiegeVec3&, SiegeVec3&) { return false; }

    std::string name;
};

// The client's helper: castle-local placements turned about the vertical axis and moved to the
// castle origin, and points put on the loaded terrain.
class KavelClientSiegeCastleCalculateHelper : public SeigeCastleCalculateHelper {
public:
    // False, the point unchanged, where the terrain has no height (or there is no terrain).
    bool SnapToTerrain(SiegeVec3& point) override;
    bool CastleToWorld(const SiegeVec3& origin, const SiegeVec3& rotation, SiegeVec3& point) override;
    bool WorldToCastle(const SiegeVec3& origin, const SiegeVec3& rotation, SiegeVec3& point) override;
};

// The client's event processor: table events become scene entities (buildings and the castles'
// NPCs), building looks by status, and the add-ons' status effects.
class KavelClientSiegeCastle_EventProcessor : public SiegeCastleInstance_EventProcessor {
public:
    static constexpr uint32_t kNpcIdBase = 0x1F400000u;
    void CreateBuilding(const SiegeBuildingKey& key, const SiegeVec3& position, const SiegeVec3& rotation,
                        int32_t status) override;
    void RemoveBuilding(const SiegeBuildingKey& key) override;
    void SetBuildingStatus(const SiegeBuildingKey& key, int32_t status) override;
    void OnShowNpcs(SiegeCastle* castle) override;
    void OnHideNpcs(SiegeCastle* castle) override;
    void OnAddOnBuilt(SiegeCastle* castle, int32_t index, uint32_t typeWord) override;
    void OnAddOnStatus(SiegeCastle* castle, int32_t index, int32_t oldStatus, int32_t newStatus) override;
    // The scale a castle NPC is made with: a trigger (kind 30) keeps its placement's, at least 120
    // deep; any other kind (1, 1, 1).
    static SiegeVec3 NpcScale(uint32_t typeWord, const SiegeVec3& placementScale);
    // The NPCs made for a castle (none once hidden).
    static size_t CastleNpcCount(int32_t globalIndex);
};
