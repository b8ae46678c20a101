// Arbitrary bodies for every handler of group 0x00: account key notice, connection and error notices.
#include "FuzzMessageGroup.h"

KAVEL_FUZZ_MESSAGE_GROUP(0x00)
