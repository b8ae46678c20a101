#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Encodes the readable quest source (tab-separated, see data/quest/) as a quest data file of the kind
// (1 quests, 2 achievements). False with a message for a malformed source.
bool MakeQuestData(const std::string& tsv, int kind, std::vector<uint8_t>& bytes, std::string& err);
