#pragma once
// The texture-stage state that turns a stage's texture matrix on: off, or (u, v, 1, 0) times the
// matrix of ts::Texture0 with two results kept.
#include <cstdint>

namespace gfx::tss {
constexpr uint32_t TextureTransformFlags = 24;
constexpr uint32_t TtffDisable = 0, TtffCount2 = 2;
}  // namespace gfx::tss
