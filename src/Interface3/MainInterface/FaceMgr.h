#pragma once
// Portrait pictures of player characters: every face, hair, cap, glasses, eye band, Halloween mask
// and decoration layout is loaded once (a normal and a small "_32" set), and the owners ask for the
// image control of a type word and part number, then place and draw it themselves.
#include "Interface/UIBase.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

// One part layout; its getter answers only while it loaded with the control count it needs.
class CFacePartImage : public CUIBase {
public:
    // requiredControls < 0: any number.
    explicit CFacePartImage(int requiredControls) : CUIBase(kInnerWindowId), m_required(requiredControls) {}
    // Loads the interface layout name; an empty name leaves the part not loaded.
    bool LoadPart(const std::string& name);
    bool IsLoaded() const { return m_loaded; }
    // The control of the layout's list, null when not loaded or out of range.
    CUIControlBase* Part(int index) const { return m_loaded ? GetControl(index) : nullptr; }

private:
    int m_required;
    bool m_loaded = false;
};

class CFaceImage : public CFacePartImage {
public:
    CFaceImage() : CFacePartImage(-1) {}
};
class CHairImage : public CFacePartImage {
public:
    CHairImage() : CFacePartImage(20) {}
};
class CNormalCapImage : public CFacePartImage {
public:
    CNormalCapImage() : CFacePartImage(3) {}
};
class CGlassesImage : public CFacePartImage {
public:
    CGlassesImage() : CFacePartImage(32) {}
};
class CEyeBandImage : public CFacePartImage {
public:
    CEyeBandImage() : CFacePartImage(7) {}
};
class CHalloWeenImage : public CFacePartImage {
public:
    CHalloWeenImage() : CFacePartImage(18) {}
};
// Decoration kinds 1-6 (tattoo, band, scar, piercing, mask, beard); the mask layout has 9 pictures.
class CStyleImage : public CFacePartImage {
public:
    explicit CStyleImage(int kind) : CFacePartImage(kind == 5 ? 9 : 5) {}
};

class CPlayer;
class NuvorItem;

class CFaceMgr : public CUIBase {
public:
    static constexpr int kEntries = 17;
    static constexpr int kStyleKinds = 6;

    CFaceMgr();
    ~CFaceMgr() override;

    bool IsLoaded() const { return m_loaded; }
    bool AreCapsLoaded() const { return m_capsLoaded; }

    // The entry (0..16) of a player type word's race and sex; -1 when none.
    static int EntryOf(uint32_t typeWord);
    // The two-letter code of an entry ("km" .. "tn").
    static const char* EntryCode(int entry);
    // Layout names of an entry's parts; the cap name is empty for the three forms without caps.
    static std::string FaceLayout(int entry, bool small);
    static std::string HairLayout(int entry, bool small);
    static std::string CapLayout(int entry, bool small);
    static std::string StyleLayout(int kind, bool small);

    CUIControlBase* GetFaceControl(uint32_t typeWord, int faceNumber, bool small) const;
    CUIControlBase* GetHairControl(uint32_t typeWord, int hairNumber, bool small) const;
    CUIControlBase* GetCapControl(uint32_t typeWord, int imageNumber, bool small, int male) const;
    CUIControlBase* GetGlassesControl(int imageNumber, bool small, int imageGroup, int male, int variant) const;
    CUIControlBase* GetEyeBandControl(int imageNumber, bool small) const;
    CUIControlBase* GetHalloweenControl(int imageNumber, bool small, int male) const;
    CUIControlBase* GetStyleControl(uint32_t typeWord, int styleKind, int styleNumber, bool small) const;

    // The head-gear part of an item worn in slot 7: glasses for item kind 22 (the script's image
    // number, group and variant), the eye band for kind 97; null for anything else.
    CUIControlBase* GetHeadGearControl(const NuvorItem* item, bool small, int male) const;
    // The player's costume is a plain cap of its sex (item class 4 and a cap picture).
    static bool HasNormalCap(const CPlayer& player);
    // The player wears a Halloween mask costume (inventory 0, slot 28: item kind 109, item class 9).
    static bool WearsMaskCostume(const CPlayer& player);
    // Both Halloween mask sets loaded.
    bool AreMasksLoaded() const { return m_loaded && m_halloween[0].IsLoaded() && m_halloween[1].IsLoaded(); }

    // The control indexes of the getters, -1 for none.
    static int GlassesIndex(int imageNumber, int imageGroup, int male, int variant);
    static int HalloweenIndex(int imageNumber, int male);
    static int CapIndex(int imageNumber, int male);

private:
    void LoadAllParts();

    bool m_loaded = false;
    std::array<CFaceImage, kEntries> m_faces[2];
    std::array<CHairImage, kEntries> m_hair[2];
    std::array<std::unique_ptr<CStyleImage>, kStyleKinds> m_styles[2];
    CGlassesImage m_glasses[2];
    CEyeBandImage m_eyeBand[2];
    CHalloWeenImage m_halloween[2];
    std::array<CNormalCapImage, kEntries> m_caps[2];
    bool m_capsLoaded = false;
};
