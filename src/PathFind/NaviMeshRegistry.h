#pragma once
// The navigation meshes of the loaded map pieces. A map piece loads its ".navi" file through the
// engine callbacks installed here; the manager it gets back is filed under the piece's tile (the
// "%d-%d.navi" end of the name) until the piece releases it, so path following finds the mesh of
// the tile the player stands on.
namespace KavelRecast {
class KavelNaviMeshMgr;
}

// A fresh manager loaded from the file, or null (nothing kept) when the load fails.
void* LoadNavMeshForEngine(const char* fileName);
void ReleaseNavMeshForEngine(void* manager);
// Puts the two functions into the engine callbacks.
void InstallNavMeshCallbacks();
// The manager of the map piece on tile (tx, tz), or null.
KavelRecast::KavelNaviMeshMgr* FindNaviMeshByTile(int tx, int tz);
// The tile a navigation file name ends with ("...%d-%d.navi"); false when it names none.
bool NaviFileTile(const char* fileName, int& tx, int& tz);
