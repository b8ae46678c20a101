#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Encodes a readable equipment mesh table (see data/ief/) as an ".ief" file. Lines: "header TEXT",
// "container INDEX", "set VALUE", "group NAME" (the set's next group, at most four), "mesh NAME
// MATERIAL...". Empty lines and lines starting with '#' are skipped. False with a message when the
// source is malformed.
bool MakeIefData(const std::string& source, std::vector<uint8_t>& bytes, std::string& err);
