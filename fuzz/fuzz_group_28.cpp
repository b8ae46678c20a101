// Arbitrary bodies for every handler of group 0x28: PvP battlefield for honor.
#include "FuzzMessageGroup.h"

KAVEL_FUZZ_MESSAGE_GROUP(0x28)
