#pragma once
// The siege castle folder "\world\siegecastle" from readable text; lines that are empty or start
// with '#' are skipped, numbers may be hex ("0x...").
//  - placements (".bei"): type word, position x y z, rotation x y z, scale x y z, height offset;
//  - the status table ("SeigeSubBuildingInfomation.sbi"), tab-separated: type word, status, value,
//    text D, look (text A), effect (text B), text C; the lines of one type word form its group.
#include <cstdint>
#include <string>
#include <vector>

bool MakeSiegePlacementFile(const std::string& text, std::vector<uint8_t>& out, std::string& err);
bool MakeSiegeStatusFile(const std::string& text, std::vector<uint8_t>& out, std::string& err);
