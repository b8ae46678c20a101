#include "Network/AreaOccupationMessages.h"

#include "Interface3/Guild/UIAreaOccupyGuildWarNpcMgr.h"
#include "Interface3/Guild/UIAreaOccupyGuildWarNpc_Order.h"
#include "Network/MessageBody.h"
#include "Network/ProtocolRegistration.h"
#include "Network/SharedPackers.h"
#include "Network/WorldMessageKit.h"
#include "item/QrItem.h"

#include <algorithm>

namespace {

constexpr const char* kSubject = "Area War Error";

CUIAreaOccupyGuildWarNpcMgr* WarNpc() { return worldmsg::FindWindow<CUIAreaOccupyGuildWarNpcMgr>(); }

// The one-byte answers: the body holds at least the result code.
bool ShortOf(const MessageBody& body, uint32_t opcode, int32_t needed) {
    return MessageBodyTooShort(body, opcode, needed, kSubject);
}

}  // namespace

bool ReadApplicationPage(const MessageBody& body, AreaOccupyListPage& page) {
    constexpr int32_t kHeader = 8;
    if (!body.Has(0, kHeader)) return false;
    page.result = body.U8(0);
    page.page = body.U8(2);
    page.lastPage = body.U8(3);
    page.entries.clear();
    const int count = std::min({int(int16_t(body.U16(6))), AreaOccupyListPage::kMaxEntries,
                                (body.Size() - kHeader) / kAreaWarApplicationEntrySize});
    for (int i = 0; i < count; ++i) {
        const int32_t at = kHeader + i * kAreaWarApplicationEntrySize;
        AreaOccupyGuildEntry entry;
        entry.guildId = body.I32(at);
        entry.guildName = body.Text(at + 4, 18);
        entry.masterName = body.Text(at + 22, 21);
        entry.total = int16_t(body.U16(at + 43));
        entry.number = int16_t(body.U16(at + 45));
        entry.allyName = body.Text(at + 47, 18);
        const uint8_t bits = body.U8(at + 65);
        for (int area = 0; area < 3; ++area) {
            entry.areaFlags[area] = (bits >> area & 1) ? 1 : 0;
            entry.areaFlagCount += entry.areaFlags[area];
        }
        entry.count = int16_t(body.U16(at + 67));
        page.entries.push_back(entry);
    }
    return true;
}

bool ReadOrderList(const MessageBody& body, AreaOccupyOrderList& list) {
    if (!body.Has(0, kAreaWarOrderHeaderSize)) return false;
    list.result = body.U8(0);
    list.area = body.U8(1);
    list.count = body.I32(2);
    list.entries.clear();
    const int count = std::min({std::max(list.count, 0), AreaOccupyOrderList::kMaxEntries,
                                (body.Size() - kAreaWarOrderHeaderSize) / kAreaWarOrderEntrySize});
    for (int i = 0; i < count; ++i) {
        const int32_t at = kAreaWarOrderHeaderSize + i * kAreaWarOrderEntrySize;
        AreaOccupyOrderEntry entry;
        entry.order = body.U8(at);
        entry.first = int16_t(body.U16(at + 1));
        entry.second = body.I32(at + 3);
        entry.guildName = body.Text(at + 7, 18);
        entry.masterName = body.Text(at + 25, 21);
        entry.addedPoints = body.U16(at + 46);
        entry.tenths = body.U32(at + 48);
        list.entries.push_back(entry);
    }
    return true;
}

int Unflat_AreaWarOrder(CProtocolData* packet) {
    const MessageBody body(packet);
    AreaOccupyOrderList list;
    if (ShortOf(body, kAreaWarOrderOpcode, kAreaWarOrderHeaderSize) || !ReadOrderList(body, list)) return 1;
    if (CUIAreaOccupyGuildWarNpcMgr* war = WarNpc()) war->OnOrderList(list);
    return 0;
}

int Unflat_AreaWarState(CProtocolData* packet) {
    const MessageBody body(packet);
    if (ShortOf(body, kAreaWarStateOpcode, kAreaWarStateSize)) return 1;
    if (CUIAreaOccupyGuildWarNpcMgr* war = WarNpc()) war->OnWarState(body.U8(0), body.U8(1));
    return 0;
}

int Unflat_AreaWarApply(CProtocolData* packet) {
    const MessageBody body(packet);
    if (ShortOf(body, kAreaWarApplyOpcode, 1)) return 1;
    if (CUIAreaOccupyGuildWarNpcMgr* war = WarNpc()) war->OnApplyResult(body.U8(0));
    return 0;
}

int Unflat_AreaWarOwnApplication(CProtocolData* packet) {
    const MessageBody body(packet);
    if (ShortOf(body, kAreaWarOwnApplicationOpcode, 1)) return 1;
    if (CUIAreaOccupyGuildWarNpcMgr* war = WarNpc()) war->OnOwnApplicationResult(body.U8(0));
    return 0;
}

int Unflat_AreaWarApplications(CProtocolData* packet) {
    const MessageBody body(packet);
    AreaOccupyListPage page;
    if (ShortOf(body, kAreaWarApplicationsOpcode, 8) || !ReadApplicationPage(body, page)) return 1;
    if (CUIAreaOccupyGuildWarNpcMgr* war = WarNpc()) war->OnApplicationList(page);
    return 0;
}

int Unflat_AreaWarItem(CProtocolData* packet) {
    const MessageBody body(packet);
    if (ShortOf(body, kAreaWarItemOpcode, int32_t(QR_ITEM::kSize))) return 1;
    if (CUIAreaOccupyGuildWarNpcMgr* war = WarNpc()) war->OnApplicationItem(body.Bytes(0), QR_ITEM::kSize);
    return 0;
}

int Unflat_AreaWarItemRemoved(CProtocolData* packet) {
    const MessageBody body(packet);
    if (ShortOf(body, kAreaWarItemRemovedOpcode, kAreaWarItemRemovedSize)) return 1;
    if (CUIAreaOccupyGuildWarNpcMgr* war = WarNpc()) war->OnApplicationSlotCleared(body.U8(8), body.U8(9));
    return 0;
}

void RegisterAreaOccupationMessages(CDisposer& core) {
    struct Kind {
        uint32_t opcode;
        FlatFunc pack;
        UnflatFunc unpack;
    };
    static const Kind kKinds[] = {
        {kAreaWarStateOpcode, Flat_Bytes1, Unflat_AreaWarState},
        {kAreaWarApplyOpcode, Flat_Bytes6, Unflat_AreaWarApply},
        {kAreaWarOwnApplicationOpcode, Flat_Bytes1, Unflat_AreaWarOwnApplication},
        {kAreaWarApplicationsOpcode, Flat_Bytes1, Unflat_AreaWarApplications},
        {kAreaWarOrderOpcode, Flat_Bytes1, Unflat_AreaWarOrder},
        {kAreaWarItemOpcode, Flat_Empty, Unflat_AreaWarItem},
        {kAreaWarItemRemovedOpcode, Flat_Empty, Unflat_AreaWarItemRemoved},
    };
    for (const Kind& kind : kKinds) RegisterProtocolKind(core, kind.opcode, kind.pack, kind.unpack, kProtoFlagLink0);
}
