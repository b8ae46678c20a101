#include "app/WinMain.h"

int WinMain(int argc, char** argv) { return 0; }
