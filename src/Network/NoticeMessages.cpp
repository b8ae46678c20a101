/*
 * Turns four server notices into a box, a posted line, a protocol-error display or a window
 * delivery. RegisterNoticeProtocols ties each opcode to its handler, with no packer. Each handler
 * checks the body length before it reads a field, and a short body ends it with no other effect.
 * The play-period handler also leaves its quiet flag in a global.
 */
#include "Network/NoticeMessages.h"

#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"
#include "Network/Disposer.h"
#include "Network/MessageBody.h"
#include "Network/ProtocolRegistration.h"
#include "Network/WorldMessageKit.h"
#include "platform/Clock.h"
#include "tables/TextMgr.h"

#include <cstdio>
#include <string>

bool g_PlayPeriodQuiet = false;

namespace {
constexpr int kNoticeBoxKind = 33;
}

using worldmsg::Text;

int Unflat_NoticeBox(CProtocolData* packet) {
    MessageBody body(packet);
    if (MessageBodyTooShort(body, RCM_NOTICE_BOX, 1, "Notice Error")) return 0;
    const int code = body.U8(0);
    if (code == 0) return 0;
    // Code 3 picks text 500003; codes from 7 up share 500007, so the number in brackets still
    // tells them apart.
    const int textNumber = code <= 6 ? 500000 + code : 500007;
    char line[512];
    // Texts 500001 to 500007.
    std::snprintf(line, sizeof line, "%s (%d)", Text(textNumber), code);
    // A blocking box owned by the notice's identity, in the upper quarter of the screen.
    screens::Box box;
    box.kind = kNoticeBoxKind;
    box.owner1 = 0x10000;
    box.owner2 = code | 7000;
    box.text = line;
    box.place = screens::BoxPlace::UpperQuarter;
    screens::ShowBox(box);
    return 0;
}

int Unflat_NoticePlayPeriod(CProtocolData* packet) {
    MessageBody body(packet);
    if (MessageBodyTooShort(body, RCM_NOTICE_PLAY_PERIOD, kPlayPeriodNoticeSize, "Notice Error")) return 0;
    const std::string kind = body.Text(0, 16 + 1).substr(0, 16);
    const int32_t value = body.I32(16);
    const bool quiet = body.U8(20) != 0;
    char line[512] = "";
    // The kind is compared with loaded table texts, so the match depends on the text table's
    // content.
    if (kind == Text(500016)) {
        // At 18:20 this gives 6, as minutes are ignored. A value above 7 or below 0 leaves the
        // line empty and nothing is posted.
        const int hoursLeft = 24 - plat::GetLocalTime().hour;
        if (value != 0 && value <= 7)
            std::snprintf(line, sizeof line, "%s %d%s %d%s", Text(500008), value, Text(500019), hoursLeft, Text(500020));
        else if (value == 0)
            std::snprintf(line, sizeof line, "%s", Text(500018));
    } else if (kind == Text(500017) || value > 0) {
        // Whole division drops the remainder: 150 shows as 2.
        std::snprintf(line, sizeof line, "%s %d%s", Text(500014), value / 60, Text(500015));
    }
    // Stored before the early return, so a quiet notice still sets it and the next ordinary one
    // clears it.
    g_PlayPeriodQuiet = quiet;
    if (quiet || line[0] == '\0') return 0;
    screens::PostLine(line, 6);
    return 0;
}

int Unflat_NoticeProtocolError(CProtocolData* packet) {
    MessageBody body(packet);
    if (MessageBodyTooShort(body, RCM_NOTICE_PROTOCOL_ERROR, 8, "Notice Error")) return 0;
    if (CDisposer* core = CDisposer::GetInstance()) {
        core->ShowProtocolError(body.I32(0), body.U32(4));
        core->protocolErrorShown = true;
    }
    return 0;
}

int Unflat_RollingBanner(CProtocolData* packet) {
    MessageBody body(packet);
    if (MessageBodyTooShort(body, RCM_ROLLING_BANNER, kRollingBannerNoticeSize, "Rolling Banner")) return 0;
    // Passes the body's actual size, which may differ from the minimum checked above.
    screens::Deliver(screens::kRollingBannerWindow, notices::kBannersChanged, body.Bytes(0), size_t(body.Size()));
    return 0;
}

void RegisterNoticeProtocols(CDisposer& core) {
    RegisterProtocolKind(core, RCM_ROLLING_BANNER, nullptr, Unflat_RollingBanner, kProtoFlagLink0);
    RegisterProtocolKind(core, RCM_NOTICE_BOX, nullptr, Unflat_NoticeBox, kProtoFlagLink0);
    RegisterProtocolKind(core, RCM_NOTICE_PLAY_PERIOD, nullptr, Unflat_NoticePlayPeriod, kProtoFlagLink0);
    RegisterProtocolKind(core, RCM_NOTICE_PROTOCOL_ERROR, nullptr, Unflat_NoticeProtocolError, kProtoFlagLink0);
}
