// Arbitrary bodies for every handler of group 0x1C: guild and guild marks.
#include "FuzzMessageGroup.h"

KAVEL_FUZZ_MESSAGE_GROUP(0x1C)
