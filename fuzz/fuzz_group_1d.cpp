// Arbitrary bodies for every handler of group 0x1D: personal store, consignment, trade search, bank, guild warehouse, potion composition.
#include "FuzzMessageGroup.h"

KAVEL_FUZZ_MESSAGE_GROUP(0x1D)
