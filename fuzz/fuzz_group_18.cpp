// Arbitrary bodies for every handler of group 0x18: character status, quests, actions, NPC services, event windows.
#include "FuzzMessageGroup.h"

KAVEL_FUZZ_MESSAGE_GROUP(0x18)
