/*
 * Counts the living resources and, on creation, records a file's path and size without reading its
 * contents.
 */
#include "EngineLib/Src/actor/NuvorBaseResource.h"

#include "app/base/TamFileSystem.h"

NuvorBaseResource::NuvorBaseResource() { s_liveCount.fetch_add(1); }

NuvorBaseResource::~NuvorBaseResource() { s_liveCount.fetch_sub(1); }

int32_t NuvorBaseResource::Reset() {
    m_status = 1;
    m_refCount.store(0);
    SetLastUse(0);
    return 0;
}

bool NuvorBaseResource::Create(uint32_t, uint32_t, const ResCreateParams& params) {
    CTamFileSystem* files = CTamFileSystem::GetInstance();
    const int32_t size = files ? files->GetFileSize(params.path.c_str()) : 0;
    // Testing for 0 or less first keeps a negative size from turning huge in the cast.
    if (size <= 0 || uint32_t(size) > kMaxFileSize) return false;
    SetSize(uint32_t(size));
    m_path = params.path;
    return true;
}
