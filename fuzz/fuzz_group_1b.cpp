// Arbitrary bodies for every handler of group 0x1B: game-master answers and debug information.
#include "FuzzMessageGroup.h"

KAVEL_FUZZ_MESSAGE_GROUP(0x1B)
