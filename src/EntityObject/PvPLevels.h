#pragma once
// The lowest character level for combat between players: by place, content, affects and service.
class CBiotic;

// 100 for service 8, 115 for services 9 and 11, else 30.
int GetPvPMinLevelByService(int serviceCode);
// The minimum where the entity stands; 0 for no entity, so checks against it pass.
int GetPvPMinLevel(CBiotic* entity);
