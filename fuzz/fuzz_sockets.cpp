// Runs the item manager's socket code and the small item rules beside it on arbitrary input: a
// program of up to 24 steps, each led by a byte that picks the step. Steps feed 0x2311 answers and
// socket notices (a length byte, then the body), change the scripts of the item tables (weapon,
// armour, shield, costume, socket stone and etc item), and ask the rules about items made from them
// with the input's options and attributes: socket counts and records, socket groups, trade and
// split rules, option counts, defence bonuses of the local player's equipment, error texts, the
// socket request, and the info boxes' lines. A data folder holds the item tables, one record each.
#include "FuzzQuiet.h"
#include "FuzzItems.h"
#include "FuzzScratch.h"
#include "EntityManager/EntityFactory.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/UIMgr.h"
#include "Interface3/Chat/ChatWindows.h"
#include "Interface3/MainInterface/UIInfoBox.h"
#include "Interface3/MainInterface/UIInfoBoxSetItem.h"
#include "Interface3/MainInterface/UIInfoBoxSetItemOption.h"
#include "Network/Disposer.h"
#include "Network/ItemProcessProtocols.h"
#include "Network/ProtocolData.h"
#include "app/base/BugReport.h"
#include "item/ItemAttributes.h"
#include "item/ItemScript.h"
#include "item/ItemScriptManager.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"
#include "platform/MessageBox.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

volatile uint64_t g_socketSink = 0;

// The script types the tables hold: weapon, armour, shield, costume, two socket stones, an etc item.
constexpr uint32_t kSocketScriptTypes[] = {0x280001, 0x290001, 0x380001, 0x490001, 0x2A0001, 0x2A0002, 0x2B0001};

class SocketReader {
public:
    SocketReader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    uint8_t Byte() { return m_at < m_size ? m_data[m_at++] : 0; }
    int32_t Int() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= uint32_t(Byte()) << (8 * i);
        return int32_t(v);
    }
    std::vector<uint8_t> Block() {
        const size_t length = Byte();
        std::vector<uint8_t> b;
        for (size_t i = 0; i < length && More(); ++i) b.push_back(Byte());
        return b;
    }
    bool More() const { return m_at < m_size; }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
};

struct SocketWorld {
    fuzzkit::QuietReports reports;
    fuzzkit::SilentBoxes boxes;
    CProtocolDataPool pool{16, 4};
    CDisposer core{0, 20000};
    CEntityFactory factory;  // the players' slot managers come from it
    std::unique_ptr<CChatWindows> chat = std::make_unique<CChatWindows>();
    std::unique_ptr<CUIMgr> ui;
    std::unique_ptr<NuvorItemManager> items;
    std::unique_ptr<CPlayer> player;
    CUIInfoBox* infoBox = nullptr;

    SocketWorld() {
        SetBugReportSink(&reports);
        plat::SetMessageBoxResponder(&boxes);
        RegisterItemProcessProtocols(core);
        const std::string folder = fuzzkit::Scratch("fuzz-sockets");
        fuzzkit::WriteItemData(folder, {{"ItemWeapon.bin", {0x280001}},
                                        {"ItemArmor.bin", {0x290001}},
                                        {"ItemShield.bin", {0x380001}},
                                        {"ItemCostume.bin", {0x490001}},
                                        {"ItemSocket.bin", {0x2A0001, 0x2A0002}},
                                        {"ItemEtc.bin", {0x2B0001}}});
        items = std::make_unique<NuvorItemManager>(folder, 0);
        ui = std::make_unique<CUIMgr>(false);
        infoBox = new CUIInfoBox(ui.get(), 100, 100, 100, 100);
        ui->AddWindow(infoBox);
        ui->AddWindow(new CUIInfoBoxSetItem(ui.get(), 100, 100, 100, 100));
        ui->AddWindow(new CUIInfoBoxSetItemOption(ui.get(), 100, 100, 100, 100));
        player = std::make_unique<CPlayer>();
        player->SetCharacterId(7);
        g_pPlayerEntity = player.get();
    }

