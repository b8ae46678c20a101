#pragma once
// A Targa 2.0 extension area's comment lines: AppendTargaComment adds an extension area holding text
// (at most four lines of 80 characters; longer is cut) and the footer that points to it after a whole
// Targa file; TargaComment reads them back, empty when the file has none. Readers of the pixels stop
// at the pixels' end, so the trailer changes nothing they read.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace gfx {

void AppendTargaComment(std::vector<uint8_t>& targa, const std::string& text);
std::string TargaComment(const uint8_t* data, size_t size);

}  // namespace gfx
