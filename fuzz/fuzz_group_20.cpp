// Arbitrary bodies for every handler of group 0x20: gate hello.
#include "FuzzMessageGroup.h"

KAVEL_FUZZ_MESSAGE_GROUP(0x20)
