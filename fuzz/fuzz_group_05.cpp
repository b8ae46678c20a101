// Arbitrary bodies for every handler of group 0x05: protocol-error notice.
#include "FuzzMessageGroup.h"

KAVEL_FUZZ_MESSAGE_GROUP(0x05)
