#include "Sheet3/PlayerCreateSheet.h"

#include "Network/Disposer.h"
#include "Network/login_func.h"
#include "Frame/DocFrameManager.h"

void PlayerCreateSheet::BuildCreateBlock(uint8_t (&block)[kCreateBlockSize]) const {
    WriteTextField(block, 21, name.substr(0, kNameCopyMax));
    for (int i = 0; i < 4; ++i) block[21 + i] = static_cast<uint8_t>(typeWord >> (8 * i));
    block[25] = style;
    block[26] = variant;
    uint32_t appearance = static_cast<uint32_t>(appearanceChoice);
    for (int i = 0; i < 4; ++i) block[27 + i] = static_cast<uint8_t>(appearance >> (8 * i));
}

bool PlayerCreateSheet::SendCreate() {
    if (sent) return false;
    CDisposer* core = CDisposer::GetInstance();
    if (!core) return false;
    uint8_t block[kCreateBlockSize];
    BuildCreateBlock(block);
    if (core->SendProtocol(RCM_CHAR_CREATE, block, g_NullNuvorID2) != 0) return false;
    sent = true;
    return true;
}

int PlayerCreateSheet::CreateErrorText(int32_t result) {
    switch (result) {
        case 16: return 209;
        case 40: case -190: return 211;
        case 42: case -192: return 213;
        case -100: return 1000001;
        default: return 1000006;
    }
}

void PlayerCreateSheet::ShowCreateError(int32_t result) {
    lastErrorText = CreateErrorText(result);
    sent = false;
}

void PlayerCreateSheet::ReturnToSelect() {
    sent = false;
    style = 0;
    variant = 0;
    if (DocFrameManagerClass2* frames = DocFrameManagerClass2::GetInstance()) frames->RequestSheet(SHEET_SELECT_PLAYER);
}
