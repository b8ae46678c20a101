/*
 * Builds simple shapes in one shared array of entries, moves them with matrices and draws them as
 * lines or submits them as a textured quad. The Make functions fill entries from a given index and
 * return the last index of the shape, so the next one can start right after it. The cylinder, box
 * and billboard functions start at entry 0 and overwrite what was there, so a shape must be drawn
 * before the next is built. The array has no locking, so its users must not overlap.
 */
#include "Etc/EffectEngine/Src/DebugShapes.h"

#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "EngineLib/Src/render/NuvorParticleRender.h"

#include <algorithm>
#include <cmath>

namespace {
DebugShapeEntry g_entries[kDebugShapeEntries];

// Both ends are inclusive, so last must stay below the array size.
bool InRange(int first, int last) { return first >= 0 && last < kDebugShapeEntries && first <= last; }

void Line(const DebugShapeEntry& a, const DebugShapeEntry& b, uint32_t colour) {
    DrawDebugLine(a.position, b.position, colour);
}
}  // namespace

DebugShapeEntry* DebugShapeEntries() { return g_entries; }

void DrawDebugLine(const gfx::Vector3& from, const gfx::Vector3& to, uint32_t colour) {
    // With no render instance the line is silently dropped.
    if (NuvorMultiRender* lines = NuvorMultiRender::GetInstance()) lines->DrawLine3D(from, to, colour);
}

int MakeCircle(int first, int n, uint32_t colour, float radius) {
    // A refused circle writes nothing and returns first - 1, so a shape placed at the result plus
    // one starts at first.
    if (n <= 0 || !InRange(first, first + n - 1)) return first - 1;
    for (int i = 0; i < n; ++i) {
        const float angle = float(i) * 6.283185f / float(n);
        DebugShapeEntry& e = g_entries[first + i];
        e = DebugShapeEntry();
        // The ring lies flat in the xz plane, starting on +x; four segments give +x, +z, -x, -z.
        // The start point is not repeated, as DrawClosedLoop adds the closing edge.
        e.position = {std::cos(angle) * radius, 0.0f, std::sin(angle) * radius};
        e.u = std::cos(angle);
        e.v = std::sin(angle);
        e.colour = colour;
    }
    return first + n - 1;
}

int MakeRectangle(int index, uint32_t colour, float w, float d) {
    // The usual last index is returned even when nothing was written, so the result does not
    // reveal a refusal.
    if (!InRange(index, index + 3)) return index + 3;
    // The corners run around the edge, not row by row, so that DrawClosedLoop draws the outline
    // without diagonals.
    const DebugShapeEntry corners[4] = {{{-w / 2, 0, d / 2}, 0, 0, colour},
                                        {{w / 2, 0, d / 2}, 1, 0, colour},
                                        {{w / 2, 0, -d / 2}, 1, 1, colour},
                                        {{-w / 2, 0, -d / 2}, 0, 1, colour}};
    std::copy(corners, corners + 4, g_entries + index);
    return index + 3;
}

int MakeUnitBox(int index, uint32_t colour) {
    if (!InRange(index, index + 7)) return index + 7;
    const float xs[4] = {-0.5f, 0.5f, 0.5f, -0.5f}, zs[4] = {0.5f, 0.5f, -0.5f, -0.5f};
    const float us[4] = {0, 1, 1, 0}, vs[4] = {0, 0, 1, 1};
    // Face 0 is the bottom and face 1 the top, with the same corner order, so entries k and k + 4
    // share a vertical edge.
    for (int face = 0; face < 2; ++face)
        for (int k = 0; k < 4; ++k)
            g_entries[index + face * 4 + k] = {{xs[k], face == 0 ? -0.5f : 0.5f, zs[k]}, us[k], vs[k], colour};
    return index + 7;
}

void TransformEntries(const gfx::Matrix4& matrix, int last, int first) {
    if (!InRange(first, last)) return;
    for (int i = first; i <= last; ++i) g_entries[i].position = gfx::TransformCoord(g_entries[i].position, matrix);
}

void DrawClosedLoop(int first, int last) {
    if (!InRange(first, last)) return;
    for (int i = first; i < last; ++i) Line(g_entries[i], g_entries[i + 1], g_entries[i].colour);
    // The closing edge takes the first entry's colour; every other edge takes that of its lower
    // index.
    Line(g_entries[first], g_entries[last], g_entries[first].colour);
}

