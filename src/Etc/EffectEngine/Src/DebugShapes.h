#pragma once
// Simple shapes drawn into the 3D scene while debugging (lines, wire cylinders, wire boxes through
// the engine's line renderer) and one textured quad standing on a point (through the effect
// batch). They share one scratch array of vertex entries: main thread only.
#include "platform/gfx/Math.h"

#include <array>
#include <cstdint>

struct DebugShapeEntry {
    gfx::Vector3 position;
    float u = 0.0f, v = 0.0f;
    uint32_t colour = 0;  // ARGB
};

// Entries of the scratch array; a cylinder uses two per segment.
constexpr int kDebugShapeEntries = 512;
DebugShapeEntry* DebugShapeEntries();

void DrawDebugLine(const gfx::Vector3& from, const gfx::Vector3& to, uint32_t colour);
// Segments above half the scratch array are cut to it.
void DrawDebugCylinder(const gfx::Vector3& position, float radius, float height, int segments, uint32_t colour,
                       const gfx::Vector3& angles);
void DrawDebugBox(const gfx::Vector3& position, const gfx::Vector3& scale, const gfx::Vector3& angles, uint32_t colour);
// A square of side size standing on position (bottom edge there), white with the alpha; the batch's
// result.
bool DrawBillboardQuad(const gfx::Vector3& position, float size, const std::array<int, 2>& texture, int alpha);

int MakeCircle(int first, int n, uint32_t colour, float radius);
int MakeRectangle(int index, uint32_t colour, float width, float depth);
int MakeUnitBox(int index, uint32_t colour);
void TransformEntries(const gfx::Matrix4& matrix, int last, int first);
void DrawClosedLoop(int first, int last);
bool SubmitQuad(int first, const std::array<int, 2>& texture, bool billboard, bool marker);
