#include "EngineLib/Src/render/EmpImage.h"

#include "app/base/TamFileSystem.h"

#include <algorithm>

namespace {

constexpr int32_t kHalvedWidth = 256;
constexpr int32_t kHalvingWidth = 512;
// Largest picture accepted: well above any map the engine uses, and small enough for 32-bit sizes.
constexpr int64_t kMaxPixels = 8192ll * 8192ll;

std::string WithExtension(const std::string& path, const char* extension) {
    const size_t sep = path.find_last_of("\\/");
    const size_t nameStart = sep == std::string::npos ? 0 : sep + 1;
    const size_t dot = path.find_last_of('.');
    const std::string base = (dot != std::string::npos && dot >= nameStart) ? path.substr(0, dot) : path;
    return base + extension;
}

}  // namespace

EmpImage::EmpImage(const std::string& bitmapPath, int32_t maxTextureWidth)
    : m_BitmapPath(bitmapPath), m_MaxTextureWidth(maxTextureWidth) {}

bool EmpImage::LoadFromFolder(const char* folder, std::string& name) {
    const size_t sep = name.find_last_of("\\/");
    std::string base = sep == std::string::npos ? name : name.substr(sep + 1);
    const size_t dot = base.find_last_of('.');
    if (dot != std::string::npos) base.erase(dot);
    name = base + ".emp";
    return LoadFile(m_BitmapPath + "\\" + (folder ? folder : "") + "\\" + name, false);
}

bool EmpImage::Load(const char* path) {
    if (!path) return false;
    return LoadFile(WithExtension(path, ".emp"), true);
}

bool EmpImage::LoadFile(const std::string& path, bool fullSquare) {
    CTamFileSystem* fs = CTamFileSystem::GetInstance();
    if (!fs) return false;
    TamFileHandle* file = fs->Open(path.c_str());
    if (!file) return false;

    std::string magic;
    int32_t width = 0, height = 0;
    const bool header = fs->ReadStdString(file, magic) && magic == "EMP" && fs->ReadInt(file, &width) &&
                        fs->ReadInt(file, &height);
    // The pixels must fit the file: a damaged size never allocates more than the file holds.
    const int64_t pixels = static_cast<int64_t>(width) * height;
    const int64_t rowBytes = static_cast<int64_t>(width) * 3;
    if (!header || width <= 0 || height <= 0 || pixels > kMaxPixels ||
        pixels * 3 > static_cast<int64_t>(fs->GetSize(file))) {
        fs->Close(file);
        return false;
    }
    // One read of every row (a row at a time went through the stream's 4 KB buffer: hundreds of
    // reads a picture), then the rows put top first: the file stores them bottom first.
    std::vector<uint8_t> data(static_cast<size_t>(pixels * 3));
    const bool read = fs->Read(file, data.data(), static_cast<int32_t>(pixels * 3));
    fs->Close(file);
    if (!read) return false;
    const size_t stride = static_cast<size_t>(rowBytes);
    for (int32_t top = 0, bottom = height - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(data.begin() + static_cast<ptrdiff_t>(top * stride),
                         data.begin() + static_cast<ptrdiff_t>((top + 1) * stride),
                         data.begin() + static_cast<ptrdiff_t>(bottom * stride));

    m_Data = std::move(data);
    m_Width = width;
    m_Height = height;
    if (m_MaxTextureWidth == kHalvedWidth && m_Width == kHalvingWidth) Halve(fullSquare);
    return true;
}

void EmpImage::Halve(bool fullSquare) {
    // The full-path form always made a 256 x 256 map from the first 512 rows; a shorter map
    // keeps its proportions instead of reading rows it does not have.
    const int32_t outHeight = (fullSquare && m_Height >= kHalvingWidth) ? kHalvedWidth : m_Height / 2;
    const int32_t outWidth = kHalvedWidth;
    const size_t srcStride = static_cast<size_t>(m_Width) * 3;
    std::vector<uint8_t> out(static_cast<size_t>(outWidth) * outHeight * 3);
    for (int32_t r = 0; r < outHeight; ++r) {
        const uint8_t* top = m_Data.data() + static_cast<size_t>(2 * r) * srcStride;
        const uint8_t* bottom = top + srcStride;
        uint8_t* dst = out.data() + static_cast<size_t>(r) * outWidth * 3;
        for (int32_t c = 0; c < outWidth; ++c) {
            for (int b = 0; b < 3; ++b) {
                const size_t left = static_cast<size_t>(2 * c) * 3 + b;
                const size_t right = left + 3;
                dst[c * 3 + b] =
                    static_cast<uint8_t>((top[left] + top[right] + bottom[left] + bottom[right]) >> 2);
            }
        }
    }
    m_Data = std::move(out);
    m_Width = outWidth;
    m_Height = outHeight;
}
