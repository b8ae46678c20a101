// Feeds arbitrary image challenge notices (0x142B bodies) to window 257's picture step: the packed
// block is checked and unpacked and the image read, without a device to make the texture. Nothing
// may be read outside the notice, and no picture may come of it here.
#include "Interface3/Character/UIAutoSystem.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static CUIAutoSystem* window = new CUIAutoSystem(nullptr);
    // The notice as the network layer hands it over: exactly its 8012 bytes.
    std::vector<uint8_t> notice(data, data + (size < CUIAutoChallengeBase::kNoticeSize ? size : CUIAutoChallengeBase::kNoticeSize));
    notice.resize(CUIAutoChallengeBase::kNoticeSize);
    if (window->SetChallenge(notice.data(), notice.size()) || window->GetTexture()) __builtin_trap();
    return 0;
}
