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
// castle origin. The client has no terrain height service, so snapping answers false.
class KavelClientSiegeCastleCalculateHelper : public SeigeCastleCalculateHelper {
public:
    bool CastleToWorld(const SiegeVec3& origin, const SiegeVec3& rotation, SiegeVec3& point) override;
    bool WorldToCastle(const SiegeVec3& origin, const SiegeVec3& rotation, SiegeVec3& point) override;
};

// The client's event processor. Building entities need the scene and the siege building templates;
// the processor answers every event without effect until those exist.
class KavelClientSiegeCastle_EventProcessor : public SiegeCastleInstance_EventProcessor {};
