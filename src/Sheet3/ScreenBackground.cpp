/*
 * Turns a text list of image names into sets of up to four tiles and draws one set as a full
 * frame. Constructing the manager reads the list: ReadFile hands the bytes to ReadList, which cuts
 * them into lines for ReadLine, and the current folder, its refusal and the next image number
 * carry over from line to line. ChooseBackground has to run before Draw, because it picks the set
 * and obtains the handles that Draw looks up. The manager owns its backgrounds, and each
 * background gives back what it managed to load.
 */
#include "Sheet3/ScreenBackground.h"

#include "EngineLib/Src/actor/NuvorResourceManager.h"
#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "EngineLib/Src/render/NuvorTexture2.h"
#include "app/state/ContentsManager.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"

#include <cctype>
#include <cstdio>

namespace {
// Tiles run left to right, then top to bottom: image 1 lands at (512, 0) and image 2 at (0, 512).
constexpr float kBackgroundTileX[CScreenBackground::kImageCount] = {0, 512, 0, 512};
constexpr float kBackgroundTileY[CScreenBackground::kImageCount] = {0, 0, 512, 512};

// The first whitespace-separated word of text from position at.
std::string FirstWord(const std::string& text, size_t at) {
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
    size_t end = at;
    while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end]))) ++end;
    // For a lone "$" the search starts at position 1, the end of the text, so substr(1, 0) gives
    // an empty word; a start beyond size() would throw.
    return text.substr(at, end - at);
}
}  // namespace

void CScreenBackground::SetImage(const std::string& path, int n) {
    if (path.size() > 4 && n >= 0 && n < kImageCount) m_images[size_t(n)] = path;
}

void CScreenBackground::Load() {
    NuvorResourceManager* resources = NuvorResourceManager::GetInstance();
    for (int i = 0; i < kImageCount; ++i) {
        std::string& path = m_images[size_t(i)];
        // The stored path itself is lower-cased, so GetImage returns the changed spelling after a
        // Load.
        for (char& c : path) c = char(std::tolower(static_cast<unsigned char>(c)));
        if (path.empty() || !resources) continue;
        ResCreateParams params;
        params.path = path;
        params.kind = 50;
        params.loadKind = 1;
        m_handles[size_t(i)] = resources->GetResHandle(params);
        // Loaded here, on the main thread, and held: the loading thread only finds it.
        if (!m_handles[size_t(i)].IsNull()) m_held[size_t(i)] = resources->LoadResource(m_handles[size_t(i)]) != nullptr;
    }
}

CScreenBackground::~CScreenBackground() {
    NuvorResourceManager* resources = NuvorResourceManager::GetInstance();
    // Only slots whose load succeeded are released, so a failed or empty tile does not give back a
    // resource it never held.
    for (int i = 0; i < kImageCount && resources; ++i)
        if (m_held[size_t(i)]) resources->ReleaseResource(m_handles[size_t(i)]);
}

std::string CScreenBackgroundMgr::ListName() {
    CContentsManager* contents = CContentsManager::GetInstance();
    return contents && contents->IsContentEnabled(kContentEventLoadingImage) ? "EventLoadingImage.rsi"
                                                                              : "DefaultLoadingImage.rsi";
}

CScreenBackgroundMgr::CScreenBackgroundMgr() {
    // Without the engine there is no root path; the list stays empty, and ChooseBackground and
    // Draw then do nothing.
    if (!g_pNuvor3D) return;
    const std::string root = g_pNuvor3D->GetRootPath();
    ReadFile(root, root + "\\data\\" + ListName());
}

CScreenBackgroundMgr::CScreenBackgroundMgr(const std::string& dataRoot, const std::string& listPath) {
    ReadFile(dataRoot, listPath);
}

