#pragma once
// The numbers by which the model names windows and message boxes through the screen port: a window's
// registry id, a box's window id and kind (what answering the box does). The windows take their ids
// from here, so each number stands in one place.

namespace screens {

// Message boxes.
constexpr int kSystemBoxWindow = 277;  // the window id of the game's system boxes
constexpr int kInformationBoxKind = 9;  // OK alone: it only tells

}  // namespace screens
