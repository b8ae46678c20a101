// Arbitrary bodies for every handler of group 0x25: instance dungeons.
#include "FuzzMessageGroup.h"

KAVEL_FUZZ_MESSAGE_GROUP(0x25)
