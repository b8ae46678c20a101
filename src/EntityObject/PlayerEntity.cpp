#include "EntityObject/PlayerEntity.h"

CPlayer* g_pPlayerEntity = nullptr;
