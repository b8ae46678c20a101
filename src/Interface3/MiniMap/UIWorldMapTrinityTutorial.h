#pragma once
// Window 560, laid out by "worldmap_tutorial02.ui".
#include "Interface3/MiniMap/UIWorldMapTutorial.h"
