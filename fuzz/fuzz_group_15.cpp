// Arbitrary bodies for every handler of group 0x15: core inventory operations.
#include "FuzzMessageGroup.h"

KAVEL_FUZZ_MESSAGE_GROUP(0x15)
