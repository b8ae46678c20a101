#pragma once
// Window 79, laid out by "WorldMap_T.ui".
#include "Interface3/MiniMap/UIWorldMapTutorial.h"
