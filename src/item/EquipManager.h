#pragma once
// The equipment manager: which meshes a character wears for each equipment slot.
#include "app/base/Singleton.h"

class CEquipManager : public Singleton<CEquipManager> {
public:
    CEquipManager() = default;
    virtual ~CEquipManager() = default;
};
