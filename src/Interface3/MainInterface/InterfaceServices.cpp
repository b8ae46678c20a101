#include "Interface3/MainInterface/InterfaceServices.h"

#include "app/GameClientManager.h"
#include "platform/gfx/RenderDevice.h"

#include "EngineLib/Src/actor/NuvorResourceManager.h"
#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorTexture2.h"
#include "EngineLib/Src/render/NuvorCamera.h"
#include "EngineLib/Src/render/NuvorException.h"
#include "Interface/MouseHandler.h"
#include "Interface/UIControlBase.h"
#include "Interface/UIControlListBox.h"
#include "Interface3/MainInterface/UIFlexibleSizeWindow.h"
#include "Skill/SkillData.h"
#include "Text/FontClass.h"
#include "app/base/TamFileSystem.h"
#include "platform/FileSystem.h"
#include "platform/Random.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kRegistryLineChars = 499;
constexpr int kFreeIdTries = 10000;

// A folder or file word of the registry stays below "\bitmaps\": no absolute path, drive or "..".
bool StaysBelowBitmaps(const std::string& word) {
    if (word.empty() || word[0] == '\\' || word[0] == '/' || word.find(':') != std::string::npos) return false;
    size_t begin = 0;
    while (begin <= word.size()) {
        size_t end = word.find_first_of("\\/", begin);
        if (end == std::string::npos) end = word.size();
        if (word.compare(begin, end - begin, "..") == 0) return false;
        begin = end + 1;
    }
    return true;
}

// The first blank-separated word at or after from.
std::string WordAt(const char* line, size_t from) {
    const size_t length = std::strlen(line);
    while (from < length && std::isspace(static_cast<unsigned char>(line[from]))) ++from;
    size_t end = from;
    while (end < length && !std::isspace(static_cast<unsigned char>(line[end]))) ++end;
    return std::string(line + from, end - from);
}

// "%x %s": a hexadecimal id (optional sign and 0x, as the C library reads it) and one word.
bool ScanImageLine(const char* line, int& id, std::string& name) {
    const char* p = line;
    while (*p && std::isspace(static_cast<unsigned char>(*p))) ++p;
    char* end = nullptr;
    const unsigned long value = std::strtoul(p, &end, 16);
    if (end == p) return false;
    id = int(uint32_t(value));
    name = WordAt(end, 0);
    return !name.empty();
}

}  // namespace

CUITextureMgr::CUITextureMgr() {
    if (g_pNuvor3D) LoadRegistry(std::string(g_pNuvor3D->GetRootPath()) + "\\" + kRegistryFile);
}

CUITextureMgr::~CUITextureMgr() {
    m_skillIcons.clear();
    m_skillSmallIcons.clear();
    m_skillSmallAffectIcons.clear();
    m_skillLargeIcons.clear();
    clear();
}

int CUITextureMgr::LoadRegistry(const std::string& path) {
    FILE* file = plat::OpenFile(path, "r");
    if (!file) return 0;
    const std::string root = g_pNuvor3D ? g_pNuvor3D->GetRootPath() : "";
    std::string folder;
    bool folderRefused = false;
    int entered = 0;
    char line[kRegistryLineChars + 1];
    while (std::fgets(line, sizeof line, file)) {
        if (line[0] == '#' || line[0] == ' ' || line[0] == '\n') continue;
        if (line[0] == '$') {
            std::string word = WordAt(line, 1);
            if (word.empty()) continue;
            folderRefused = !StaysBelowBitmaps(word);
            if (folderRefused) {
                std::fprintf(stderr, "%s: folder \"%s\" leaves the bitmaps folder; its images are skipped\n",
                             path.c_str(), word.c_str());
                continue;
            }
            folder = std::move(word);
            continue;
        }
        int id = 0;
        std::string name;
        if (!ScanImageLine(line, id, name) || name.size() <= 4 || folderRefused) continue;
        if (!StaysBelowBitmaps(name)) {
            std::fprintf(stderr, "%s: image file \"%s\" leaves its folder; skipped\n", path.c_str(), name.c_str());
            continue;
        }
        if (count(id)) continue;
        std::string imagePath = root + "\\bitmaps\\" + folder + "\\" + name;
        RegisterImage(id, LoadTexture(imagePath, kTextureLoadKind));
        ++entered;
    }
    std::fclose(file);
    return entered;
}

