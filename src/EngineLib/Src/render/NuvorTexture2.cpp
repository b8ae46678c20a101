/*
 * Fills one device texture from a packed game file, an image file or bytes in memory, and keeps
 * the running byte total of loaded textures in step. Create only records path, size and detail
 * level and registers the object; the pixels come later through Recreate, which calls Load, and
 * Load picks a reader by load kind. The packed-file readers patch or skip the leading bytes and
 * end in CreateFromMemory. Unload takes back what Recreate added to the shared total, so both work
 * with the size Create stored. Loaders swap the held texture only once the new one exists, so a
 * failed load keeps the old picture.
 */
#include "EngineLib/Src/render/NuvorTexture2.h"
#include "EngineLib/Src/render/PixelFormatTable.h"

#include "EngineLib/Src/actor/EngineMemoryFile.h"
#include "EngineLib/Src/actor/NuvorBufferPool.h"
#include "EngineLib/Src/actor/NuvorResourceManager.h"
#include "EngineLib/Src/render/EngineCallbacks.h"
#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorDevice.h"
#include "EngineLib/Src/render/NuvorException.h"
#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "app/base/StringFormat.h"
#include "app/base/TamFileSystem.h"
#include "platform/MessageBox.h"
#include "platform/Process.h"
#include "platform/gfx/TextureFile.h"

#include <cstring>

