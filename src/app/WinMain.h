#pragma once
// Entry of the client process: the program's main hands its arguments here.
int WinMain(int argc, char** argv);
