#pragma once
// Window 344, the pet style coupon window: a twin of the pet style shop (see UIStyleShopPet.h).
#include "Interface3/Character/UIStyleShopPet.h"
