// Arbitrary bodies for every handler of group 0x01: item pets.
#include "FuzzMessageGroup.h"

KAVEL_FUZZ_MESSAGE_GROUP(0x01)
