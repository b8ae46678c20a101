/*
 * Asks the engine on each call, so the answer can change once g_pNuvor3D is set.
 */
#include "utility/ClientRoot.h"

#include "EngineLib/Src/render/Nuvor3D.h"
#include "platform/FileSystem.h"

std::string ClientRoot() { return g_pNuvor3D ? std::string(g_pNuvor3D->GetRootPath()) : plat::GameFolder(); }
