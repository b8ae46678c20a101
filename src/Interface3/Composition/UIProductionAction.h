#pragma once
// Window 347 lives with the production gauge that opens it.
#include "Interface3/Composition/UIProductionGage.h"
