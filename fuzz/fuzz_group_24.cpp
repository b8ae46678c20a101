// Arbitrary bodies for every handler of group 0x24: loot boxes.
#include "FuzzMessageGroup.h"

KAVEL_FUZZ_MESSAGE_GROUP(0x24)
