// Arbitrary bodies for every handler of group 0x22: guild war, area occupation.
#include "FuzzMessageGroup.h"

KAVEL_FUZZ_MESSAGE_GROUP(0x22)
