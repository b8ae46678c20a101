// Arbitrary bodies for every handler of group 0x02: server notice boxes.
#include "FuzzMessageGroup.h"

KAVEL_FUZZ_MESSAGE_GROUP(0x02)
