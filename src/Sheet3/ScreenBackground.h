#pragma once
// The gate loading screen's backgrounds: a ".rsi" list in the data folder names backgrounds of up to
// four 512 x 512 tiles laid out 2 x 2; one is picked by the tick count and drawn every loading frame.
#include "EngineLib/Src/actor/NuvorBaseResource.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CScreenBackground {
public:
    static constexpr int kImageCount = 4;

    CScreenBackground() = default;
    // Releases the textures Load holds.
    virtual ~CScreenBackground();

    // Stores the path as image n when it is longer than 4 characters and n is 0..3.
    void SetImage(const std::string& path, int n);
    // Lower-cases each path and asks the resource manager for its texture handle.
    void Load();
    const std::string& GetImage(int n) const { return m_images[size_t(n)]; }
    const ResHandle& GetHandle(int n) const { return m_handles[size_t(n)]; }

private:
    std::array<std::string, kImageCount> m_images;
    std::array<ResHandle, kImageCount> m_handles{};
    std::array<bool, kImageCount> m_held{};
};

class CScreenBackgroundMgr {
public:
    static constexpr int kContentEventLoadingImage = 33;
    static constexpr size_t kLineSize = 500;  // a longer line is read as several lines

    // Reads "EventLoadingImage.rsi" (content switch 33 on) or "DefaultLoadingImage.rsi" from the data
    // folder of the engine root; a missing file leaves the list empty.
    CScreenBackgroundMgr();
    // Reads the given list file under the given data root (the constructor's work).
    CScreenBackgroundMgr(const std::string& dataRoot, const std::string& listPath);
    virtual ~CScreenBackgroundMgr();
    CScreenBackgroundMgr(const CScreenBackgroundMgr&) = delete;
    CScreenBackgroundMgr& operator=(const CScreenBackgroundMgr&) = delete;

    // The list from text already read (the file reader feeds it; so does the fuzz target).
    void ReadList(const std::string& dataRoot, const char* text, size_t size);
    // Picks background (tick count modulo their number) and loads it; nothing for an empty list.
    void ChooseBackground();
    // Draws the chosen background as one frame on white; nothing, no frame begun, without one.
    bool Draw();

    size_t GetCount() const { return m_backgrounds.size(); }
    const CScreenBackground* GetBackground(size_t i) const { return m_backgrounds[i]; }
    const CScreenBackground* GetChosen() const { return m_chosen; }
    int32_t GetChosenIndex() const { return m_chosenIndex; }

    static std::string ListName();

private:
    void ReadFile(const std::string& dataRoot, const std::string& listPath);
    void ReadLine(const std::string& dataRoot, const std::string& line);

    int32_t m_chosenIndex = 0;
    std::vector<CScreenBackground*> m_backgrounds;
    CScreenBackground* m_chosen = nullptr;
    // Reading state.
    std::string m_folder;
    bool m_folderRefused = false;
    int m_imageNumber = 0;
};
