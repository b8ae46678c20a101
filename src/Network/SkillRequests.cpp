/*
 * Packs the erase window's request and the erase question's answer into bodies of 13 bytes and
 * passes both to SendSkillErase, which takes a pointer without a length.
 */
#include "Network/SkillRequests.h"

#include "Network/SkillMessages.h"
#include "Network/WorldMessageKit.h"

namespace {
constexpr size_t kSkillEraseSize = 13;
}

int SendSkillEraseRequest(const SkillEraseRequest& request) {
    worldmsg::Request block;
    block.U16(request.affect).U32(request.item.type).U32(request.item.id);
    block.U8(request.inventory).U8(request.slot).U8(request.mode);
    return SendSkillErase(block.Data().data());
}

int SendSkillEraseAnswer(uint16_t kind, bool yes) {
    worldmsg::Request block;
    // Four bytes are written first, so nine zeros complete the 13.
    block.U16(kind).U16(yes ? 1 : 0).Zeros(kSkillEraseSize - 4);
    return SendSkillErase(block.Data().data());
}
