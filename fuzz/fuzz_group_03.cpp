// Arbitrary bodies for every handler of group 0x03: mini-games (baccarat, fishing, two-card betting, card games).
#include "FuzzMessageGroup.h"

KAVEL_FUZZ_MESSAGE_GROUP(0x03)
