// The prints players leave behind them: at most seven, alternating feet (or the four prints of a
// mount), each gone two seconds after it was laid. Only with content switches 101 and 166 and the
// footprint option.
#include "EntityObject/PlayerEntity.h"
#include "utility/OptionConfig.h"
#include "app/state/NuvorSystem.h"
#include "platform/gfx/Math.h"
#include "tables/RegionMgr.h"

#include "EntityObject/NetEntityHelpers.h"

using namespace netentity;

namespace {

constexpr size_t kMaxFootprints = 7;
constexpr double kFootprintSeconds = 2.0;

bool FootprintsEnabled() { return ContentOn(101) && ContentOn(166); }

// Kinds 3 to 6 also index kNext in AddFootprint as kind - 3, so this range and that four-entry
// table have to change together.
bool IsMountedKind(int kind) { return kind >= 3 && kind <= 6; }

}  // namespace

// Lays one print beside the player. Its kind and side follow from the kind of the newest print
// still in the list, so the list itself is the only memory of which foot came last.
void CPlayer::AddFootprint(bool mounted) {
    if (!FootprintsEnabled()) return;
    COptionConfig* options = COptionConfig::GetInstance();
    if (!options || !options->showFootprints) {
        // Turning the option off drops prints already laid at the next call, without waiting for
        // them to age out.
        footprints.clear();
        footprintsShown = 0;
        return;
    }
    if (CRegionMgr::GetInstance()) {
        int tx = 0, tz = 0;
        CRegionMgr::WorldToTile(position.x, position.z, tx, tz);
        if (CRegionMgr::IsSpecialTile(tx, tz)) {
            // A special tile takes no new print, but earlier ones stay in the list and expire in
            // UpdateFootprints.
            footprintsShown = 0;
            return;
        }
    }
    footprintsShown = 1;
    // New prints go to the back, so the front is the oldest; removing it before the push keeps the
    // limit of seven.
    if (footprints.size() >= kMaxFootprints) footprints.erase(footprints.begin());
    gfx::Matrix4 turn;
    gfx::MatrixRotateYInPlace(turn, angles.y);
    const int last = footprints.empty() ? 0 : footprints.back().kind;
    int kind = 0;
    float offset = 0.0f;
    if (!mounted) {
        // From an empty list the feet run 2, 1, 2, 1. A mounted print as the last one gives 1.
        kind = last == 1 || last == 0 ? 2 : 1;
        offset = kind == 2 ? 10.0f : -10.0f;
    } else if (IsMountedKind(last)) {
        static constexpr int kNext[4] = {6, 5, 4, 3};  // after 3, 4, 5, 6
        kind = kNext[last - 3];
        const float d = (key.type & 0xFF00) == 0x0800 ? 80.0f : 20.0f;
        // Odd kinds lie on the positive side and even ones on the negative. Each kNext entry turns
        // odd into even or back, so successive mounted prints change sides.
        offset = kind == 3 || kind == 5 ? d : -d;
    } else {
        // The first mounted print, also right after a foot print: the mounted sequence starts anew.
        kind = 5;
        offset = 20.0f;
    }
    gfx::Vector3 shift;
    // The sideways offset is turned by the heading alone, so it stays beside the player whichever
    // way it faces.
    gfx::TransformPoint(shift, turn, gfx::Vector3(offset, 0.0f, 0.0f));
    PlayerFootprint print;
    print.position = Vector3(position.x + shift.x, position.y + shift.y, position.z + shift.z);
    print.angles = angles;
    print.kind = kind;
    print.createdAt = FrameClockNow();
    print.alpha = 200;
    print.decal.SetEnabled(true);
    footprints.push_back(print);
}

// Expires old prints and places the decals of the rest. Erasing yields the next iterator, so only
// surviving prints advance it by hand.
void CPlayer::UpdateFootprints() {
    const bool clock = NuvorSystemClass::GetInstance() != nullptr;
    const double now = FrameClockNow();
    const uint32_t race = key.type & 0xFF00;
    const bool large = (key.type & 0x80) != 0;
    for (auto it = footprints.begin(); it != footprints.end();) {
        if (it->kind == 0) {
            ++it;
            continue;
        }
        // A print laid at 10.0 goes at the first update at or after 12.0. Without the system
        // object no print expires here.
        if (clock && now - it->createdAt >= kFootprintSeconds) {
            it->decal.SetEnabled(false);
            it = footprints.erase(it);
            continue;
        }
        if (IsMountedKind(it->kind)) {
            it->decal.Place(it->position, it->angles, 64.0f, 64.0f, it->alpha);
        } else if (race != 0x4000) {
            const float size = large ? 64.0f : 32.0f;
            it->decal.Place(it->position, it->angles, size, size, it->alpha);
        }
        ++it;
    }
}

void CPlayer::DrawFootprints() {
    const uint32_t race = key.type & 0xFF00;
    KavelTerrainDecalPlaneTextureManager* textures = KavelTerrainDecalPlaneTextureManager::GetInstance();
    // Stays -1 for a race without a mounted texture, and the loop then skips its mounted prints.
    int mountedTexture = -1;
    if (race == 0x0100 || race == 0x0200) mountedTexture = 7;
    else if (race == 0x0400) mountedTexture = 9;
    else if (race == 0x0800) mountedTexture = 8;
    for (PlayerFootprint& print : footprints) {
        if (print.kind == 0) continue;
        const int texture = print.kind == 1 ? 5 : print.kind == 2 ? 6 : mountedTexture;
        if (texture < 0) continue;
        print.decal.SetTexture(textures ? textures->GetTexture(texture) : ResHandle());
        print.decal.Render(texture);
    }
}
