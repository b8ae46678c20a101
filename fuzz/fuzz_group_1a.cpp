// Arbitrary bodies for every handler of group 0x1A: character options, PK, quests, achievements, honor soldiers, timed events.
#include "FuzzMessageGroup.h"

KAVEL_FUZZ_MESSAGE_GROUP(0x1A)
