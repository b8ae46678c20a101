// Arbitrary bodies for every handler of group 0x17: party.
#include "FuzzMessageGroup.h"

KAVEL_FUZZ_MESSAGE_GROUP(0x17)
