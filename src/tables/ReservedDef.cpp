#include "tables/ReservedDef.h"

CReservedDef::CReservedDef(const char* folder) {}
CReservedDef::~CReservedDef() = default;
