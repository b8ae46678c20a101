// Arbitrary bodies for every handler of group 0x14: item use, processing, bank and special inventories, honor rewards.
#include "FuzzMessageGroup.h"

KAVEL_FUZZ_MESSAGE_GROUP(0x14)
