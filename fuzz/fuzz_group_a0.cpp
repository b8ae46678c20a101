// Arbitrary bodies for every handler of group 0xA0: character creation and deletion.
#include "FuzzMessageGroup.h"

KAVEL_FUZZ_MESSAGE_GROUP(0xA0)