    CItemScript* Script(uint8_t pick) const {
        CItemScriptManager* scripts = items->GetItemScriptManager();
        return scripts ? scripts->Find(int(kSocketScriptTypes[pick % std::size(kSocketScriptTypes)])) : nullptr;
    }

    // An item of a script, with the item id (1-4, as the answers name them) and the input's kind,
    // options and attributes; null when the tables lack the script.
    std::unique_ptr<NuvorItem> Item(SocketReader& in) const {
        CItemScript* script = Script(in.Byte());
        if (!script) return nullptr;
        auto item = std::make_unique<NuvorItem>(NuvorID2(uint32_t(script->type), 1 + in.Byte() % 4), script);
        static const int kKinds[] = {1, 12, 13, 18, 22, 23, 85, 88, 96, 97, 109, 117, 228, 233, 253, 0, 40};
        item->SetAttribute(IAT_ITEM_TYPE, kKinds[in.Byte() % std::size(kKinds)]);
        item->SetAttribute(IAT_DESCRIPTION, in.Byte() % 22);
        const uint8_t timer = in.Byte();
        item->SetAttribute(IAT_TIMER_TYPE, timer & 1 ? int(kTimerNone) : timer % 3 == 0 ? 0 : 5);
        item->SetOption(75, in.Byte() % 7);  // the socket digit
        item->SetOption(76, in.Byte() % 4);  // the trade flags
        item->SetOption(87, in.Byte() % 3);  // the equipment bonus
        item->SetAttribute(20, in.Byte());   // defence
        item->SetAttribute(146, in.Byte() & 1);
        return item;
    }
};

SocketWorld& Sockets() {
    static SocketWorld* world = new SocketWorld();
    return *world;
}

