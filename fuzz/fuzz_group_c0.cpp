// Arbitrary bodies for every handler of group 0xC0: account link messages.
#include "FuzzMessageGroup.h"

KAVEL_FUZZ_MESSAGE_GROUP(0xC0)
