#include "EntityObject/PlayerEntity.h"

CPlayerEntity* g_pPlayerEntity = nullptr;
