// Arbitrary bodies for every handler of group 0x1F: chat, one-to-one talk, guild notices.
#include "FuzzMessageGroup.h"

KAVEL_FUZZ_MESSAGE_GROUP(0x1F)