ResHandle CUITextureMgr::GetImageRef(int id) const {
    auto it = find(id);
    return it == end() ? ResHandle::Null() : it->second;
}

int CUITextureMgr::GetFreeImageId() const {
    for (int i = 0; i < kFreeIdTries; ++i) {
        const int id = plat::Rand() + 1;
        if (!count(id)) return id;
    }
    return -1;
}

bool CUITextureMgr::AddImageRef(int id, const ResHandle& handle) {
    return emplace(id, handle).second;
}

ResHandle CUITextureMgr::LoadTexture(std::string& path, int loadKind) { return textures::Load(path, loadKind); }

void CUITextureMgr::RegisterImage(int id, const ResHandle& handle) { emplace(id, handle); }

NuvorTexture2* CUITextureMgr::EngineTextureOfHandle(const ResHandle& handle) { return textures::EngineTextureOf(handle); }

gfx::Texture* CUITextureMgr::TextureOfHandle(const ResHandle& handle) { return textures::TextureOf(handle); }

ResHandle CUITextureMgr::GetTextureHandleIfFileExists(const std::string& name, const std::string& folder) {
    CTamFileSystem* files = CTamFileSystem::GetInstance();
    if (name.empty() || !files || !g_pNuvor3D) return ResHandle::Null();
    std::string path = std::string(g_pNuvor3D->GetRootPath()) + folder + name;
    if (files->GetFileSize(path.c_str()) <= 0) return ResHandle::Null();
    return LoadTexture(path, kTextureLoadKind);
}

gfx::Texture* CUITextureMgr::GetImageTexture(int id) const { return TextureOfHandle(GetImageRef(id)); }

int CUITextureMgr::LoadSkillIcons() {
    const std::string folder = std::string(g_pNuvor3D ? g_pNuvor3D->GetBitmapPath() : "") + "\\interface4\\SkillIcon\\";
    int entered = 0;
    ForEachSkillData([&](const SkillData& skill) {
        const std::pair<const char*, IconMap*> columns[] = {{skill.IconFileName, &m_skillIcons},
                                                            {skill.IconSmallFileName, &m_skillSmallIcons},
                                                            {skill.IconSmallAffectFile, &m_skillSmallAffectIcons},
                                                            {skill.IconLargeFileName, &m_skillLargeIcons}};
        for (const auto& [text, icons] : columns) {
            if (!text[0]) continue;
            std::string path = folder + text;
            const ResHandle handle = LoadTexture(path, kTextureLoadKind);
            if (icons->emplace(skill.kind, handle).second) ++entered;
        }
    });
    return entered;
}

ResHandle CUITextureMgr::HandleOf(const IconMap& icons, int skill) {
    auto it = icons.find(skill);
    return it == icons.end() ? ResHandle::Null() : it->second;
}

gfx::Texture* CUITextureMgr::TextureOf(const IconMap& icons, int skill) {
    auto it = icons.find(skill);
    return it == icons.end() ? nullptr : TextureOfHandle(it->second);
}

void SnapToScreenEdges(int& x, int& y, int width, int height) {
    const int W = CUIBase::GetScreenWidth(), H = CUIBase::GetScreenHeight();
    if (x < 10) x = 0;
    else if (x + width > W - 10) x = W - width;
    if (y < 10) y = 0;
    else if (y + height > H - 10) y = H - height;
}

void DraggedWindowPosition(int grabX, int grabY, int width, int height, int& x, int& y) {
    CUIControlBase::CursorPos(x, y);
    x -= grabX;
    y -= grabY;
    SnapToScreenEdges(x, y, width, height);
}

