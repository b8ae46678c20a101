// Arbitrary bodies for every handler of group 0x10: messenger lists.
#include "FuzzMessageGroup.h"

KAVEL_FUZZ_MESSAGE_GROUP(0x10)
