#pragma once
// The names of the bare-body meshes every character model carries; the equipment manager files them
// once at start-up.
#include <set>
#include <string>

void RegisterDefaultMeshName(const std::string& name);
bool IsDefaultMeshName(const std::string& name);
const std::set<std::string>& GetDefaultMeshNames();
