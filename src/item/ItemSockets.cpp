// Sockets and the small item rules many windows share, on the item manager.
#include "item/NuvorItemManager.h"
#include "app/base/BugReport.h"
#include "app/state/ContentsManager.h"

#include "EntityObject/PlayerEntity.h"
#include "EntityObject/MouseHandler.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"
#include "EngineLib/Src/render/Nuvor3D.h"
#include "Network/Disposer.h"
#include "Network/ItemProcessProtocols.h"
#include "Network/NetLocker.h"
#include "item/ItemAttributes.h"
#include "item/ItemInfoBox.h"
#include "item/ItemScript.h"
#include "item/ItemScriptManager.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemSlotManager.h"
#include "tables/CraftingTableSchemas.h"
#include "tables/ItemDataTables.h"
#include "tables/ItemClassTables.h"
#include "tables/TextMgr.h"
#include "utility/ImageRegistry.h"
#include "utility/TextureHandles.h"

#include <cstring>

namespace {

// The option that says which digit of the script's socket number applies to this particular item;
// GetSocketCount reads it.
constexpr int kOptionSocketDigit = 75;
// Only the two lowest bits are looked at here, in CanDivideItem.
constexpr int kOptionTradeFlags = 76;
// None of the fixed attribute lists fills this number, so it reaches a script through one of the
// table's AttributeType columns. GetTradeRestriction looks for it among those types.
constexpr int kAttributeNotTrade = 151;
constexpr int kAttributeDefence = 20;
// The item tables fill this attribute from their Durability column. EquipBonus treats 0 as an item
// that counts without a look at option 87.
constexpr int kAttributeEquipFlag = 146;
constexpr int kOptionEquipBonus = 87;
constexpr int kItemProcessMessageType = 12;

// Puts the number together byte by byte, lowest first, so p needs no alignment and the result does
// not depend on the machine's byte order. Four readable bytes are the caller's duty.
uint32_t U32At(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

// Kinds whose socket count is one fixed number from the costume script, not a digit of a socket
// number. None of them is also an IsSocketEquipKind kind.
bool IsFixedSocketKind(int kind) { return kind == 85 || kind == 88 || kind == 96 || kind == 109 || kind == 117; }

// The socket number of an equipment script: its digits are the socket counts of the item's variants.
int SocketNumberOf(const CItemScript* script) {
    // A dynamic_cast of a null pointer gives null, so a missing script falls through to 0 just
    // like a script of another class.
    if (auto* w = dynamic_cast<const CWeaponScript*>(script)) return w->maxSocketMask;
    if (auto* a = dynamic_cast<const CArmorScript*>(script)) return a->maxSocketMask;
    if (auto* s = dynamic_cast<const CShieldScript*>(script)) return s->maxSocketMask;
    return 0;
}

// 0 for a null script and for any script that is not a costume's, so callers need no check of
// their own.
int FixedSocketCountOf(const CItemScript* script) {
    auto* costume = dynamic_cast<const CCostumeScript*>(script);
    return costume ? costume->socketCount : 0;
}

// The socket group of a socket stone.
int SocketGroupOf(const CItemScript* script) {
    auto* stone = dynamic_cast<const CSocketScript*>(script);
    return stone ? stone->costumeOptionType : 0;
}

// Null both when the script manager does not exist yet and when the type has no script.
CItemScript* ScriptOf(uint32_t type) {
    CItemScriptManager* scripts = GetItemScriptManager();
    return scripts ? scripts->Find(int(type)) : nullptr;
}

struct ProcessErrorRow {
    int code;
    int text;
};
// Searched from the start, so the order of rows is free; 55 and 56 stand beside the codes whose
// text they share. Codes without a row, such as 21 or 53, have no text number.
constexpr ProcessErrorRow kProcessErrors[] = {
    {1, 6470},  {2, 6471},  {3, 1101},  {4, 1101},  {55, 1101}, {5, 6477},  {6, 6478},  {7, 6472},  {8, 6473},
    {9, 6474},  {10, 2102}, {11, 6492}, {12, 5014}, {13, 2310}, {14, 6493}, {15, 6494}, {16, 6495}, {17, 2312},
    {18, 1105}, {19, 6496}, {20, 6497}, {22, 600030}, {23, 6525}, {24, 6511}, {25, 6512}, {26, 6513}, {27, 6514},
    {28, 6515}, {29, 6516}, {30, 6517}, {31, 6518}, {32, 6519}, {33, 6520}, {34, 6521}, {35, 6522}, {36, 6523},
    {37, 6524}, {38, 6534}, {39, 6535}, {56, 6535}, {40, 6536}, {41, 6537}, {42, 6538}, {43, 6559}, {44, 6560},
    {45, 6561}, {46, 6562}, {47, 6563}, {48, 6564}, {49, 6565}, {50, 6566}, {51, 6567}, {52, 6575}, {58, 6800},
};

}  // namespace

// Nothing is changed when the block is too short, and bytes beyond the expected size are ignored.
// The single length check covers every read below, so kAnswerSize must not be less than the 14
// head bytes plus 9 for each entry.
bool SocketAnswer::Read(const uint8_t* bytes, size_t length) {
    if (!bytes || length < SocketRecord::kAnswerSize) return false;
    result = bytes[0];
    ownerValue = U32At(bytes + 1);
    itemType = U32At(bytes + 5);
    itemId = U32At(bytes + 9);
    count = bytes[13];
    for (int i = 0; i < SocketRecord::kEntries; ++i) {
        // An entry is one index byte followed by two 4-byte numbers. Entry 2 starts at 14 + 18 =
        // 32, with its item type at 33 and its state at 37.
        const uint8_t* e = bytes + 14 + 9 * i;
        entries[i].index = e[0];
        entries[i].itemType = int32_t(U32At(e + 1));
        entries[i].state = int32_t(U32At(e + 5));
    }
    return true;
}

int NuvorItemManager::ItemProcessErrorText(int code) {
    for (const ProcessErrorRow& row : kProcessErrors)
        if (row.code == code) return row.text;
    return 0;
}

// The text stays empty when the code has no row, the text manager does not exist or it has no such
// text; the line is posted in each case.
void NuvorItemManager::ShowItemProcessError(int code) {
    std::string text;
    if (const int number = ItemProcessErrorText(code))
        if (CTextMgr* texts = CTextMgr::GetInstance())
            if (const char* t = texts->GetText(number)) text = t;
    screens::PostLine(text.c_str(), kItemProcessMessageType);
}

// Written as separate ranges, these add up to kinds 1 to 18, 228 to 235, and 253.
bool NuvorItemManager::IsSocketEquipKind(int kind) {
    return (kind >= 1 && kind <= 12) || (kind >= 233 && kind <= 235) || (kind >= 13 && kind <= 17) ||
           (kind >= 228 && kind <= 232) || kind == 18 || kind == 253;
}

// Works from a kind and type alone, for cases where there is no item at hand to ask GetSocketCount
// about.
int NuvorItemManager::GetMaxSocketCount(int kind, uint32_t type) const {
    CItemScript* script = m_scripts ? m_scripts->Find(int(type)) : nullptr;
    int n = 0;
    if (IsSocketEquipKind(kind)) n = SocketNumberOf(script);
    // For these kinds n is still 0, since the test above does not take them, so the answer comes
    // from the costume script.
    if (IsFixedSocketKind(kind) && script && n == 0) return FixedSocketCountOf(script);
    char digits[16];
    std::snprintf(digits, sizeof digits, "%d", n);
    // Returns the first digit from 1 to 9, reading from the left: a socket number of 321 gives 3,
    // and 0 gives 0. This is the highest count as long as the number starts with its largest
    // digit.
    for (int i = 0; i < 5 && digits[i]; ++i)
        if (digits[i] > '0' && digits[i] <= '9') return digits[i] - '0';
    return 0;
}

// The count of this one item, where GetMaxSocketCount speaks for the type: the socket number is
// shared by all items of the type, and option 75 picks the digit that belongs to this one.
int NuvorItemManager::GetSocketCount(const NuvorItem* item) const {
    if (!item) return 0;
    const int kind = item->GetAttribute(IAT_ITEM_TYPE);
    CItemScript* script = item->GetScript();
    if (IsSocketEquipKind(kind)) {
        if (!script) return 0;
        // Beyond the socket number's digits the count is 0, whatever the option says.
        return SocketMaskDigit(SocketNumberOf(script), item->GetOption(kOptionSocketDigit));
    }
    // The script is not checked for null here because FixedSocketCountOf turns a null into 0.
    if (kind == 22 || kind == 23 || kind == 97 || IsFixedSocketKind(kind)) return FixedSocketCountOf(script);
    return 0;
}

// recipeId is written only when true is returned, so a caller must not read it after a false.
bool NuvorItemManager::FindTranscendenceRecipe(uint32_t itemType, int32_t& recipeId) const {
    const CItemScriptManager* scripts = GetItemScriptManager();
    const uint8_t* record = scripts ? scripts->GetTranscendenceRecipes().FindByMaterial(int(itemType)) : nullptr;
    if (!record) return false;
    recipeId = int32_t(RecordField(TranscendenceRacipeTableLayout(), record, "ID"));
    return true;
}

// Sends the question and returns at once. The answer arrives through OnSocketAnswer, which stores
// it and releases the lock taken here.
bool NuvorItemManager::RequestSocketInfo(const NuvorItem* item, uint32_t ownerValue) {
    if (!item) return false;
    CDisposer* core = CDisposer::GetInstance();
    if (!core) return false;
    const SocketInfoRequest block{ownerValue, item->GetId().type, item->GetId().id};
    // A result other than 0 means the request did not go out. The lock is taken only after this
    // check, because without a request no answer would come to release it.
    if (core->SendProtocol(RCM_ITEM_PROCESS, &block, NuvorID2()) != 0) return false;
    if (g_pNetLocker) g_pNetLocker->Lock(int32_t(RCM_ITEM_PROCESS));
    return true;
}

// Replaces whatever was known about the item, so places the answer does not mention go back to the
// default entry.
void NuvorItemManager::StoreSocketInfo(const SocketAnswer& answer) {
    SocketRecord record;
    record.itemId = answer.itemId;
    // The count comes from the network and also bounds the loop below, so it is capped at the
    // number of entries the arrays have.
    record.count = answer.count > SocketRecord::kEntries ? SocketRecord::kEntries : answer.count;
    for (int i = 0; i < record.count; ++i) {
        const SocketRecord::Entry& entry = answer.entries[i];
        if (entry.index >= SocketRecord::kEntries) continue;  // a place the record does not have
        // Entries are filed by the index they carry, not by their position in the answer: a first
        // entry with index 2 lands in place 2. If two carry the same index, the later one stays.
        record.entries[entry.index] = entry;
    }
    m_sockets[answer.itemId] = record;
    m_socketOwners[answer.itemId] = answer.itemType;
}

// The order matters: the record is stored before the windows are told, so they can read it at once
// through GetSocketInfo.
void NuvorItemManager::OnSocketAnswer(const SocketAnswer& answer) {
    if (answer.result == 0)
        StoreSocketInfo(answer);
    else
        ShowItemProcessError(answer.result);
    // Released for errors as well as for success; a refused request would otherwise leave the item
    // protocol locked.
    if (g_pNetLocker) g_pNetLocker->Unlock(int32_t(RCM_ITEM_PROCESS));
    if (answer.result != 0) return;
    screens::TellWindow(itemprocess::kSocketExplainWindow, itemprocess::kSocketsArrived);
    screens::TellWindow(screens::kCostumeSocketExplainWindow, itemprocess::kSocketsArrived);
}

// The pointer leads into the manager's own table. It shows later changes to the sockets, and it
// must not be used after RemoveSocketInfo has dropped the record.
const SocketRecord* NuvorItemManager::GetSocketInfoById(uint32_t itemId) const {
    auto at = m_sockets.find(itemId);
    return at == m_sockets.end() ? nullptr : &at->second;
}

const SocketRecord* NuvorItemManager::GetSocketInfo(const NuvorItem* item) const {
    return item ? GetSocketInfoById(item->GetId().id) : nullptr;
}

// Drops the record only, so HasSocketInfo turns false for an item with sockets and its places have
// to be requested again. The type kept for GetSocketOwnerType remains.
void NuvorItemManager::RemoveSocketInfo(const NuvorItem* item) {
    if (item) m_sockets.erase(item->GetId().id);
}

// True also for an item without sockets, and for null, because there is nothing to ask for. False
// therefore means that the item has sockets whose contents have not arrived.
bool NuvorItemManager::HasSocketInfo(const NuvorItem* item) const {
    if (GetSocketCount(item) == 0) return true;
    return GetSocketInfo(item) != nullptr;
}

uint32_t NuvorItemManager::GetSocketOwnerType(uint32_t itemId) const {
    auto at = m_socketOwners.find(itemId);
    return at == m_socketOwners.end() ? 0 : at->second;
}

// Updates one place of a record that is already held. A notice about an item with no stored record
// is dropped, since the full contents come with the next answer to RequestSocketInfo.
void NuvorItemManager::ApplySocketChange(const uint8_t* notice, size_t length) {
    // The last field read is the 4-byte state at offset 23, which ends at byte 27.
    if (!notice || length < 27) return;
    auto at = m_sockets.find(U32At(notice + 5));
    const int index = notice[22];
    if (at == m_sockets.end() || index >= SocketRecord::kEntries) return;
    SocketRecord::Entry& entry = at->second.entries[index];
    entry.index = uint8_t(index);
    entry.state = int32_t(U32At(notice + 23));
    // Action 1 puts in the stone type found at offset 11, 2 empties the place, and 3 marks it with
    // -1, the value IsSocketBroken tests for. Any other action changes the state alone.
    switch (notice[21]) {
    case 1: entry.itemType = int32_t(U32At(notice + 11)); break;
    case 2: entry.itemType = 0; break;
    case 3: entry.itemType = -1; break;
    default: break;
    }
}

void NuvorItemManager::ClearSocketEntry(const uint8_t* notice, size_t length) {
    // The id takes bytes 5 to 8 and the index is byte 11, so 12 bytes are enough.
    if (!notice || length < 12) return;
    auto at = m_sockets.find(U32At(notice + 5));
    const int index = notice[11];
    if (at == m_sockets.end() || index >= SocketRecord::kEntries) return;
    at->second.entries[index] = SocketRecord::Entry{};
}

// The same step for a caller that holds the item itself. The index is signed here, so values below
// 0 are turned away too.
void NuvorItemManager::ClearSocketEntry(const NuvorItem* item, int index) {
    if (!item || index < 0 || index >= SocketRecord::kEntries) return;
    auto at = m_sockets.find(item->GetId().id);
    if (at != m_sockets.end()) at->second.entries[index] = SocketRecord::Entry{};
}

// A state of 0 hides whatever type the entry holds. A broken place with another state comes back
// as 0xFFFFFFFF, so ask IsSocketBroken before taking the result for an item type.
uint32_t NuvorItemManager::GetSocketedItemType(const NuvorItem* item, int index) const {
    const SocketRecord* record = GetSocketInfo(item);
    if (!record || index < 0 || index >= SocketRecord::kEntries || record->entries[index].state == 0) return 0;
    return uint32_t(record->entries[index].itemType);
}

bool NuvorItemManager::IsSocketBroken(const NuvorItem* item, int index) const {
    const SocketRecord* record = GetSocketInfo(item);
    return record && index >= 0 && index < SocketRecord::kEntries && record->entries[index].itemType == -1;
}

// Tells whether another place of the item already holds a stone of the same group. exceptIndex
// leaves out the place being refilled, so a stone does not collide with the one it replaces; -1
// leaves out none.
bool NuvorItemManager::IsSocketGroupTaken(const NuvorItem* item, const NuvorItem* stone, int exceptIndex) const {
    const SocketRecord* record = GetSocketInfo(item);
    const CItemScript* stoneScript = stone ? stone->GetScript() : nullptr;
    if (!record || !stoneScript) return false;
    const int group = SocketGroupOf(stoneScript);
    for (int i = 0; i < SocketRecord::kEntries; ++i) {
        if (i == exceptIndex || record->entries[i].itemType == 0) continue;
        // A type without a script, which is what the -1 of a broken place normally amounts to, is
        // passed over and blocks no group.
        const CItemScript* socketed = ScriptOf(uint32_t(record->entries[i].itemType));
        if (socketed && SocketGroupOf(socketed) == group) return true;
    }
    return false;
}

bool NuvorItemManager::GetTradeRestriction(const NuvorItem* item) const {
    // With no item given, the question is about the one held on the cursor; if that is missing
    // too, the answer is false.
    if (!item)
        if (CMouseHandler* mouse = CMouseHandler::GetInstance()) item = mouse->GetPickedItem();
    const CItemScript* script = item ? item->GetScript() : nullptr;
    if (!script) return false;
    // How many leading attribute slots of the script are searched, by item category.
    // FillAttributes fills at most six, so no category may ask for more.
    int entries = 0;
    switch (ItemCategory(item->GetId().type)) {
    case 0x28:
    case 0x29:
    case 0x38: entries = 6; break;
    case 0x2A:
    case 0x49: entries = 4; break;
    default: return false;
    }
    for (int i = 0; i < entries; ++i)
        if (script->attributeTypes[i] == kAttributeNotTrade) return true;
    return false;
}

// All three tests must pass: the description value, the timer and the trade flags. A null item
// cannot be divided.
bool NuvorItemManager::CanDivideItem(const NuvorItem* item) {
    if (!item) return false;
    switch (item->GetAttribute(IAT_DESCRIPTION)) {
    case 5: case 6: case 9: case 10: case 12: case 14: case 18: case 19: case 20: return false;
    default: break;
    }
    // Both 0 and kTimerNone stand for an item without a timer; any other timer type rules out
    // dividing.
    const int timer = item->GetAttribute(IAT_TIMER_TYPE);
    if (timer != 0 && timer != kTimerNone) return false;
    // Refused only when both low bits are set: flags of 7 leave 3 and fail, while 5 leaves 1 and
    // passes.
    return (item->GetOption(kOptionTradeFlags) & 3) != 3;
}

// Counts the option kinds with a value other than 0, negative ones included; kLastOptionKind
// itself is part of the range.
int NuvorItemManager::CountOptions(const NuvorItemBase* item) {
    if (!item) return 0;
    int n = 0;
    for (int kind = 0; kind <= kLastOptionKind; ++kind)
        if (item->GetOption(kind) != 0) ++n;
    return n;
}

namespace {

// A missing class table gives a rate of 0, so the bonuses built on it become 0 and need no check
// of their own.
int DefenceRate(const CPlayerClassDamageTable* table, uint32_t playerType, bool magic) {
    if (!table) return 0;
    return magic ? table->GetMagicDefenceRate(int(playerType)) : table->GetPhysicsDefenceRate(int(playerType));
}

int ShieldBonus(const CPlayerClassDamageTable* table, uint32_t playerType, const NuvorItem* item, bool magic) {
    if (!item) return 0;
    const uint32_t category = ItemCategory(item->GetId().type);
    if (category != kCategoryArmor && category != kCategoryShield) return 0;
    // The rate is a percentage. The product is taken in 64 bits so that large values cannot
    // overflow, and the division drops the fraction: a defence of 150 at a rate of 33 gives 4950 /
    // 100 = 49.
    return int(int64_t(item->GetAttribute(kAttributeDefence)) * DefenceRate(table, playerType, magic) / 100);
}

int EquipBonus(const CPlayerClassDamageTable* table, uint32_t playerType, bool magic) {
    const NuvorItemSlotManager* slots = g_pPlayerEntity ? g_pPlayerEntity->GetItemSlotManager() : nullptr;
    if (!slots) return 0;
    const int rate = DefenceRate(table, playerType, magic);
    int sum = 0;
    // Slot 5 of the equipment is left out of the sum.
    for (int slot : {0, 1, 2, 3, 4, 6}) {
        const NuvorItem* item = slots->GetItem(NuvorItemSlotManager::kEquipmentInven, slot);
        if (!item) continue;
        // An item whose attribute 146 is 0 always counts; one that has the attribute counts only
        // while its option 87 is above 0. The division is done per item, so two items of defence
        // 55 at a rate of 10 add 5 + 5 = 10, not 11.
        if (item->GetAttribute(kAttributeEquipFlag) == 0 || item->GetOption(kOptionEquipBonus) > 0)
            sum += int(int64_t(rate) * item->GetAttribute(kAttributeDefence) / 100);
    }
    return sum;
}

}  // namespace

// Despite the name, an armour piece gets a bonus here as well as a shield; items of other
// categories, and null, give 0.
int NuvorItemManager::GetShieldDefenceBonus(uint32_t playerType, const NuvorItem* item) const {
    return ShieldBonus(m_classDamage.get(), playerType, item, false);
}
int NuvorItemManager::GetShieldMagicDefenceBonus(uint32_t playerType, const NuvorItem* item) const {
    return ShieldBonus(m_classDamage.get(), playerType, item, true);
}
int NuvorItemManager::GetEquipDefenceBonus(uint32_t playerType) const {
    return EquipBonus(m_classDamage.get(), playerType, false);
}
int NuvorItemManager::GetEquipMagicDefenceBonus(uint32_t playerType) const {
    return EquipBonus(m_classDamage.get(), playerType, true);
}

void NuvorItemManager::ShowSetItemInfo(const NuvorItem* item, int a, int b) {
    if (!g_pPlayerEntity || !item) return;
    // b is the caller's time mode: a stamped item (100) is one the player does not hold yet, a preview.
    screens::ShowItemSet(item, a, b == kStampTimeMode);
}

void NuvorItemManager::ShowSetItemOptionInfo(const NuvorItem* item, int a) {
    if (!g_pPlayerEntity || !item) return;
    screens::ShowItemSetOptions(item, a);
}

// Returns the number of lines added, 0 or 1, so that callers can add up the results. The formatter
// may replace the starting colour, and an empty text means the attribute has nothing to show.
int NuvorItemManager::AddScriptAttributeLine(const CItemScript* script, screens::InfoText* box, int attribute) {
    if (!script || !box) return 0;
    std::string text;
    int colour = 15;
    FormatScriptAttributeLine(text, attribute, script, &colour, 0);
    if (text.empty()) return 0;
    return box->Add(text, colour, false) ? 1 : 0;
}

// Like the script version, but the value is read from the item itself and the caller chooses the
// style.
int NuvorItemManager::AddItemAttributeLine(const NuvorItemBase* item, screens::InfoText* box, int attribute, int style) {
    if (!item || !box) return 0;
    std::string text;
    int colour = 15;
    FormatAttributeLine(text, attribute, item->GetAttribute(attribute), &colour, style);
    if (text.empty()) return 0;
    return box->Add(text, colour, false) ? 1 : 0;
}

void NuvorItemManager::ShowTextInfoBox(const std::string& text) {
    if (text.empty()) return;
    screens::InfoText box;
    box.Add(text, 13, false);
    screens::ShowInfoText(box);
}

gfx::Texture* NuvorItemManager::GetIconTextureByType(uint32_t type) {
    CItemScriptManager* scripts = GetItemScriptManager();
    const CItemScript* script = scripts ? scripts->Find(int(type)) : nullptr;
    Nuvor3D* root = g_pNuvor3D;
    if (!script || script->imageName.empty() || !root) return nullptr;
    auto at = m_icons.find(type);
    if (at != m_icons.end()) return textures::TextureOf(at->second);
    std::string path = std::string(root->GetRootPath()) + "\\bitmaps\\item\\" + script->imageName;
    const ResHandle handle = textures::Load(path, textures::kImageLoadKind);
    gfx::Texture* texture = textures::TextureOf(handle);
    // Only a picture that really loaded is remembered, so a failed load is tried again on the next
    // call.
    if (texture) m_icons[type] = handle;
    return texture;
}

namespace {

constexpr int32_t kIconTextureReport = 348;
constexpr int kPetLevelOption = 41, kPetSpecialPictureOption = 47;

// The six icon names of a script: the main icon, then the pictures of a pet's levels.
const std::string& IconNameOf(const CItemScript& script, int number) {
    switch (number) {
    case 0: return script.imageName;
    case 1: return script.largeImage;
    case 2: return script.image2;
    case 3: return script.largeImage2;
    case 4: return script.image3;
    default: return script.largeImage3;
    }
}

// The handle of an item picture that loads; the null handle otherwise.
ResHandle LoadItemPicture(const std::string& name) {
    Nuvor3D* root = g_pNuvor3D;
    if (!root || name.empty()) return ResHandle::Null();
    std::string path = std::string(root->GetRootPath()) + "\\bitmaps\\item\\" + name;
    const ResHandle handle = textures::Load(path, textures::kImageLoadKind);
    // Loading can give a handle without a texture behind it. Turning that into the null handle
    // lets callers test with IsNull alone.
    return textures::TextureOf(handle) ? handle : ResHandle::Null();
}

// The icon number of a pet's level: 2 at level 1, 4 at level 2, the main icon's 0 otherwise; one
// more for the special picture.
int PetIconNumber(const NuvorItemBase* item, bool special) {
    // The level sits in the low 16 bits of the option, so an option value of 0x10002 means level
    // 2. With the special picture, levels 0, 1 and 2 give the numbers 1, 3 and 5.
    const int level = item->GetOption(kPetLevelOption) & 0xFFFF;
    return (level == 1 ? 2 : level == 2 ? 4 : 0) + (special ? 1 : 0);
}

bool ShowsPetPictures(const NuvorItemBase* item) {
    return contents::ContentOn(4) && iteminfo::IsItemPetKind(item->GetAttribute(IAT_ITEM_TYPE));
}

}  // namespace

// Tries the pet picture first, then the cached or freshly loaded main icon, then Quick_Item.qtx,
// and last the shared missing-icon image. The result is null only without a script or when none of
// these has a texture.
ResHandle NuvorItemManager::GetItemIconHandle(const NuvorItemBase* item) {
    const CItemScript* script = item ? item->GetScript() : nullptr;
    if (!script) return ResHandle::Null();
    if (ShowsPetPictures(item)) {
        // If the special picture does not load, the search goes on with the main icon; the picture
        // of the pet's level is not tried in between.
        if (item->GetOption(kPetSpecialPictureOption) != 0) {
            if (const ResHandle special = SpecialPetIconHandle(item); textures::TextureOf(special)) return special;
        } else if (const int number = PetIconNumber(item, false); number != 0) {
            // The pair of type and number gets its entry before the load, and a failure stays
            // there as a null handle. Each pet picture is therefore tried once, not on every draw.
            auto [at, added] = m_petIcons.try_emplace({uint32_t(script->type), number}, ResHandle::Null());
            if (added) at->second = LoadPetPicture(*script, number);
            if (textures::TextureOf(at->second)) return at->second;
        }
    }
    auto at = m_icons.find(uint32_t(script->type));
    if (at != m_icons.end()) return at->second;
    ResHandle handle = LoadItemPicture(script->imageName);
    // A script without an image name is not reported and goes straight to the missing-icon image.
    // For a named picture, caching the replacement below also keeps the report from being sent
    // again each time the icon is drawn.
    if (handle.IsNull() && !script->imageName.empty() && g_pNuvor3D) {
        const std::string path = std::string(g_pNuvor3D->GetRootPath()) + "\\bitmaps\\item\\" + script->imageName;
        SendBugReport(kIconTextureReport, "item texture error", path.c_str());
        handle = LoadItemPicture("Quick_Item.qtx");
    }
    if (handle.IsNull())
        if (CUITextureMgr* images = CUITextureMgr::GetInstance()) handle = images->GetImageRef(kMissingIconImage);
    // A handle without a texture is not cached, so the next call starts the search over.
    if (!textures::TextureOf(handle)) return ResHandle::Null();
    m_icons[uint32_t(script->type)] = handle;
    return handle;
}

gfx::Texture* NuvorItemManager::GetItemIconTexture(const NuvorItemBase* item) {
    return textures::TextureOf(GetItemIconHandle(item));
}

// Unlike GetItemIconHandle, it neither reads nor fills m_icons and has no replacement picture: the
// main icon is requested from the texture loader on each call. It does fill the pet picture cache,
// although it is const.
ResHandle NuvorItemManager::GetItemIconRef(const NuvorItemBase* item) const {
    const CItemScript* script = item ? item->GetScript() : nullptr;
    Nuvor3D* root = g_pNuvor3D;
    if (!script || script->imageName.empty() || !root) return ResHandle();
    // A pet carried on the cursor shows its level's picture, as its cell does (never the special one);
    // the main icon where that picture does not load.
    if (ShowsPetPictures(item))
        if (const int number = PetIconNumber(item, false); number != 0) {
            auto [at, added] = m_petIcons.try_emplace({uint32_t(script->type), number}, ResHandle::Null());
            if (added) at->second = LoadPetPicture(*script, number);
            if (!at->second.IsNull()) return at->second;
        }
    std::string path = std::string(root->GetRootPath()) + "\\bitmaps\\item\\" + script->imageName;
    return textures::Load(path, textures::kImageLoadKind);
}

ResHandle NuvorItemManager::SpecialPetIconHandle(const NuvorItemBase* item) {
    const CItemScript* script = item ? item->GetScript() : nullptr;
    if (!script) return ResHandle::Null();
    // Number 1 is the script's large image, used for everything that does not show pet pictures. A
    // pet at level 0 arrives at the same number, so both can share one cache entry.
    const int number = ShowsPetPictures(item) ? PetIconNumber(item, true) : 1;
    auto [at, added] = m_petIcons.try_emplace({uint32_t(script->type), number}, ResHandle::Null());
    if (added) at->second = LoadPetPicture(*script, number);
    return at->second;
}

gfx::Texture* NuvorItemManager::GetSpecialPetIcon(const NuvorItemBase* item) {
    return textures::TextureOf(SpecialPetIconHandle(item));
}

// A pet picture is there only when every picture before it in the table loaded (a name shorter than
// five characters stands for none and is passed over).
ResHandle NuvorItemManager::LoadPetPicture(const CItemScript& script, int number) const {
    // The main icon is only a condition here; its handle is not returned. A script whose main icon
    // fails has no pet pictures at all.
    if (LoadItemPicture(script.imageName).IsNull()) return ResHandle::Null();
    // For number 3 this loads largeImage and image2 on the way and returns largeImage2. If one of
    // the earlier two has a name but does not load, the result is null.
    for (int n = 1; n <= number; ++n) {
        const std::string& name = IconNameOf(script, n);
        if (name.size() < 5) {
            // A missing name is passed over on the way, but the picture asked for must have one
            // itself.
            if (n == number) return ResHandle::Null();
            continue;
        }
        const ResHandle picture = LoadItemPicture(name);
        // One return for two outcomes: a null handle when a picture fails, or the requested
        // picture once n has reached number.
        if (picture.IsNull() || n == number) return picture;
    }
    // Reached only for a number below 1, when the loop does not run.
    return ResHandle::Null();
}
