// Arbitrary bodies for every handler of group 0x30: spirit weapon.
#include "FuzzMessageGroup.h"

KAVEL_FUZZ_MESSAGE_GROUP(0x30)
