#include "Interface/InputServices.h"


PlayerCommandHandlerClass* gPlayerCommandHandler = nullptr;

PlayerCommandHandlerClass::PlayerCommandHandlerClass() { gPlayerCommandHandler = this; }

PlayerCommandHandlerClass::~PlayerCommandHandlerClass() {
    if (gPlayerCommandHandler == this) gPlayerCommandHandler = nullptr;
}

namespace {
// Set-1 scan code -> key number.
constexpr uint8_t kScanToKey[128] = {
    0,   27,  '1', '2', '3', '4', '5', '6', '7', '8', '9', '0', '-', '=', 127, 9,            // 0x00
    'q', 'w', 'e', 'r', 't', 'y', 'u', 'i', 'o', 'p', '[', ']', 13,  133, 'a', 's',         // 0x10
    'd', 'f', 'g', 'h', 'j', 'k', 'l', ';', '\'', '`', 134, '\\', 'z', 'x', 'c', 'v',    // 0x20
    'b', 'n', 'm', ',', '.', '/', 134, '*', 132, 32,  208, 135, 136, 137, 138, 139,         // 0x30
    140, 141, 142, 143, 144, 207, 0,   151, 128, 150, '-', 130, '5', 131, '+', 152,         // 0x40
    129, 149, 147, 148, 0,   0,   0,   145, 146, 0,   0,   0,   0,   0,   0,   0,           // 0x50
    0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,           // 0x60
    0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,           // 0x70
};
}  // namespace

int KeyboardManagerClass::ScanCodeToKey(intptr_t lParam) {
    const uint32_t scan = (uint32_t(lParam) >> 16) & 0xFF;
    return scan > 127 ? 0 : kScanToKey[scan];
}
