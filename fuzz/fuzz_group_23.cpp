// Arbitrary bodies for every handler of group 0x23: gathering, processing, action items.
#include "FuzzMessageGroup.h"

KAVEL_FUZZ_MESSAGE_GROUP(0x23)
