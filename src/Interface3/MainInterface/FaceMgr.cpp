/*
 * Loads the portrait layouts up front and turns character and item data into pointers to single
 * controls in them. A type word gives an entry number, a picture number gives a control index, and
 * the part image returns that control or null. Set 0 holds the normal size and set 1 the small
 * one, so the getters index the sets directly with their small flag. Until the background layout
 * has loaded and the parts were tried, the getters answer null. Drawing and placing the control is
 * left to the caller.
 */
#include "Interface3/MainInterface/FaceMgr.h"

#include "EngineLib/Src/actor/EngineMemoryFile.h"
#include "Interface/UIControlBase.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "EntityObject/PlayerEntity.h"
#include "app/base/TamFileSystem.h"
#include "item/ItemScript.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemSlotManager.h"
#include "tables/StyleShopMgr.h"

namespace {

// Entry order: male then female of race bits 0x01, 0x02, 0x04, 0x08, 0x80, 0x20, 0x10, then the
// three forms of race 0x40.
constexpr const char* kEntryCodes[CFaceMgr::kEntries] = {"km", "kw", "wm", "ww", "am", "aw", "nm", "nw", "dm",
                                                         "dw", "em", "ew", "gm", "gw", "tm", "tr", "tn"};
// Position i stands for entries 2i and 2i + 1, so this order must match kEntryCodes: bit 0x80 is
// at position 4 and gives entries 8 and 9, "dm" and "dw".
constexpr uint32_t kRaceBits[7] = {0x01, 0x02, 0x04, 0x08, 0x80, 0x20, 0x10};
// Indexed by kind - 1, so a new order here would load other pictures for the same style kind.
constexpr const char* kStyleNames[CFaceMgr::kStyleKinds] = {"tatoo", "band", "scar", "piercing", "mask", "beard"};

std::string WithSmall(const std::string& stem, bool small) { return stem + (small ? "_32.ui" : ".ui"); }

}  // namespace

// Returns true only when the file exists, the layout loads and the control count fits. The flag is
// cleared first, so a failed reload leaves the part unloaded instead of answering with earlier
// contents.
bool CFacePartImage::LoadPart(const std::string& name) {
    m_loaded = false;
    if (name.empty()) return false;
    // Most races leave most parts out: a part without its layout is simply not loaded.
    const std::string path = LayoutPath(name.c_str());
    if (CTamFileSystem* fs = CTamFileSystem::GetInstance()) {
        // Opened just to learn whether the file exists, and closed at once; LoadLayout does its
        // own loading afterwards.
        TamFileHandle* handle = fs->Open(path.c_str());
        if (!handle) return false;
        fs->Close(handle);
    } else if (EngineMemoryFile probe; !probe.Open(path.c_str(), true)) {
        return false;
    }
    if (!LoadLayout(name.c_str())) return false;
    // The getters turn picture numbers into fixed indexes, so a layout with another number of
    // controls would give the wrong picture. A negative requirement, as for faces, skips this
    // test.
    if (m_required >= 0 && GetControlCount() != size_t(m_required)) {
        SetOpenable(false);
        return false;
    }
    UpdateChildPositions();
    m_loaded = true;
    return true;
}

CFaceMgr::CFaceMgr() : CUIBase(kInnerWindowId) {
    // Built before the early return below, so the style pointers are set even when the background
    // layout fails. The kind passed in decides the required count: 9 controls for kind 5,
    // otherwise 5.
    for (int set = 0; set < 2; ++set)
        for (int kind = 1; kind <= kStyleKinds; ++kind) m_styles[set][size_t(kind - 1)] = std::make_unique<CStyleImage>(kind);
    if (!LoadLayout("Face_Back.ui") || GetControlCount() != 3) {
        SetOpenable(false);
        return;
    }
    UpdateChildPositions();
    LoadAllParts();
    m_loaded = true;
}

CFaceMgr::~CFaceMgr() = default;

const char* CFaceMgr::EntryCode(int entry) { return entry >= 0 && entry < kEntries ? kEntryCodes[entry] : ""; }

std::string CFaceMgr::FaceLayout(int entry, bool small) {
    return WithSmall(std::string("Face_") + EntryCode(entry) + "_face", small);
}

std::string CFaceMgr::HairLayout(int entry, bool small) {
    return WithSmall(std::string("Face_") + EntryCode(entry) + "_hair", small);
}

// Entry 2 in the small size gives "face_wm_bt_32.ui", entry 3 in the normal size "Face_ww_bt.ui".
// The empty name for entries 14 to 16 makes LoadPart return false.
std::string CFaceMgr::CapLayout(int entry, bool small) {
    if (entry < 0 || entry >= 14) return {};
    // The first three human and elf caps were named in lower case.
    const char* prefix = entry <= 2 ? "face_" : "Face_";
    return WithSmall(std::string(prefix) + EntryCode(entry) + "_bt", small);
}

