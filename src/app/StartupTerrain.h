#pragma once
// The world's terrain at start-up: the terrain manager and the map pieces the game folder holds.
#include <string>

class Nuvor3D;
class NuvorTerrainManager;

// Creates the terrain manager (grid 10) with the world's terrain values and loads every map piece of
// that grid whose height map "world\X-Z\X-Z.hgt" exists, with its light map (".lmp"), attribute grid
// (".att") and layer file (".lay") when present. Null when no manager could be made.
NuvorTerrainManager* StartTerrain(Nuvor3D* root, void* world);
// One line on what the terrain loaded, for the developer trace.
std::string DescribeTerrain(NuvorTerrainManager& terrain);
