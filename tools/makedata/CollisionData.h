#pragma once
// Collision files from readable text: each line that is not empty and does not start with '#'
// holds one triangle, nine numbers (three vertices x y z, z up as the file keeps them).
#include <cstdint>
#include <string>
#include <vector>

bool MakeCollisionFile(const std::string& text, std::vector<uint8_t>& out, std::string& err);