namespace {

const char* const kSource = "EngineLib\\Src\\render\\NuvorTexture2.cpp";

// The exception object is built and dropped, not thrown, so a caller goes on to its own return
// false. The line number is whatever the caller passes.
void Report(const std::string& description, int32_t line) {
    NuvorException(10, description, "no function info", kSource, line);
}

// The requested path with its extension replaced by ".qtx": the name the qtx reader's reports use.
std::string QtxReportName(const char* path) {
    std::string text = path;
    const size_t slash = text.find_last_of("\\/");
    // A dot counts as an extension only after the last slash: "ui\pic.tga" gives "ui\pic.qtx",
    // while "a.b\pic" keeps its folder and gives "a.b\pic.qtx".
    const size_t dot = text.find_last_of('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) text.erase(dot);
    return text + ".qtx";
}

// A whole file of the packed file system in a pooled buffer.
class PackedFileBytes {
public:
    // Runs on every way out of a loader, early failures included, so none of them closes the file
    // or returns the buffer by hand. The bytes are gone afterwards; the texture must be created
    // while this object lives.
    ~PackedFileBytes() {
        if (m_buffer) {
            // The buffer goes back to the pool, or is freed directly when no pool exists.
            if (NuvorBufferPool* pool = NuvorBufferPool::GetInstance()) pool->Release(m_buffer);
            else NuvorBufferPool::Free(m_buffer);
        }
        if (m_handle) CTamFileSystem::GetInstance()->Close(m_handle);
    }
    bool Open(const char* path) {
        CTamFileSystem* files = CTamFileSystem::GetInstance();
        m_handle = files ? files->Open(path) : nullptr;
        return m_handle != nullptr;
    }
    // Needs a successful Open first, since the handle is used unchecked. An empty file counts as a
    // failed read.
    bool ReadAll() {
        CTamFileSystem* files = CTamFileSystem::GetInstance();
        const int32_t size = files->GetSize(m_handle);
        if (size <= 0) return false;
        NuvorBufferPool* pool = NuvorBufferPool::GetInstance();
        m_buffer = pool ? pool->Get(uint32_t(size)) : NuvorBufferPool::Allocate(uint32_t(size));
        if (!m_buffer || !m_buffer->data) return false;
        // The file's own length; loaders pass this on as the extent of the data.
        m_size = uint32_t(size);
        return files->Read(m_handle, m_buffer->data, size);
    }
    // Valid only after ReadAll has returned true; before that there may be no buffer to point
    // into.
    uint8_t* Data() const { return m_buffer->data; }
    uint32_t Size() const { return m_size; }

private:
    TamFileHandle* m_handle = nullptr;
    PooledBuffer* m_buffer = nullptr;
    uint32_t m_size = 0;
};

}  // namespace

NuvorTexture2::NuvorTexture2() = default;

// A texture still held when the object goes (one never destroyed through the manager) is given back
// with its bytes, so neither the device texture nor the total is left behind.
NuvorTexture2::~NuvorTexture2() { Unload(); }

void NuvorTexture2::SetOwner(Nuvor3D* root, NuvorMultiRender* batcher) {
    m_root = root;
    m_batcher = batcher;
}

// The owner's device comes first and the global one is the fallback, so a texture without SetOwner
// still finds a device. Null when neither exists, which callers test for.
gfx::RenderDevice* NuvorTexture2::Device() const {
    if (m_root && m_root->GetDevice()) return m_root->GetDevice()->GetD3DDevice();
    return g_pNuvorDevice ? g_pNuvorDevice->GetD3DDevice() : nullptr;
}

namespace pixcode {
int OfDeviceFormat(uint32_t format) {
    switch (format) {
    case gfx::fmt::R5G6B5: return R5G6B5;
    case gfx::fmt::X1R5G5B5: return X1R5G5B5;
    case gfx::fmt::A1R5G5B5: return A1R5G5B5;
    case gfx::fmt::A4R4G4B4: return A4R4G4B4;
    case gfx::fmt::X8R8G8B8: return X8R8G8B8;
    default: return A8R8G8B8;
    }
}

int BytesPerPixel(int code) { return PixelFormatTable::Get(code).bytesPerPixel; }
}  // namespace pixcode

int32_t NuvorTexture2::SurfaceCode() const {
    // The 2D batcher says what its surfaces hold; before its set-up the device's surface format does.
    NuvorMultiRender* batcher = m_batcher ? m_batcher : NuvorMultiRender::GetInstance();
    // Code 0 means the batcher has no format yet, so the device's format is asked instead, or
    // A8R8G8B8 when there is no device.
    if (batcher && batcher->GetPixelFormatCode()) return batcher->GetPixelFormatCode();
    return pixcode::OfDeviceFormat(g_pNuvorDevice ? g_pNuvorDevice->GetSurfaceFormat() : gfx::fmt::A8R8G8B8);
}

// No pixels are read here. Without a manager the fields are still filled in, but the result is
// false.
bool NuvorTexture2::Create(uint32_t word1, uint32_t word2, const ResCreateParams& params) {
    m_loadKind = params.loadKind;
    m_path = params.path;
    CTamFileSystem* files = CTamFileSystem::GetInstance();
    const int32_t size = files ? files->GetFileSize(m_path.c_str()) : 0;
    // A missing or empty file is stored as size 0, so it would add nothing to the memory total.
    SetSize(size > 0 ? uint32_t(size) : 0);
    NuvorResourceManager* manager = NuvorResourceManager::GetInstance();
    m_level = manager ? int32_t(manager->GetTextureLOD()) : 0;
    m_status = 2;
    return manager && manager->RegisterResourceUncounted(ResHandle(word1, word2), this);
}

// Load and the addition to the total happen under one lock, so a locked unload on another thread
// can't slip between them and subtract a size not yet added.
bool NuvorTexture2::Recreate() {
    // Load's signature asks for a memory file, but the readers here open m_path themselves.
    EngineMemoryFile unused;
    bool loaded;
    {
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        loaded = Load(unused, 0);
        // Only a texture actually held counts, so a failed load leaves the total as it was.
        if (loaded) s_textureMemory.fetch_add(GetSize(), std::memory_order_relaxed);
    }
    // The manager's current detail level is applied to the fresh texture, as it may have changed
    // since Create. Handles of kind 50 are left out and keep the level the new texture starts
    // with.
    if (loaded && GetHandle().Kind() != 50) {
        NuvorResourceManager* manager = NuvorResourceManager::GetInstance();
        SetLOD(manager ? int32_t(manager->GetTextureLOD()) : 0);
    }
    return loaded;
}

bool NuvorTexture2::Load(EngineMemoryFile&, uint32_t) {
    bool ok;
    switch (m_loadKind) {
    case 1: case 2: case 3: ok = LoadQtx(m_path.c_str()); break;
    // Kinds 4 and 6 share a reader and differ in mip levels: 4 asks for a single level, 6 passes 0
    // for a full chain.
    case 4: ok = LoadTargaQtx(m_path.c_str(), 1); break;
    case 5: ok = LoadImageFile(m_path.c_str()); break;
    case 6: ok = LoadTargaQtx(m_path.c_str(), 0); break;
    default: return false;
    }
    // Recorded for every loaded file, whatever format the loader chose for the device texture.
    if (ok) m_pixelFormat = pixcode::A8R8G8B8;
    return ok;
}

bool NuvorTexture2::Unload() {
    // The test makes a repeated call harmless: the first one clears the pointer, so the size is
    // subtracted once.
    if (m_texture) {
        s_textureMemory.fetch_sub(GetSize(), std::memory_order_relaxed);
        m_texture->Release();
        m_texture = nullptr;
    }
    return false;
}

void NuvorTexture2::UnloadLocked() {
    // The mutex is recursive, so a thread already holding it may call this.
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    Unload();
}

void NuvorTexture2::ReleaseLocked() {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    Unload();
}

bool NuvorTexture2::IsEmpty() {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return m_texture == nullptr;
}

void NuvorTexture2::ReleaseTexture() {
    if (m_texture) m_texture->Release();
    m_texture = nullptr;
}

void NuvorTexture2::SetLOD(int32_t level) {
    m_level = level;
    // A negative level is kept in m_level but reaches the device as 0, because the cast would
    // otherwise turn -1 into a huge unsigned level.
    if (m_texture) m_texture->SetLOD(uint32_t(level < 0 ? 0 : level));
}

void NuvorTexture2::ShareTexture(gfx::Texture* texture) {
    // The same pointer returns early, so sharing a texture twice doesn't change its reference
    // count. Passing null just drops the held one.
    if (texture == m_texture) return;
    // The new reference is taken before the old texture is let go.
    if (texture) texture->AddRef();
    ReleaseTexture();
    m_texture = texture;
}

void NuvorTexture2::SetDimensions(int32_t width, int32_t height) {
    // Sides pass through 16 bits, so only values up to 32767 come through unchanged.
    m_width = int16_t(width);
    m_height = int16_t(height);
    m_loadKind = 1;
    m_pixelFormat = SurfaceCode();
}

bool NuvorTexture2::CreateEmpty(int32_t width, int32_t height, int32_t mipLevels, uint32_t deviceFormat) {
    // Size, load kind and format are set even when the checks below refuse the request.
    SetDimensions(width, height);
    gfx::RenderDevice* device = Device();
    if (!device || width <= 0 || height <= 0 || mipLevels < 0) return false;
    // Unlike the file loaders, this drops the old texture first, so a failed creation leaves the
    // object empty.
    ReleaseTexture();
    gfx::Texture* texture = nullptr;
    if (gfx::Failed(gfx::CreateTexture(*device, uint32_t(width), uint32_t(height), uint32_t(mipLevels), 0,
                                       deviceFormat, gfx::pool::Managed, &texture)))
        return false;
    m_texture = texture;
    m_level = mipLevels;
    return true;
}

// Locking without a texture ends the process after a message. On success m_lockedRect describes
// the level's pixels until UnlockLevel is called for the same level.
bool NuvorTexture2::LockLevel(uint32_t level) {
    if (!m_texture) {
        plat::ShowMessageBox("no surface lock", "exit", 0);
        plat::ExitProcess(0);
    }
    return m_texture->LockRect(level, m_lockedRect, 0) == gfx::result::Ok;
}

bool NuvorTexture2::UnlockLevel(uint32_t level) {
    if (!m_texture) {
        plat::ShowMessageBox("no surface lock", "exit", 0);
        plat::ExitProcess(0);
    }
    return m_texture->UnlockRect(level) == gfx::result::Ok;
}

bool NuvorTexture2::CreateFromMemory(const uint8_t* data, uint32_t size, uint32_t mipLevels,
                                     const std::string& reportPath) {
    gfx::RenderDevice* device = Device();
    gfx::Texture* texture = nullptr;
    // Without a device the result is set to InvalidCall, so that case is reported like a refused
    // call.
    const gfx::Result hr =
        device ? gfx::CreateTextureFromFileInMemoryEx(*device, data, size, 0, 0, mipLevels, 0, gfx::fmt::Unknown,
                                                      gfx::pool::Managed, &texture)
               : gfx::result::InvalidCall;
    if (gfx::Succeeded(hr) && texture) {
        // Released only now that the replacement is in hand.
        ReleaseTexture();
        m_texture = texture;
        m_width = int32_t(texture->Width());
        m_height = int32_t(texture->Height());
        return true;
    }
    switch (hr) {
    case gfx::result::NotAvailable:
        Report("D3DXCreateTextureFromFileInMemoryEx Fails ( D3DERR_NOTAVAILABLE ) !", 321);
        break;
    case gfx::result::OutOfVideoMemory:
        Report("D3DXCreateTextureFromFileInMemoryEx Fails ( D3DERR_OUTOFVIDEOMEMORY ) !", 326);
        break;
    case gfx::result::InvalidCall:
        Report("D3DXCreateTextureFromFileInMemoryEx Fails ( D3DERR_INVALIDCALL ) !", 331);
        break;
    case gfx::result::OutOfMemory:
        Report("D3DXCreateTextureFromFileInMemoryEx Fails ( E_OUTOFMEMORY ) !", 336);
        break;
    case gfx::result::InvalidData:
        // Undecodable data goes to the game with the path, so the bad file can be identified; the
        // cases above name only the error.
        nuvor::ReportToGame(0, "D3DXCreateTextureFromFileInMemoryEx Fails",
                            StringFormat("D3DXCreateTextureFromFileInMemoryEx Fails ( D3DXERR_INVALIDDATA ) ! : [%s]",
                                         reportPath.c_str())
                                .c_str());
        break;
    default:
        break;
    }
    return false;
}

bool NuvorTexture2::LoadFromMemory(const uint8_t* data, uint32_t size, const std::string& reportPath) {
    if (!data || size == 0) return false;
    return CreateFromMemory(data, size, 0, reportPath);
}

bool NuvorTexture2::LoadBoundedImage(const uint8_t* data, uint32_t size, uint32_t maxSide) {
    gfx::ImageData image;
    // The picture is decoded here just to learn its sides before a device texture is made. With
    // maxSide 256, a 300 x 20 picture is refused and a 256 x 256 one passes.
    if (!data || size == 0 || !gfx::ReadImage(data, size, image) || image.width > maxSide || image.height > maxSide)
        return false;
    return CreateFromMemory(data, size, 1, "server picture");
}

bool NuvorTexture2::LoadQtx(const char* path) {
    if (!path) return false;
    // Reports name the file with ".qtx"; the file opened is the requested one.
    const std::string reportName = QtxReportName(path);
    PackedFileBytes file;
    if (!file.Open(path)) {
        Report(StringFormat("%s File not exsisted", reportName.c_str()), 283);
        return false;
    }
    if (!file.ReadAll()) {
        Report(StringFormat("%s File Read failed \n", reportName.c_str()), 297);
        return false;
    }
    // The stamp stands where the DDS magic was; a file too short for it is left for the loader to refuse.
    if (file.Size() >= 3) std::memcpy(file.Data(), "DDS", 3);
    return CreateFromMemory(file.Data(), file.Size(), 0, path);
}

bool NuvorTexture2::LoadTargaQtx(const char* path, uint32_t mipLevels) {
    if (!path) return false;
    PackedFileBytes file;
    if (!file.Open(path)) {
        Report(StringFormat("%s File not existed", path), 368);
        return false;
    }
    if (!file.ReadAll()) {
        Report(StringFormat("%s File Read failed \n", path), 382);
        return false;
    }
    // Byte 3 is the Targa image-ID length, which must be 0; a bad file fails this load only.
    if (file.Size() < 4 || file.Data()[3] != 0) {
        Report("badformat targa qtx", 391);
        return false;
    }
    // Skips the stamp: of a 100-byte file the loader sees the last 97 bytes.
    return CreateFromMemory(file.Data() + 3, file.Size() - 3, mipLevels, path);
}

bool NuvorTexture2::LoadMarkImage(const uint8_t* data, uint32_t size, int32_t width, int32_t height) {
    gfx::RenderDevice* device = Device();
    gfx::ImageData image;
    // The width is known to be positive before it is cast to unsigned, and only square marks get
    // as far as the header check.
    if (!device || width != height || width <= 0 || !gfx::ReadMarkTarga(data, size, uint32_t(width), image)) return false;
    // The header checked, the picture goes through the texture loader without the footer.
    const uint32_t pictureBytes = 18u + uint32_t(width) * uint32_t(height) * 4u;
    gfx::Texture* texture = nullptr;
    if (gfx::Failed(gfx::CreateTextureFromFileInMemoryEx(*device, data, pictureBytes, 0, 0, 0, 0, gfx::fmt::Unknown,
                                                        gfx::pool::Managed, &texture)) ||
        !texture)
        return false;
    ReleaseTexture();
    m_texture = texture;
    m_width = int32_t(texture->Width());
    m_height = int32_t(texture->Height());
    return true;
}

// The path goes straight to the graphics library's file loader, not through the packed file system
// the qtx readers use.
bool NuvorTexture2::LoadImageFile(const char* path) {
    gfx::RenderDevice* device = Device();
    if (!path || !device) return false;
    gfx::Texture* texture = nullptr;
    const gfx::Result hr =
        gfx::CreateTextureFromFileEx(*device, path, gfx::kLoaderDefault, gfx::kLoaderDefault, gfx::kLoaderDefault, 0,
                                     gfx::fmt::Unknown, gfx::pool::Managed, &texture);
    if (gfx::Failed(hr) || !texture) {
        // The result code is shown in hexadecimal with the path beside it.
        nuvor::ReportToGame(0, StringFormat("Err : %X", uint32_t(hr)).c_str(), path);
        return false;
    }
    ReleaseTexture();
    m_texture = texture;
    m_width = int32_t(texture->Width());
    m_height = int32_t(texture->Height());
    return true;
}