std::string CFaceMgr::StyleLayout(int kind, bool small) {
    if (kind < 1 || kind > kStyleKinds) return {};
    return WithSmall(std::string("Face_") + kStyleNames[kind - 1], small);
}

void CFaceMgr::LoadAllParts() {
    for (int set = 0; set < 2; ++set) {
        const bool small = set == 1;
        for (int e = 0; e < kEntries; ++e) m_faces[set][size_t(e)].LoadPart(FaceLayout(e, small));
    }
    for (int set = 0; set < 2; ++set) {
        const bool small = set == 1;
        for (int e = 0; e < kEntries; ++e) m_hair[set][size_t(e)].LoadPart(HairLayout(e, small));
    }
    for (int set = 0; set < 2; ++set) {
        const bool small = set == 1;
        m_glasses[set].LoadPart(WithSmall("Face_glasses", small));
        m_eyeBand[set].LoadPart(WithSmall("Face_eyeband", small));
        m_halloween[set].LoadPart(WithSmall("Face_Halloween", small));
    }
    if (hud::ContentOn(219)) {
        for (int set = 0; set < 2; ++set)
            for (int e = 0; e < kEntries; ++e) m_caps[set][size_t(e)].LoadPart(CapLayout(e, set == 1));
        // Tells that the caps were tried, not that each one opened; the entries without a cap name
        // stay unloaded.
        m_capsLoaded = true;
    }
    if (hud::ContentOn(46))
        for (int set = 0; set < 2; ++set)
            for (int kind = 1; kind <= kStyleKinds; ++kind)
                m_styles[set][size_t(kind - 1)]->LoadPart(StyleLayout(kind, set == 1));
}

// The upper half must be 3, bits 8 to 15 hold the race and bit 0x80 marks the male form. So
// 0x30180 gives entry 0 and 0x30100 entry 1. Race 0x40 ignores the sex bit and accepts just three
// exact words.
int CFaceMgr::EntryOf(uint32_t typeWord) {
    if ((typeWord >> 16) != 3) return -1;
    const uint32_t race = (typeWord >> 8) & 0xFF;
    for (int i = 0; i < 7; ++i)
        if (race & kRaceBits[i]) return 2 * i + ((typeWord & 0x80) ? 0 : 1);
    if (race & 0x40) {
        switch (typeWord) {
            case 0x34035: return 14;
            case 0x34036: return 15;
            case 0x34037: return 16;
            default: return -1;
        }
    }
    return -1;
}

// Face layouts may have any number of controls, so a number within 0 to 5 can still lie past the
// end; that bound is left to GetControl.
CUIControlBase* CFaceMgr::GetFaceControl(uint32_t typeWord, int faceNumber, bool small) const {
    const int entry = EntryOf(typeWord);
    if (!m_loaded || entry < 0 || faceNumber < 0 || faceNumber > 5) return nullptr;
    return m_faces[small][size_t(entry)].Part(faceNumber);
}

CUIControlBase* CFaceMgr::GetHairControl(uint32_t typeWord, int hairNumber, bool small) const {
    const int entry = EntryOf(typeWord);
    if (!m_loaded || entry < 0 || hairNumber < 0 || hairNumber > 19) return nullptr;
    return m_hair[small][size_t(entry)].Part(hairNumber);
}

// Both sexes share the three cap positions, but their picture numbers start one apart: picture 26
// is index 1 for male 1 and index 0 for male 0. Any other male value gives -1.
int CFaceMgr::CapIndex(int imageNumber, int male) {
    const int first = male == 1 ? 25 : male == 0 ? 26 : -1;
    if (first < 0 || imageNumber < first || imageNumber > first + 2) return -1;
    return imageNumber - first;
}

CUIControlBase* CFaceMgr::GetCapControl(uint32_t typeWord, int imageNumber, bool small, int male) const {
    const int entry = EntryOf(typeWord);
    const int index = CapIndex(imageNumber, male);
    if (!m_loaded || entry < 0 || index < 0) return nullptr;
    return m_caps[small][size_t(entry)].Part(index);
}