void DrawDebugCylinder(const gfx::Vector3& position, float radius, float height, int segments, uint32_t colour,
                       const gfx::Vector3& angles) {
    // Two rings have to fit, so each gets at most half of the array.
    const int n = std::min(segments, kDebugShapeEntries / 2);
    if (n <= 0) return;
    const int a = MakeCircle(0, n, colour, radius);
    const int b = MakeCircle(a + 1, n, colour, radius);
    // Only the first ring is raised, and it must happen before the rotation so that the height
    // follows the cylinder's own axis. The second ring stays at the origin, which puts the centre
    // of that end at position.
    TransformEntries(gfx::Translation(0.0f, height, 0.0f), a, 0);
    TransformEntries(gfx::RotationX(angles.x) * gfx::RotationY(angles.y) * gfx::RotationZ(angles.z) *
                         gfx::Translation(position.x, position.y, position.z),
                     b, 0);
    DrawClosedLoop(0, a);
    DrawClosedLoop(a + 1, b);
    for (int i = 0; i < n; ++i) Line(g_entries[i], g_entries[a + 1 + i], g_entries[i].colour);
}

void DrawDebugBox(const gfx::Vector3& position, const gfx::Vector3& scale, const gfx::Vector3& angles, uint32_t colour) {
    MakeUnitBox(0, colour);
    // The unit box is centred on the origin, so position is the centre of the box and scale its
    // full edge lengths. Matrix products do not commute: scale, rotations and translation must
    // keep this order.
    TransformEntries(gfx::Scaling(scale.x, scale.y, scale.z) * gfx::RotationX(angles.x) * gfx::RotationY(angles.y) *
                         gfx::RotationZ(angles.z) * gfx::Translation(position.x, position.y, position.z),
                     7, 0);
    DrawClosedLoop(0, 3);
    DrawClosedLoop(4, 7);
    for (int k = 0; k < 4; ++k) Line(g_entries[k], g_entries[k + 4], g_entries[k].colour);
    // The box's x, y and z directions from its minimum corner.
    Line(g_entries[3], g_entries[2], 0xFFFF0000u);
    Line(g_entries[3], g_entries[7], 0xFF00FF00u);
    Line(g_entries[3], g_entries[0], 0xFF00FFFFu);
}

bool SubmitQuad(int first, const std::array<int, 2>& texture, bool billboard, bool marker) {
    if (!InRange(first, first + 3)) return false;
    NuvorParticleQuad quad;
    gfx::Vector3 centre;
    for (int c = 0; c < 4; ++c) {
        const DebugShapeEntry& e = g_entries[first + c];
        quad.corners[c].position = e.position;
        quad.corners[c].u = e.u;
        quad.corners[c].v = e.v;
        quad.corners[c].colour = e.colour;
        centre = centre + e.position;
    }
    quad.centre = centre * 0.25f;
    quad.halfExtentX = (g_entries[first + 3].position - g_entries[first].position).Length() * 0.5f;
    quad.halfExtentY = (g_entries[first + 1].position - g_entries[first].position).Length() * 0.5f;
    quad.textureHandle[0] = texture[0];
    quad.textureHandle[1] = texture[1];
    // The marker flag matters only for billboards; a free quad ignores it.
    quad.kind = billboard ? (marker ? NuvorParticleQuad::kUpright : NuvorParticleQuad::kBillboard)
                          : NuvorParticleQuad::kFree;
    if (billboard) {
        // The batch stands billboards up from their centre by the half extents.
        for (auto& corner : quad.corners) {
            // The side of the centre on which a corner lies picks the sign of its offset, and a
            // corner level with the centre gets the positive one.
            corner.offsetX = corner.position.x < quad.centre.x ? -quad.halfExtentX : quad.halfExtentX;
            corner.offsetY = corner.position.z < quad.centre.z ? -quad.halfExtentY : quad.halfExtentY;
            // This must come last, since the offsets above are derived from the corner's old
            // position.
            corner.position = quad.centre;
        }
    }
    NuvorParticleRender::Shared().QueueQuad(quad);
    return true;
}

bool DrawBillboardQuad(const gfx::Vector3& position, float size, const std::array<int, 2>& texture, int alpha) {
    // Alpha fills the top byte over white, so 128 gives 0x80FFFFFF. It should lie in 0..255, as
    // higher bits are shifted out.
    MakeRectangle(0, uint32_t(alpha) << 24 | 0xFFFFFFu, size, size);
    // Raising the centre by half the size stands the quad on position: size 2 at y = 5 has its
    // centre at 6 and reaches from 5 to 7.
    TransformEntries(gfx::Translation(position.x, position.y + size / 2.0f, position.z), 3, 0);
    return SubmitQuad(0, texture, true, true);
}
