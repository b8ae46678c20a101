// Arbitrary bodies for every handler of group 0x26: mail.
#include "FuzzMessageGroup.h"

KAVEL_FUZZ_MESSAGE_GROUP(0x26)
