// Arbitrary bodies for every handler of group 0x19: player trade.
#include "FuzzMessageGroup.h"

KAVEL_FUZZ_MESSAGE_GROUP(0x19)
