#include "Interface3/Character/UIOptionMgr.h"

#include "Interface3/MainInterface/OptionConfig.h"

void CUIOptionMgr::LoadOptions() {
    COptionConfig* options = COptionConfig::GetInstance();
    if (!options) return;
    options->ApplyAll();
    options->ApplySoundOptions();
}