uint32_t TextColour(int code) { return ListRowColour(code); }

CUIToolTipBox::CUIToolTipBox() : CUIBase(kWindowId) {
    LoadLayoutKeepingRect("ChildDlg.ui");
    if (GetControlCount() != 1) {
        SetOpenable(false);
        return;
    }
    UpdateChildPositions();
    m_frame = std::make_unique<CUIFlexibleSizeWindow>();
    if (!m_frame->SetPiecesFromLayout(*this, 0, m_x, m_y, m_width, m_height)) {
        m_frame.reset();
        SetOpenable(false);
    }
}

CUIToolTipBox::~CUIToolTipBox() = default;

void CUIToolTipBox::AddText(const std::string& text, int colour) {
    if (text.empty()) return;
    if (m_lines.empty()) m_lines.push_back({text, colour});
    else m_lines.front().text += "\n" + text;
    Relayout();
}

void CUIToolTipBox::AddLine(const std::string& text, int colour) {
    if (text.empty()) return;
    m_lines.push_back({text, colour});
    Relayout();
}

void CUIToolTipBox::Relayout() {
    FontClass* fonts = FontClass::GetInstance();
    int textWidth = 0, rows = 0;
    for (const Line& line : m_lines) {
        const int width = fonts ? std::max(0, fonts->GetTextWidth(line.text.c_str(), kFont)) : 0;
        textWidth = std::min(std::max(textWidth, width), kMaxLineWidth);
        rows += 1 + ExtraRows(width);
    }
    m_width = textWidth + kSideMargin;
    m_height = rows * kLineHeight + 2 * kTopMargin;
    int x = 0, y = 0;
    CUIControlBase::CursorPos(x, y);
    y -= m_height;
    NuvorCamera* camera = g_pNuvor3D ? g_pNuvor3D->GetCamera() : nullptr;
    const int viewWidth = camera ? int(camera->GetViewportWidth()) : CUIBase::GetScreenWidth();
    const int viewHeight = camera ? int(camera->GetViewportHeight()) : CUIBase::GetScreenHeight();
    if (viewWidth < x + m_width) x = viewWidth - m_width - 1;
    if (viewHeight < y + m_height) y = viewHeight - m_height - 1;
    y = std::max(y, 0);
    m_x = x;
    m_y = y;
    UpdateChildPositions();
    if (m_frame) m_frame->SetRect(m_x, m_y, m_width, m_height);
}

void CUIToolTipBox::SetPosition(int x, int y) {
    m_x = x;
    m_y = y;
    UpdateChildPositions();
    if (m_frame) m_frame->SetRect(m_x, m_y, m_width, m_height);
}

bool CUIToolTipBox::HideOnClick() {
    if (IsActive() && IsMouseInRect())
        if (CMouseHandler* mouse = CMouseHandler::GetInstance()) mouse->interfaceTookClick = 1;
    Deactivate();
    return false;
}

void CUIToolTipBox::Update(float) {
    if (!m_frame) NuvorException(10, "m_pBackground", "no function info", __FILE__, 280);
    if (m_lines.size() >= kTooManyLines) NuvorException(10, "too many string item", "no function info", __FILE__, 283);
}

void CUIToolTipBox::Show() {
    if (!m_frame || !IsActive()) return;
    m_frame->Draw();
    FontClass* fonts = FontClass::GetInstance();
    if (!fonts) return;
    int top = m_y + kTopMargin;
    for (const Line& line : m_lines) {
        const int rows = 1 + ExtraRows(std::max(0, fonts->GetTextWidth(line.text.c_str(), kFont)));
        fonts->DrawText(kFont, {m_x, top, m_x + m_width, top + rows * kLineHeight}, 3, TextColour(line.colour), 2, 2,
                        line.text.c_str());
        top += rows * kLineHeight;
    }
}
