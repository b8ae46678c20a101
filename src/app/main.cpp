/*
 * Passes the process arguments to WinMain and returns its result.
 */
#include "app/WinMain.h"

int main(int argc, char** argv) { return WinMain(argc, argv); }
