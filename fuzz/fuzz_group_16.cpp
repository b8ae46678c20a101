// Arbitrary bodies for every handler of group 0x16: skills.
#include "FuzzMessageGroup.h"

KAVEL_FUZZ_MESSAGE_GROUP(0x16)
