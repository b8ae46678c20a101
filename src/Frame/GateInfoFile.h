#pragma once
// "\world\region\GateInfo.gat", the gate scene's information: read as the scene is set up (its words
// are not used), through the packed-file system once it exists, from the disk before.
#include <cstddef>
#include <string>

constexpr size_t kGateInfoFileSize = 324;

// True when the file holds its 324 bytes.
bool ReadGateInfoFile(const std::string& path);