void CScreenBackgroundMgr::ReadFile(const std::string& dataRoot, const std::string& listPath) {
    std::vector<uint8_t> bytes;
    // The list is small text: anything past the settings limit is not a background list.
    if (!plat::ReadWholeFile(listPath, bytes, plat::kSettingsFileLimit)) return;
    // The size travels with the pointer because the bytes read have no terminating zero.
    ReadList(dataRoot, reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

CScreenBackgroundMgr::~CScreenBackgroundMgr() {
    for (CScreenBackground* background : m_backgrounds) delete background;
}

void CScreenBackgroundMgr::ReadList(const std::string& dataRoot, const char* text, size_t size) {
    // Only the reading state starts anew: backgrounds already in the manager stay, and those of a
    // further list are added behind them.
    m_folder.clear();
    m_folderRefused = false;
    m_imageNumber = 0;
    std::string line;
    for (size_t i = 0; i < size; ++i) {
        const char c = text[i];
        // A zero byte ends a line just as a newline does; it does not end the list.
        if (c == '\n' || c == '\0') {
            ReadLine(dataRoot, line);
            line.clear();
            continue;
        }
        if (c == '\r') continue;  // text mode
        line.push_back(c);
        // After 499 characters the piece is handled as a line of its own, and the first character
        // of the rest is judged afresh as a possible '#', '$' or '@'.
        if (line.size() == kLineSize - 1) {
            ReadLine(dataRoot, line);
            line.clear();
        }
    }
    // The last line counts even when no newline follows it.
    if (!line.empty()) ReadLine(dataRoot, line);
}

void CScreenBackgroundMgr::ReadLine(const std::string& dataRoot, const std::string& line) {
    if (line.empty()) return;
    const char first = line[0];
    // A leading blank hides a line just like '#', so folder, background and image lines must start
    // in the first column.
    if (first == '#' || first == ' ' || first == '\t') return;
    if (first == '$') {
        m_folder = FirstWord(line, 1);
        // A folder must stay below the data root: ".." or an absolute folder is refused, and so
        // are the image lines that would use it.
        m_folderRefused = !m_folder.empty() && !plat::IsContainedRelativePath(m_folder);
        return;
    }
    if (first == '@') {
        m_backgrounds.push_back(new CScreenBackground());
        // Numbering restarts for each background, while the folder stays in force until the next
        // '$' line.
        m_imageNumber = 0;
        return;
    }
    const std::string name = FirstWord(line, 0);
    // An image before the first '@' has no background to go to. Skipped names use up no image
    // number.
    if (name.size() < 5 || m_backgrounds.empty()) return;
    if (m_folderRefused || !plat::IsContainedRelativePath(name)) return;
    m_backgrounds.back()->SetImage(dataRoot + "\\" + m_folder + "\\" + name, m_imageNumber);
    ++m_imageNumber;
}

void CScreenBackgroundMgr::ChooseBackground() {
    if (m_backgrounds.empty()) return;
    // With 3 backgrounds and a tick count of 10007 the index is 2.
    m_chosenIndex = int32_t(plat::TickCount() % uint32_t(m_backgrounds.size()));
    m_chosen = m_backgrounds[size_t(m_chosenIndex)];
    m_chosen->Load();
}

bool CScreenBackgroundMgr::Draw() {
    if (!m_chosen || !g_pNuvor3D) return false;
    g_pNuvor3D->BeginFrame(255, 255, 255, 255.0f, 255.0f, 255.0f);
    NuvorResourceManager* resources = NuvorResourceManager::GetInstance();
    NuvorMultiRender* batcher = NuvorMultiRender::GetInstance();
    for (int i = 0; i < CScreenBackground::kImageCount && resources && batcher; ++i) {
        const ResHandle& handle = m_chosen->GetHandle(i);
        if (handle.IsNull()) continue;
        // This only looks the texture up; a tile that is not there, or is no NuvorTexture2, is
        // left out and the white shows.
        auto* texture = dynamic_cast<NuvorTexture2*>(resources->FindResource(handle));
        if (texture && texture->GetTexture()) batcher->DrawTexture(texture->GetTexture(), kBackgroundTileX[i], kBackgroundTileY[i], 1);
    }
    g_pNuvor3D->EndFrame();
    return true;
}
