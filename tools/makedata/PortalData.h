#pragma once
// The world's portal file "portals.ptl" from readable text: each line that is not empty and does not
// start with '#' holds a portal name and its position x y z.
#include <cstdint>
#include <string>
#include <vector>

bool MakePortalFile(const std::string& text, std::vector<uint8_t>& out, std::string& err);
