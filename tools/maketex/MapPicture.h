#pragma once
// A map picture or an icon drawn from a short text (<name>.qtx.map), one shape a line, later lines over earlier:
//   size WIDTH HEIGHT                      first, once
//   also WIDTH HEIGHT                      the same picture drawn again at this size as well, written
//                                          beside it as <name>_<WIDTH>x<HEIGHT>.qtx (a frame or face
//                                          shown at several sizes keeps its whole rim at each; the
//                                          shapes keep their places)
//   fill RED GREEN BLUE                    the whole picture
//   clear                                  the whole picture see-through (a part drawn over another:
//                                          a portrait's hair over its face)
//   rect X Y WIDTH HEIGHT RED GREEN BLUE
//   disc X Y RADIUS RED GREEN BLUE
//   ring X Y RADIUS THICKNESS RED GREEN BLUE
//   poly RED GREEN BLUE X Y X Y X Y...       a filled polygon of three points or more
//   line X0 Y0 X1 Y1 THICKNESS RED GREEN BLUE
//   outline RED GREEN BLUE                   a one-pixel edge around everything drawn on the fill
//   suit X Y SIZE RED GREEN BLUE NAME      a card suit (heart, diamond, spade, club) centred on X, Y
//   label X Y SCALE RED GREEN BLUE TEXT    centred on X, top at Y, 5 x 7 capitals on a dark outline
// The interface faces draw over the whole picture around the last fill colour, which keeps most of
// the area:
//   frame                                  a window frame: rim, bevel, shaded band, corner studs
//   backdrop                               a background: rim, shaded band, grain
//   button normal|hover|pressed|disabled   a push face in that state
//   ninepart K                             piece K (0..8, row by row) of a frame nine such pieces make
//   gauge                                  a gauge's fill: dark sides, a highlight and a shadow band
//   cell                                   a sunken cell or field
//   bubble                                 a speech bubble: see-through round corners, an outline
//   mark                                   a marker, sprite or portrait: shaded edges and a glint
//   lit RED GREEN BLUE                     a one-pixel edge around the whole picture (a face's hover)
//   sunk INSET RED GREEN BLUE              a two-pixel shadow along the top and left, INSET pixels in
//                                          (a face's pressed state)
//   plain WHY                              the picture is one colour by design, and why (written
//                                          into the picture, where the data check reads it)
//   compressed                             a .dds picture in DXT1 blocks (a picture read whole within a
//                                          byte limit: the tutorial's screen pictures)
// Lines starting "#" are comments. Pixels are counted from the top left.
#include "platform/gfx/TextureFile.h"

#include <filesystem>
#include <string>

#include <utility>
#include <vector>

// oneColour: the "plain" line's reason, empty without one. With width and height above 0 the picture
// is drawn at that size in place of its "size" line's (one of its "also" sizes).
bool ReadMapPicture(const std::filesystem::path& path, gfx::ImageData& image, std::string& error, std::string& oneColour,
                    int width = 0, int height = 0);
// The picture's "also" sizes, in the file's order; false (error set) for a malformed line.
bool MapPictureAlsoSizes(const std::filesystem::path& path, std::vector<std::pair<int, int>>& sizes, std::string& error);
