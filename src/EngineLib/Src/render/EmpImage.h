#pragma once
// ".emp" image maps: an engine string "EMP", int32 width, int32 height, then height rows of
// width x 3 bytes (blue, green, red), bottom row first. Kept in memory top row first.
// On devices whose largest texture is 256 wide, 512-wide maps are halved on loading.
#include <cstdint>
#include <string>
#include <vector>

class EmpImage {
public:
    // bitmapPath: the engine root's bitmap folder; maxTextureWidth: the device's largest texture width.
    EmpImage(const std::string& bitmapPath, int32_t maxTextureWidth);
    ~EmpImage() = default;

    // Reads bitmapPath\folder\<base name of name>.emp; name becomes that base name + ".emp".
    bool LoadFromFolder(const char* folder, std::string& name);
    // Reads path with its extension replaced by ".emp".
    bool Load(const char* path);

    std::string m_BitmapPath;
    int32_t m_MaxTextureWidth;
    std::vector<uint8_t> m_Data;  // width x height x 3 bytes, top row first
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    std::string m_Name;

private:
    bool LoadFile(const std::string& path, bool fullSquare);
    void Halve(bool fullSquare);
};
