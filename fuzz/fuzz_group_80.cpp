// Arbitrary bodies for every handler of group 0x80: alive call, warp and summon answers, bank PIN.
#include "FuzzMessageGroup.h"

KAVEL_FUZZ_MESSAGE_GROUP(0x80)
