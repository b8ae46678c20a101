// Arbitrary bodies for every handler of group 0x13: entity state, PvP, net commands.
#include "FuzzMessageGroup.h"

KAVEL_FUZZ_MESSAGE_GROUP(0x13)
