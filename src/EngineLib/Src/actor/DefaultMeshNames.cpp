/*
 * Forwards both calls to the resource manager's listed names; the lookup passes 3 along.
 */
#include "EngineLib/Src/actor/DefaultMeshNames.h"

#include "EngineLib/Src/actor/NuvorResourceManager.h"

void RegisterDefaultMeshName(const std::string& name) { NuvorResourceManager::AddListedName(name); }

bool IsDefaultMeshName(const std::string& name) { return NuvorResourceManager::IsListedName(3, name); }
