#pragma once
// The action command file "KavelActionMaster.act" from readable text: each line that is not empty
// and does not start with '#' holds one command: type word, animation name, group name, kind, time
// in percent, and optionally the sound name and its volume.
#include <cstdint>
#include <string>
#include <vector>

bool MakeActionFile(const std::string& text, std::vector<uint8_t>& out, std::string& err);
