#pragma once
// Window 343, the style coupon window: a twin of the style shop (see UIStyleShop.h).
#include "Interface3/Character/UIStyleShop.h"
