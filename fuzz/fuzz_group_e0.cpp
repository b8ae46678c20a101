// Arbitrary bodies for every handler of group 0xE0: gate login, character list.
#include "FuzzMessageGroup.h"

KAVEL_FUZZ_MESSAGE_GROUP(0xE0)
