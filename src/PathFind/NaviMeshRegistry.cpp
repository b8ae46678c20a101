/*
 * Loads navigation meshes for the engine and finds them again by map tile. A successful load files
 * the manager under the tile numbers in its file name; release takes it off the list and deletes
 * it. The engine holds the manager as an opaque pointer, and the list is only touched under
 * g_lock.
 */
#include "PathFind/NaviMeshRegistry.h"

#include "EngineLib/Src/render/EngineCallbacks.h"
#include "PathFind/KavelNaviMeshMgr.h"
#include "PathFind/KavelNaviMeshStream.h"

#include <cctype>
#include <cstring>
#include <vector>
#include <mutex>
#include <strings.h>
#include <utility>

namespace {

struct Filed {
    KavelRecast::KavelNaviMeshMgr* manager;
    int tx, tz;
};
// Map pieces load on the actor-cache threads in blocking mode as well as on the main thread.
std::mutex g_lock;
std::vector<Filed>& Managers() {
    static std::vector<Filed> managers;
    return managers;
}

// Moves end back to the first digit, ready for the next part: "map12-7" gives 7, then 12 once the
// caller has stepped over the dash. Six digits at most, so value cannot overflow.
bool ParseNumberBackwards(const char* begin, const char*& end, int& value) {
    const char* p = end;
    while (p > begin && std::isdigit(static_cast<unsigned char>(p[-1]))) --p;
    if (p == end || end - p > 6) return false;
    value = 0;
    for (const char* q = p; q < end; ++q) value = value * 10 + (*q - '0');
    end = p;
    return true;
}

}  // namespace

bool NaviFileTile(const char* fileName, int& tx, int& tz) {
    if (!fileName) return false;
    const size_t length = std::strlen(fileName);
    if (length < 5 || strcasecmp(fileName + length - 5, ".navi") != 0) return false;
    const char* end = fileName + length - 5;
    if (!ParseNumberBackwards(fileName, end, tz) || end == fileName || *(end - 1) != '-') return false;
    --end;
    return ParseNumberBackwards(fileName, end, tx);
}

void* LoadNavMeshForEngine(const char* fileName) {
    auto* manager = new KavelRecast::KavelNaviMeshMgr();
    KavelRecast::KavelNaviMeshStream stream;
    if (!stream.Load(fileName, manager)) {
        delete manager;
        return nullptr;
    }
    // -1 stays for a number that the name does not give; parsed numbers are never negative.
    int tx = -1, tz = -1;
    NaviFileTile(fileName, tx, tz);
    // Locked only now, so a slow file read does not hold up lookups.
    std::lock_guard<std::mutex> lock(g_lock);
    Managers().push_back({manager, tx, tz});
    return manager;
}

void ReleaseNavMeshForEngine(void* opaque) {
    auto* manager = static_cast<KavelRecast::KavelNaviMeshMgr*>(opaque);
    if (!manager) return;
    {
        std::lock_guard<std::mutex> lock(g_lock);
        std::erase_if(Managers(), [manager](const Filed& f) { return f.manager == manager; });
    }
    // Deleted after leaving the list, so no later lookup can return it; pointers found earlier
    // become invalid here.
    delete manager;
}

void InstallNavMeshCallbacks() {
    // Starts from the current set so that the other callbacks are kept.
    nuvor::EngineCallbacks callbacks = nuvor::GetEngineCallbacks();
    callbacks.loadNavMesh = &LoadNavMeshForEngine;
    callbacks.releaseNavMesh = &ReleaseNavMeshForEngine;
    nuvor::SetEngineCallbacks(callbacks);
}

KavelRecast::KavelNaviMeshMgr* FindNaviMeshByTile(int tx, int tz) {
    std::lock_guard<std::mutex> lock(g_lock);
    // The newest piece of a tile wins: a reload files its new manager before the old one goes.
    KavelRecast::KavelNaviMeshMgr* found = nullptr;
    for (const Filed& filed : Managers())
        if (filed.tx == tx && filed.tz == tz) found = filed.manager;
    return found;
}
