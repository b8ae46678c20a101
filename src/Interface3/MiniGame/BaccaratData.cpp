#include "Interface3/MiniGame/BaccaratData.h"

CUIBaccaratData g_BaccaratData;
