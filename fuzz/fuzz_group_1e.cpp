// Arbitrary bodies for every handler of group 0x1E: map memos, siege state, teleport, PvP.
#include "FuzzMessageGroup.h"

KAVEL_FUZZ_MESSAGE_GROUP(0x1E)
