// Arbitrary bodies for every handler of group 0x21: guild members, guild skills, guild board.
#include "FuzzMessageGroup.h"

KAVEL_FUZZ_MESSAGE_GROUP(0x21)
