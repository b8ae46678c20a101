// Arbitrary bodies for every handler of group 0x12: entity appear, disappear and movement.
#include "FuzzMessageGroup.h"

KAVEL_FUZZ_MESSAGE_GROUP(0x12)
