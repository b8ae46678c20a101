#pragma once
// The machine's network adapters.
#include <cstdint>

namespace plat {

// The 6-byte physical address of the first network adapter (loopback and all-zero addresses
// skipped, adapters in name order); false and zeros when there is none.
bool FirstAdapterAddress(uint8_t (&address)[6]);

}  // namespace plat