// Maps two picture groups into one layout of 32 controls. Group 4 fills 0 to 9, and group 9 the
// rest: picture 3 becomes 12 and picture 15 becomes 24. Pictures 16 to 18 split by sex, and for
// male 1 also by variant: picture 16 gives 25 for variant 0, 26 for variant 2 and 27 for the other
// sex.
int CFaceMgr::GlassesIndex(int imageNumber, int imageGroup, int male, int variant) {
    if (imageGroup == 4) return imageNumber >= 1 && imageNumber <= 10 ? imageNumber - 1 : -1;
    if (imageGroup != 9) return -1;
    switch (imageNumber) {
        case 1: return variant != 0 ? 10 : -1;
        case 2: return variant != 0 ? 11 : -1;
        case 16:
            if (male != 1) return 27;
            return variant == 0 ? 25 : variant == 2 ? 26 : -1;
        case 17:
            if (male != 1) return 29;
            return variant == 0 ? 28 : -1;
        case 18:
            if (male != 1) return 31;
            return variant == 0 ? 30 : -1;
        default: return imageNumber >= 3 && imageNumber <= 15 ? imageNumber + 9 : -1;
    }
}

CUIControlBase* CFaceMgr::GetGlassesControl(int imageNumber, bool small, int imageGroup, int male, int variant) const {
    const int index = GlassesIndex(imageNumber, imageGroup, male, variant);
    return m_loaded && index >= 0 ? m_glasses[small].Part(index) : nullptr;
}

CUIControlBase* CFaceMgr::GetEyeBandControl(int imageNumber, bool small) const {
    if (!m_loaded || imageNumber < 11 || imageNumber > 17) return nullptr;
    return m_eyeBand[small].Part(imageNumber - 11);
}

// Pictures 16 to 21 are shared by both sexes. Picture 22 is index 9 for a nonzero male and 15 for
// zero; pictures 25 to 27 exist for zero only and give 12 to 14.
int CFaceMgr::HalloweenIndex(int imageNumber, int male) {
    if (imageNumber >= 16 && imageNumber <= 21) return imageNumber - 16;
    if (male) return imageNumber >= 22 && imageNumber <= 24 ? imageNumber - 13 : -1;
    if (imageNumber >= 22 && imageNumber <= 24) return imageNumber - 7;
    if (imageNumber >= 25 && imageNumber <= 27) return imageNumber - 13;
    return -1;
}

CUIControlBase* CFaceMgr::GetHalloweenControl(int imageNumber, bool small, int male) const {
    const int index = HalloweenIndex(imageNumber, male);
    return m_loaded && index >= 0 ? m_halloween[small].Part(index) : nullptr;
}

CUIControlBase* CFaceMgr::GetStyleControl(uint32_t typeWord, int styleKind, int styleNumber, bool small) const {
    if (!m_loaded || !hud::ContentOn(46) || styleKind < 1 || styleKind > kStyleKinds) return nullptr;
    CStyleShopMgr* styles = CStyleShopMgr::GetInstance();
    // A zero race value means this style has no picture for the character, even if the layout
    // contains that number.
    if (!styles || styles->GetRaceValue(typeWord, styleKind, styleNumber) == 0) return nullptr;
    if (styleNumber < 0 || styleNumber > 8) return nullptr;
    return m_styles[small][size_t(styleKind - 1)]->Part(styleNumber);
}

// Attribute 0 of the item picks the layout, and its script supplies the picture number. An item
// without a script gives null.
CUIControlBase* CFaceMgr::GetHeadGearControl(const NuvorItem* item, bool small, int male) const {
    const CItemScript* script = item ? item->GetScript() : nullptr;
    if (!script) return nullptr;
    switch (item->GetAttribute(0)) {
        case 22: return GetGlassesControl(script->faceImage, small, script->faceImageGroup, male, script->faceImageVariant);
        case 97: return GetEyeBandControl(script->faceImage, small);
        default: return nullptr;
    }
}

bool CFaceMgr::WearsMaskCostume(const CPlayer& player) {
    NuvorItemSlotManager* slots = player.GetItemSlotManager();
    NuvorItem* costume = slots ? slots->GetItem(0, 28) : nullptr;
    CItemScript* script = costume ? costume->GetScript() : nullptr;
    return script && costume->GetAttribute(0) == 109 && script->GetAttribute(79) == 9;
}

bool CFaceMgr::HasNormalCap(const CPlayer& player) {
    NuvorItemSlotManager* slots = player.GetItemSlotManager();
    NuvorItem* costume = slots ? slots->GetItem(0, 28) : nullptr;
    if (!costume) return false;
    // The item's own script; without one the lookup by type reports the missing script.
    CItemScript* script = costume->GetScript() ? costume->GetScript() : costume->GetScript(852, "Interface3/FaceMgr");
    // Class 4 alone is not enough: the picture must also fall in the range CapIndex accepts for
    // the sex, with attribute 60 as 1 for pictures 25 to 27 and 2 for 26 to 28.
    if (!script || script->GetAttribute(79) != 4) return false;
    const int image = script->faceImage;
    switch (costume->GetAttribute(60)) {
        case 2: return image >= 26 && image <= 28;
        case 1: return image >= 25 && image <= 27;
        default: return false;
    }
}
