#pragma once
// Reserved definitions: typed values by group and sub-key, from ReservedDef.bin.
#include "app/base/Singleton.h"

class CReservedDef : public Singleton<CReservedDef> {
public:
    // Loads folder + "\ReservedDef.bin".
    explicit CReservedDef(const char* folder);
    virtual ~CReservedDef();
};
