#pragma once
// The folder the client's data lies under: the engine's data root, or the game's own folder while
// no engine stands (the tools and tests that run the model alone).
#include <string>

std::string ClientRoot();
