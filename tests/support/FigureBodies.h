#pragma once
// Figures found on the screen by what is drawn of them, as a person's eye finds them: the sample
// models are painted in one solid colour per material (a wolf's fur, a coat), and whatever the light
// on a side of the figure, its pixels keep that colour's proportions. The pixels that do, grouped
// into bodies where they touch, give each figure's drawn body and a point inside it to click.
#include "support/ClientProcess.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kit {

// A body of one material's pixels.
struct FigureBody {
    int left = 0, top = 0, right = 0, bottom = 0;  // bounding box, inclusive
    int pixels = 0;
    // The pixel deepest inside the body (the nearest its middle of those), where a click lands on it,
    // and how many of the body's pixels lie at least on every side of it: a sliver of a figure peeking
    // out from behind another is no place to aim at.
    int x = 0, y = 0;
    int depth = 0;
};

// The material's colour (0xRRGGBB) under light from a fifth to twice as bright: each channel of the
// pixel within tolerance (in the colour's own scale, 0..255) of the colour scaled by the pixel's
// brightness against it.
bool DrawnInColour(uint32_t pixel, uint32_t colour, int tolerance = 5);

// The bodies of the colour in the rectangle with at least minPixels pixels, the largest first.
std::vector<FigureBody> FindFigureBodies(const WindowShot& shot, uint32_t colour, int x, int y, int w, int h,
                                         int minPixels = 60);

// The name drawn over a figure's head (a non-player character's: yellow letters 0xEEF87F, their
// edges blended into what lies behind): the middle of the lines of such letters nearest above the
// body, within 200 rows of its top and 40 columns of its sides. False when none is drawn there.
bool FindNameAbove(const WindowShot& shot, const FigureBody& body, int& x, int& y);

// A figure of the material found as a person's eye finds it on the screen (the world between the
// quick-slot bar and the chat windows; the camera turned a step to the right while none shows) and,
// once it stands (drawn in the same place a tick later), clicked on its middle, again while done()
// does not hold (looked at before each look, up to looks of them). The client's line for a click holds
// picked when it took the figure ("on entity 0x00040001 803 "); a click that took something else is
// made again at the next look, and false comes with why (the last such line) when done() never held.
// The line of the last click goes to clicked.
bool ClickFigureUntil(ShownClient& client, uint32_t colour, const std::string& picked, const std::function<bool()>& done,
                      std::string& why, std::string* clicked = nullptr, int looks = 40);
// The body of the same figure in a later picture (its box moved by no more than a few pixels), or null.
const FigureBody* SameBody(const std::vector<FigureBody>& bodies, const FigureBody& was);
// The body of the colour that which() chooses of those in the world between the quick-slot bar and
// the chat windows (the largest first; a body of no pixels: none), once it stands: drawn in the same
// place in three pictures a tick apart (the camera follows the player, so a walk still on moves every
// figure). The last picture goes to shot; false when it never stands within 200 ticks.
bool StandingBody(ShownClient& client, uint32_t colour,
                  const std::function<FigureBody(const std::vector<FigureBody>&)>& which, WindowShot& shot,
                  FigureBody& body);
// The line the client wrote for a click made after the stderr offset from ("left click on entity ..."
// or "... on the ground ..."), waited for; empty when none came.
std::string ClickLineAfter(ShownClient& client, size_t from, unsigned button);

// The sample models' materials the tests look for.
constexpr uint32_t kWolfFur = 0x6E645A;     // mon_wolf_fur: 110, 100, 90
constexpr uint32_t kBlueCoat = 0x283278;    // npc_coat_blue (the banker, the travel merchant): 40, 50, 120
constexpr uint32_t kGreenCoat = 0x3C8C46;   // npc_coat_green (the merchant, the consigner): 60, 140, 70
constexpr uint32_t kRedCoat = 0xAA3228;     // npc_coat_red (the guide, the postman): 170, 50, 40

}  // namespace kit
