#pragma once
// A map picture or an icon drawn from a short text (<name>.qtx.map), one shape a line, later lines over earlier:
//   size WIDTH HEIGHT                      first, once
//   fill RED GREEN BLUE                    the whole picture
//   rect X Y WIDTH HEIGHT RED GREEN BLUE
//   disc X Y RADIUS RED GREEN BLUE
//   ring X Y RADIUS THICKNESS RED GREEN BLUE
//   poly RED GREEN BLUE X Y X Y X Y...       a filled polygon of three points or more
//   line X0 Y0 X1 Y1 THICKNESS RED GREEN BLUE
//   outline RED GREEN BLUE                   a one-pixel edge around everything drawn on the fill
//   suit X Y SIZE RED GREEN BLUE NAME      a card suit (heart, diamond, spade, club) centred on X, Y
//   label X Y SCALE RED GREEN BLUE TEXT    centred on X, top at Y, 5 x 7 capitals on a dark outline
// Lines starting "#" are comments. Pixels are counted from the top left.
#include "platform/gfx/TextureFile.h"

#include <filesystem>
#include <string>

bool ReadMapPicture(const std::filesystem::path& path, gfx::ImageData& image, std::string& error);
