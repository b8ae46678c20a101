#pragma once
// What a siege building (kind 50) is, by the building type of its template: the castle binders,
// the castle center, the gates, the sub-building binders and the add-ons. Ids carry the castle's
// global index (and the building's index within it). Every test is false, and every output left as
// it was, for a key of another kind or without a template.
#include "Network/NuvorID.h"

namespace SiegeBuildings {

enum BuildingType : int {
    kCastleBinder = 1, kAttackersBinder = 2, kCastleCenter = 3, kFirstDoor = 4, kLastDoor = 13,
    kSubBuildingBinder = 14, kAddonBuilding = 15,
};

// The template's building type; 0 when the key is no siege building's.
int BuildingTypeOf(const EntityKey& key);
bool IsSiegeBuilding(const EntityKey& key);
bool IsCastleBinder(const EntityKey& key);     // types 1 and 2
bool IsAttCastleBinder(const EntityKey& key);  // the attackers' binder (type 2)
bool IsCastleCenter(const EntityKey& key);
bool IsCastleDoor(const EntityKey& key);
bool IsSubBuildingBinder(const EntityKey& key);
bool IsAddonBuilding(const EntityKey& key);
// What the castle itself is built of: the center, the gates and the add-ons.
bool IsCastleStructure(const EntityKey& key);
// A castle binder's global castle index (id bits 0-7); 0 for other keys.
int GetCastleBinderValue(const EntityKey& key);
// A sub-building binder's castle (id bits 8-15) and index (bits 0-7); false, outputs untouched, for
// other keys.
bool GetSubBuildingBinderValues(const EntityKey& key, int& castleIndex, int& index);
// The castle center's global castle index (id bits 0-7); 0 for other keys.
int GetCastleCenterIndex(const EntityKey& key);
// A gate's castle (id bits 8-15) and door (bits 0-7); false, outputs untouched, for other keys.
bool GetCastleDoorIndex(const EntityKey& key, int& castleIndex, int& doorIndex);
// An add-on's castle (id bits 8-15) and index (bits 0-7); false, outputs untouched, for other keys.
bool GetAddonBuildingIndex(const EntityKey& key, int& castleIndex, int& index);

// The local siege editor (the float menu's castle editing, the castle gate without its owner check)
// exists in developer builds only, and there only while "LOCALMODE" is on.
extern bool g_EditorBuild;
bool LocalEditing();

}  // namespace SiegeBuildings
