// Arbitrary bodies for every handler of group 0xD1: map-login steps.
#include "FuzzMessageGroup.h"

KAVEL_FUZZ_MESSAGE_GROUP(0xD1)
