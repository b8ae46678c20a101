#pragma once
// Services of the main interface created at start-up: the interface texture manager (with the skill
// icons), the tooltip box and the main interface's key map.
#include "EngineLib/Src/actor/NuvorBaseResource.h"
#include "Interface/UIBase.h"
#include "app/base/Singleton.h"
#include "utility/TextureHandles.h"

#include <cstdint>
#include <map>
#include <memory>

namespace gfx { class Texture; }
#include <string>
#include <vector>

class NuvorTexture2;

// Keeps a window off the screen edges: within 10 pixels of an edge it snaps onto it.
void SnapToScreenEdges(int& x, int& y, int width, int height);
// Where a dragged window goes: the cursor less the point it was grabbed at, snapped to the edges.
void DraggedWindowPosition(int grabX, int grabY, int width, int height, int& x, int& y);

// The registry of interface images: image ids of layouts, controls and code turned into engine
// texture handles. Filled from "data\\InterfaceTexture.cit" when created, by run-time images under
// free ids, and with four icon tables keyed by skill id once the skill table is loaded.
class CUITextureMgr : public std::map<int, ResHandle>, public Singleton<CUITextureMgr> {
public:
    static constexpr const char* kRegistryFile = "data\\InterfaceTexture.cit";
    static constexpr int kTextureLoadKind = textures::kImageLoadKind;

    // Reads the registry file below the engine's data root (none without an engine).
    CUITextureMgr();
    virtual ~CUITextureMgr();

    // Registers every image line of the registry file at path; the number of images entered.
    // A missing file leaves the registry as it is.
    int LoadRegistry(const std::string& path);
    // The registered handle, or the null handle.
    ResHandle GetImageRef(int id) const;
    // An id not in the registry (random, 1..32768), or -1 after 10,000 taken ids.
    int GetFreeImageId() const;
    // False, the registry unchanged, when the id is taken.
    bool AddImageRef(int id, const ResHandle& handle);
    // The resource manager's texture handle of path (lower-cased in place).
    static ResHandle LoadTexture(std::string& path, int loadKind);
    // Enters the pair; an id already present keeps its first handle.
    void RegisterImage(int id, const ResHandle& handle);
    // The texture behind an image id, loaded on first use; null for an unknown id or a file that
    // does not load.
    gfx::Texture* GetImageTexture(int id) const;

    // Fills the four icon tables from the loaded skill table; the number of icons entered.
    int LoadSkillIcons();
    gfx::Texture* GetTexture(int skill) const { return TextureOf(m_skillIcons, skill); }
    ResHandle GetSkillIconRef(int skill) const { return HandleOf(m_skillIcons, skill); }
    ResHandle GetSkillSmallIconRef(int skill) const { return HandleOf(m_skillSmallIcons, skill); }
    gfx::Texture* GetSkillSmallIconTexture(int skill) const { return TextureOf(m_skillSmallIcons, skill); }
    gfx::Texture* GetSkillSmallAffectIconTexture(int skill) const { return TextureOf(m_skillSmallAffectIcons, skill); }
    gfx::Texture* GetSkillLargeIconTexture(int skill) const { return TextureOf(m_skillLargeIcons, skill); }

    // The handle of data root + folder + name; the null handle for an empty name or a file the
    // packed file system lacks.
    static ResHandle GetTextureHandleIfFileExists(const std::string& name, const std::string& folder);
    // The engine texture of a texture handle (loaded on first use); null as TextureOfHandle.
    static NuvorTexture2* EngineTextureOfHandle(const ResHandle& handle);
    // The device texture of a texture handle; null for the null handle or a file that does not load.
    static gfx::Texture* TextureOfHandle(const ResHandle& handle);

private:
    using IconMap = std::map<int, ResHandle>;
    static ResHandle HandleOf(const IconMap& icons, int skill);
    static gfx::Texture* TextureOf(const IconMap& icons, int skill);

    IconMap m_skillIcons, m_skillSmallIcons, m_skillSmallAffectIcons, m_skillLargeIcons;
};

// The text colour of info boxes and tool tips: the chat colour table's (ListRowColour); white for a
// code outside it.
uint32_t TextColour(int code);

class CUIFlexibleSizeWindow;

// The one shared tool-tip box (window 89): framed lines of text in table colours, placed above the
// cursor and kept on the screen. Users reset, activate, place and fill it every frame a hint
// applies; the next mouse move or click that reaches it hides it.
class CUIToolTipBox : public CUIBase, public Singleton<CUIToolTipBox> {
public:
    static constexpr int kWindowId = 89;
    static constexpr int kFont = 8;
    static constexpr int kMaxLineWidth = 170;
    static constexpr int kLineHeight = 15 + 3;
    static constexpr int kSideMargin = 2 * 6;
    static constexpr int kTopMargin = 10;
    static constexpr size_t kTooManyLines = 50;
    struct Line {
        std::string text;
        int colour;
    };
    CUIToolTipBox();
    ~CUIToolTipBox() override;

    // Joins the first line with a line feed when there is one, else adds a line; re-lays out.
    void AddText(const std::string& text, int colour);
    // Always a new line; re-lays out.
    void AddLine(const std::string& text, int colour);
    void Relayout();
    const std::vector<Line>& Lines() const { return m_lines; }
    CUIFlexibleSizeWindow* GetFrame() const { return m_frame.get(); }

    void Deactivate() override {
        m_lines.clear();
        CUIBase::Deactivate();
    }
    void SetPosition(int x, int y) override;
    bool OnLButtonDown() override { return HideOnClick(); }
    bool OnLButtonUp() override { return HideOnClick(); }
    bool OnMouseMove() override {
        Deactivate();
        return false;
    }
    void Update(float seconds) override;
    void Show() override;

private:
    bool HideOnClick();
    // Extra rows a line needs beyond its first.
    static int ExtraRows(int width) { return width > kMaxLineWidth ? width / kMaxLineWidth : 0; }

    std::vector<Line> m_lines;
    std::unique_ptr<CUIFlexibleSizeWindow> m_frame;
};

class MainInterfaceKeyMap : public Singleton<MainInterfaceKeyMap> {
public:
    MainInterfaceKeyMap() = default;
    virtual ~MainInterfaceKeyMap() = default;
    std::map<int, int>& Map() { return m_map; }

private:
    std::map<int, int> m_map;
};
