#pragma once
// The world's terrain at start-up: the terrain manager and the map pieces the game folder holds.
#include <string>

class Nuvor3D;
class NuvorTerrainManager;
class PhysicsTerrain;

struct MapSettings;

// The settings of map piece (x, z) from its folder "world\X-Z\": its height map "X-Z.hgt" with the
// light map (".lmp"), attribute grid (".att") and layer file (".lay") present beside it. False when
// the height map is missing.
bool PieceSettingsFor(const std::string& rootPath, int x, int z, MapSettings& settings);
// The same for the piece whose files are folder + name + extension (an instance zone's), placed as
// piece (x, z).
bool PieceSettingsIn(const std::string& folder, const std::string& name, int x, int z, MapSettings& settings);
// Uses the client world's terrain manager (or, without one, creates (grid 10) with the world's terrain
// values). It holds no map piece yet: entering the world at a place loads the pieces around it. Null
// when no manager could be made.
NuvorTerrainManager* StartTerrain(Nuvor3D* root, void* world);
// One line on what the terrain loaded, for the developer trace.
std::string DescribeTerrain(NuvorTerrainManager& terrain);
// The physics' view of the ground: the terrain manager of the moment (none: no ground anywhere), so
// the physics never holds a manager that shutdown has deleted.
const PhysicsTerrain& TerrainGround();
