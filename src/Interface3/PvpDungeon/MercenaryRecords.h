#pragma once
// The mercenary records moved to the model (Network/MercenaryRecords.h); this name stays for the
// message handlers that still include it.
#include "Network/MercenaryRecords.h"
