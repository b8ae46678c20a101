#include "Interface3/Chat/UIPartyMatchingMgr.h"

#include "Skill/PartyMgr.h"

void CUIPartyMatchingMgr::ShowError(int code) { CPartyMgr::ShowPartyResult(code); }
