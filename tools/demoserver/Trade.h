#pragma once
// Player trade (group 0x19) and street stalls with their trade search (group 0x1D's first part):
// Trade.cpp. The requests go through HandleTradeRequest (SocialRequests.h's chain); between requests
// TradeTurn tells a new client the open stalls, carries out what another session asked of this one
// (a trade's exchange, a purchase from this player's stall), ends trades whose partner walked away
// and lets Bram buy from the player's stall.
#include "WorldStore.h"

namespace demo {

class Session;

void TradeTurn(Session& session);
// Mira's stall stock: red potions when her bags run low (at the server's start); false on a store error.
bool StockTrader(WorldStore& store);

}  // namespace demo
