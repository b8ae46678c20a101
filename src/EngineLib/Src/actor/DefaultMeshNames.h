#pragma once
// The names of the bare-body meshes every character model carries; the equipment manager files them
// once at start-up in the resource manager's listed names, so a shell-loaded character model keeps
// those meshes shown.
#include <string>

void RegisterDefaultMeshName(const std::string& name);
bool IsDefaultMeshName(const std::string& name);