void SocketStep(SocketWorld& w, SocketReader& in) {
    NuvorItemManager& items = *w.items;
    uint64_t sum = 0;
    switch (in.Byte() % 12) {
        case 0: {
            std::vector<uint8_t> body = in.Block();
            CProtocolData packet = CProtocolData::Wrap(int32_t(body.size()), body.data());
            Unflat_ItemProcess(&packet);
            break;
        }
        case 1: {
            std::vector<uint8_t> body = in.Block();
            items.ApplySocketChange(body.data(), body.size());
            break;
        }
        case 2: {
            std::vector<uint8_t> body = in.Block();
            items.ClearSocketEntry(body.data(), body.size());
            break;
        }
        case 3: {
            // A script's socket number, fixed count, stone group or attribute types change.
            CItemScript* script = w.Script(in.Byte());
            const uint8_t what = in.Byte();
            const int32_t value = in.Int();
            if (!script) break;
            if (auto* s = dynamic_cast<CWeaponScript*>(script)) s->maxSocketMask = value;
            if (auto* s = dynamic_cast<CArmorScript*>(script)) s->maxSocketMask = value;
            if (auto* s = dynamic_cast<CShieldScript*>(script)) s->maxSocketMask = value;
            if (auto* s = dynamic_cast<CCostumeScript*>(script)) s->socketCount = value % 8;
            if (auto* s = dynamic_cast<CSocketScript*>(script)) s->costumeOptionType = value % 4;
            script->attributeTypes[what % 6] = int16_t(what & 0x80 ? 151 : value & 0xFF);
            break;
        }
        case 4: {
            std::unique_ptr<NuvorItem> item = w.Item(in);
            const int index = int(in.Byte() % 8) - 1;
            if (!item) break;
            // (The count follows the server's socket option where the script has no socket number.)
            const int count = items.GetSocketCount(item.get());
            sum += uint64_t(count) + items.HasSocketInfo(item.get()) + items.GetSocketedItemType(item.get(), index) +
                   items.IsSocketBroken(item.get(), index) + items.GetTradeRestriction(item.get()) +
                   NuvorItemManager::CanDivideItem(item.get()) + uint64_t(NuvorItemManager::CountOptions(item.get())) +
                   items.GetSocketOwnerType(item->GetId().id);
            if (const SocketRecord* record = items.GetSocketInfo(item.get()))
                if (record->count > SocketRecord::kEntries) std::abort();
            if (index & 1) items.ClearSocketEntry(item.get(), index);
            if (index == 6) items.RemoveSocketInfo(item.get());
            break;
        }
        case 5: {
            std::unique_ptr<NuvorItem> item = w.Item(in);
            std::unique_ptr<NuvorItem> stone = w.Item(in);
            sum += items.IsSocketGroupTaken(item.get(), stone.get(), int(in.Byte() % 8) - 1);
            break;
        }
        case 6: {
            const int kind = in.Byte();
            const int count = items.GetMaxSocketCount(kind, kSocketScriptTypes[in.Byte() % std::size(kSocketScriptTypes)]);
            sum += uint64_t(count) + NuvorItemManager::IsSocketEquipKind(kind);
            break;
        }
        case 7: {
            const int code = in.Byte();
            sum += uint64_t(NuvorItemManager::ItemProcessErrorText(code));
            items.ShowItemProcessError(code);
            break;
        }
        case 8: {
            std::unique_ptr<NuvorItem> item = w.Item(in);
            sum += items.RequestSocketInfo(item.get(), uint32_t(in.Int()));
            break;
        }
        case 9: {
            // The local player's equipment, then the defence bonuses of its class.
            NuvorItemSlotManager* slots = w.player->GetItemSlotManager();
            if (!slots) std::abort();
            slots->Reset();
            slots->SetOwner(w.player.get());
            for (int slot : {0, 1, 2, 3, 4, 6}) {
                std::unique_ptr<NuvorItem> item = w.Item(in);
                if (item && slots->SetItem(0, slot, item.get(), nullptr)) item.release();
            }
            std::unique_ptr<NuvorItem> shield = w.Item(in);
            const uint32_t playerType = 0x30000 | in.Byte();
            sum += uint64_t(items.GetShieldDefenceBonus(playerType, shield.get())) +
                   uint64_t(items.GetShieldMagicDefenceBonus(playerType, shield.get())) +
                   uint64_t(items.GetEquipDefenceBonus(playerType)) + uint64_t(items.GetEquipMagicDefenceBonus(playerType));
            slots->Reset();
            slots->PurgeDeletedItems();
            break;
        }
        case 10: {
            std::unique_ptr<NuvorItem> item = w.Item(in);
            const int a = in.Byte(), b = in.Byte();
            items.ShowSetItemInfo(item.get(), a, b);
            items.ShowSetItemOptionInfo(item.get(), a);
            if (item) {
                screens::InfoText lines;
                sum += uint64_t(items.AddScriptAttributeLine(item->GetScript(), &lines, a));
                sum += uint64_t(items.AddItemAttributeLine(item.get(), &lines, a, b % 3));
                sum += lines.lines.size();
                items.ShowTextInfoBox(a & 1 ? "" : "a line");
                sum += items.GetItemIconTexture(item.get()) != nullptr;
            }
            break;
        }
        default: {
            std::unique_ptr<NuvorItem> item = w.Item(in);
            if (item) sum += !items.GetItemIconRef(item.get()).IsNull();
            break;
        }
    }
    g_socketSink = g_socketSink + sum;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SocketWorld& world = Sockets();
    // Every input starts from the scripts as the tables made them.
    for (uint8_t pick = 0; pick < std::size(kSocketScriptTypes); ++pick)
        if (CItemScript* script = world.Script(pick)) {
            if (auto* s = dynamic_cast<CWeaponScript*>(script)) s->maxSocketMask = 0;
            if (auto* s = dynamic_cast<CArmorScript*>(script)) s->maxSocketMask = 0;
            if (auto* s = dynamic_cast<CShieldScript*>(script)) s->maxSocketMask = 0;
            if (auto* s = dynamic_cast<CCostumeScript*>(script)) s->socketCount = 0;
            if (auto* s = dynamic_cast<CSocketScript*>(script)) s->costumeOptionType = 0;
            for (int16_t& type : script->attributeTypes) type = 0;
        }
    SocketReader in(data, size);
    for (int step = 0; step < 24 && in.More(); ++step) SocketStep(world, in);
    return 0;
}
