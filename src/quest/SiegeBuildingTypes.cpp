/*
 * Sorts entity keys by the building type held in their template script and reads castle and
 * building numbers out of their ids. The tests all start from BuildingTypeOf, whose 0 lies outside
 * the enum and so fails every comparison. The index getters run the matching test first and use
 * the id only once it holds. Nothing is cached here, so each call looks the script up again.
 */
#include "quest/SiegeBuildingTypes.h"

#include "EntityManager/EntityScriptManager.h"
#include "EntityManager/EntityScripts.h"
#include "EntityObject/EntityKinds.h"
#include "app/base/ConsoleVariables.h"

namespace SiegeBuildings {

int BuildingTypeOf(const EntityKey& key) {
    if (key.Kind() != EntityKinds::kSiegeBuilding) return 0;
    EntityScriptManager* scripts = EntityScriptManager::GetInstance();
    // The cast yields null for a missing script as well as for one of another class, so both end
    // as type 0.
    const auto* script = scripts ? dynamic_cast<const CSiegeBuildingScript*>(scripts->FindScript(key.type)) : nullptr;
    return script ? script->BuildingType : 0;
}

bool IsSiegeBuilding(const EntityKey& key) {
    const int type = BuildingTypeOf(key);
    return type >= kCastleBinder && type <= kAddonBuilding;
}

bool IsCastleBinder(const EntityKey& key) {
    const int type = BuildingTypeOf(key);
    return type == kCastleBinder || type == kAttackersBinder;
}

bool IsAttCastleBinder(const EntityKey& key) { return BuildingTypeOf(key) == kAttackersBinder; }

bool IsCastleCenter(const EntityKey& key) { return BuildingTypeOf(key) == kCastleCenter; }

bool IsCastleDoor(const EntityKey& key) {
    const int type = BuildingTypeOf(key);
    return type >= kFirstDoor && type <= kLastDoor;
}

bool IsSubBuildingBinder(const EntityKey& key) { return BuildingTypeOf(key) == kSubBuildingBinder; }
bool IsAddonBuilding(const EntityKey& key) { return BuildingTypeOf(key) == kAddonBuilding; }

bool IsCastleStructure(const EntityKey& key) {
    const int type = BuildingTypeOf(key);
    // Types 3 to 13 and 15 pass; the sub-building binder, 14, sits between them and is left out.
    return (type >= kCastleCenter && type <= kLastDoor) || type == kAddonBuilding;
}

int GetCastleBinderValue(const EntityKey& key) { return IsCastleBinder(key) ? int(key.id & 0xFFu) : 0; }

namespace {
bool SplitBuildingId(bool matches, const EntityKey& key, int& castleIndex, int& index) {
    if (!matches) return false;
    // For an id whose low 16 bits are 0x0305 this gives castle 3 and index 5.
    castleIndex = int((key.id >> 8) & 0xFFu);
    index = int(key.id & 0xFFu);
    return true;
}
}  // namespace

bool GetSubBuildingBinderValues(const EntityKey& key, int& castleIndex, int& index) {
    return SplitBuildingId(IsSubBuildingBinder(key), key, castleIndex, index);
}

bool GetAddonBuildingIndex(const EntityKey& key, int& castleIndex, int& index) {
    return SplitBuildingId(IsAddonBuilding(key), key, castleIndex, index);
}

int GetCastleCenterIndex(const EntityKey& key) { return IsCastleCenter(key) ? int(key.id & 0xFFu) : 0; }

bool GetCastleDoorIndex(const EntityKey& key, int& castleIndex, int& doorIndex) {
    return SplitBuildingId(IsCastleDoor(key), key, castleIndex, doorIndex);
}

#ifdef KAVEL_DEVELOPER_BUILD
bool g_EditorBuild = true;
#else
bool g_EditorBuild = false;
#endif

// The flag is tested first; while it is false the console variable is not read.
bool LocalEditing() { return g_EditorBuild && GetCVarValue("LOCALMODE") != 0.0; }

}  // namespace SiegeBuildings
