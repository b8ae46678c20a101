#include "Interface3/Guild/UIGuildMsgManager.h"

#include "EntityObject/PlayerEntity.h"
#include "Interface3/Chat/ChatWindows.h"
#include "Interface3/Guild/GuildDataManager.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemSlotManager.h"
#include "Network/Disposer.h"
#include "Network/NuvorID.h"
#include "tables/TextMgr.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

uint32_t MsgU32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

std::string MsgField(const uint8_t* p, size_t size) {
    const char* text = reinterpret_cast<const char*>(p);
    return std::string(text, strnlen(text, size));
}

std::string MsgText(int number) {
    CTextMgr* texts = CTextMgr::GetInstance();
    const char* text = texts ? texts->GetText(number) : nullptr;
    return text ? text : "";
}

void MsgPost(const std::string& line) {
    if (CChatWindows* chat = CChatWindows::GetInstance()) chat->AddMessage(line, 12);
}

bool MsgSend(uint32_t opcode, const uint8_t* block) {
    CDisposer* core = CDisposer::GetInstance();
    return core && core->SendProtocol(opcode, block, g_NullNuvorID2) == 0;
}

}  // namespace

CUIGuildMsgManager::Post CUIGuildMsgManager::Post::Parse(const uint8_t* r) {
    Post post;
    post.id = MsgU32(r);
    post.title = MsgField(r + 4, 21);
    post.number = r[25];
    post.choice = MsgU32(r + 26);
    post.text = MsgField(r + 30, 101);
    return post;
}

CUIGuildMsgManager::Letter CUIGuildMsgManager::Letter::Parse(const uint8_t* r) {
    Letter letter;
    letter.name = MsgField(r + 12, 21);
    letter.itemType = MsgU32(r + 33);
    letter.time = int32_t(MsgU32(r + 38));
    return letter;
}

void CUIGuildMsgManager::Redraw() {
    if (!g_pGuildDataMgr) return;
    m_shownNotice = g_pGuildDataMgr->guildMessage;
    m_shownText2 = g_pGuildDataMgr->guildMessage2;
}

void CUIGuildMsgManager::ReportResult(int code) { MsgPost(MsgText(ResultText(code))); }

bool CUIGuildMsgManager::RequestSetNotice(const std::string& text) {
    if (text.empty()) {
        ReportResult(1);
        return false;
    }
    uint8_t block[101] = {};
    std::memcpy(block, text.data(), std::min<size_t>(text.size(), GuildDataManager::kGuildMessageMax));
    if (!MsgSend(0x2116, block)) {
        ReportResult(3);
        return false;
    }
    m_pendingNotice = text.substr(0, GuildDataManager::kGuildMessageMax);
    m_shownNotice = m_pendingNotice;
    return true;
}

void CUIGuildMsgManager::OnNoticeAnswer(int result) {
    if (result == 0) {
        if (g_pGuildDataMgr) g_pGuildDataMgr->SetGuildMessage(m_pendingNotice.c_str());
        Redraw();
        return;
    }
    m_shownNotice = g_pGuildDataMgr ? g_pGuildDataMgr->guildMessage : std::string();
    ReportResult(result);
}

void CUIGuildMsgManager::OnResult(int result) {
    if (result != 0) ReportResult(result);
}

void CUIGuildMsgManager::OnPostList(int result, int count, const uint8_t* records) {
    if (result != 0) return ReportResult(result);
    m_posts.clear();
    for (int i = 0; i < std::min(count, kPostsMax); ++i) m_posts.push_back(Post::Parse(records + Post::kWireSize * i));
}

void CUIGuildMsgManager::OnLetterList(int result, int count, const uint8_t* records) {
    m_letterListPending = false;
    if (result != 0) return ReportResult(result);
    m_letters.clear();
    for (int i = 0; i < std::min(count, kLettersMax); ++i)
        m_letters.push_back(Letter::Parse(records + Letter::kWireSize * i));
}

bool CUIGuildMsgManager::RequestLetterList(int page) {
    if (m_letterListPending) return false;
    const uint8_t block[1] = {uint8_t(page)};
    if (!MsgSend(0x211E, block)) return false;
    m_letterPage = page;
    m_letterListPending = true;
    return true;
}

bool CUIGuildMsgManager::RequestGradeRight(uint32_t value) {
    if (!g_pGuildDataMgr || int32_t(value) == g_pGuildDataMgr->gradeSetting) return false;
    uint8_t block[4];
    for (int i = 0; i < 4; ++i) block[i] = uint8_t(value >> (8 * i));
    return MsgSend(0x2120, block);
}

bool CUIGuildMsgManager::SetParcelSlot(int index, const ParcelSlot& slot) {
    if (index < 0 || index >= kParcelSlots) return false;
    m_parcel[size_t(index)] = slot;
    m_parcel[size_t(index)].used = true;
    return true;
}

bool CUIGuildMsgManager::SendParcel() {
    uint8_t block[1 + kParcelEntries * 10] = {};
    int count = 0;
    for (const ParcelSlot& slot : m_parcel) {
        if (!slot.used) continue;
        uint8_t* e = block + 1 + 10 * count++;
        for (int i = 0; i < 4; ++i) {
            e[i] = uint8_t(slot.typeWord >> (8 * i));
            e[4 + i] = uint8_t(slot.id >> (8 * i));
        }
        e[8] = slot.inventory;
        e[9] = slot.slot;
    }
    if (count == 0) return false;
    block[0] = uint8_t(count);
    return MsgSend(0x211C, block);
}

void CUIGuildMsgManager::OnParcelAnswer(int result, int count, const uint8_t* entries) {
    if (result != 0) {
        m_parcel.fill(ParcelSlot{});
        return ReportResult(result);
    }
    int inParcel = 0;
    for (const ParcelSlot& slot : m_parcel) inParcel += slot.used ? 1 : 0;
    // The items the server gave back stay in the inventory.
    for (int i = 0; i < std::min(count, kParcelEntries); ++i) {
        const uint32_t kind = MsgU32(entries + 10 * i), id = MsgU32(entries + 10 * i + 4);
        for (ParcelSlot& slot : m_parcel)
            if (slot.used && slot.typeWord == kind && slot.id == id) slot = ParcelSlot{};
    }
    int sent = 0;
    NuvorItemSlotManager* items = g_pPlayerEntity ? g_pPlayerEntity->GetItemSlotManager() : nullptr;
    for (ParcelSlot& slot : m_parcel) {
        if (!slot.used) continue;
        ++sent;
        if (items)
            if (NuvorItem* item = items->FindItemByItemId(slot.id))
                items->DeleteSlotItem(item, __LINE__, __FILE__, "Guild Parcel Sent");
        slot = ParcelSlot{};
    }
    char line[256];
    std::snprintf(line, sizeof line, "%d/%d%s", sent, inParcel, MsgText(7752).c_str());
    MsgPost(line);
    RequestLetterList(m_letterPage);
}
