/*
 * Reads a table from one of three sources behind one interface: a plain file, a handle of the
 * packed file system, or a block of memory. Opening closes the earlier source and sets one
 * pointer, and the other methods branch on which pointer is set. The position in packed and memory
 * sources is kept here, while a plain file keeps its own.
 */
#include "tables/TableFile.h"

#include "app/state/ContentsManager.h"
#include "app/base/TamFileSystem.h"
#include "platform/FileSystem.h"
#include "platform/MappedFile.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace {
// Atomic because all CTableFile objects share it, on whatever thread they read. Reads from memory
// are not counted.
std::atomic<uint64_t> g_bytesFetched{0};
}  // namespace

uint64_t CTableFile::BytesFetched() { return g_bytesFetched.load(); }

// Overwrites the handle without releasing it, so it relies on Open having called Close first.
bool CTableFile::OpenPacked(const std::string& path) {
    CTamFileSystem* tam = CTamFileSystem::GetInstance();
    TamFileHandle* handle = tam->Open(path.c_str());
    if (!handle) return false;
    const int32_t size = tam->GetSize(handle);
    // Reads are limited by the size, so a handle without one is given back at once.
    if (size < 0) {
        tam->Close(handle);
        return false;
    }
    m_packed = handle;
    m_packedSize = size;
    m_packedPos = 0;
    return true;
}

bool CTableFile::Open(const std::string& path, bool randomAccess) {
    Close();
    // Once the packed file system exists every table goes through it (archive or its disk fallback).
    if (CTamFileSystem::GetInstance()) return OpenPacked(path);
    m_file = plat::OpenFile(path, "rb");
    if (!m_file) return false;
    if (randomAccess) {
        // Each piece is read where it lies; read-ahead after every seek would fetch far more.
        setvbuf(m_file, nullptr, _IONBF, 0);
    } else {
        // Tables are read in record-sized pieces from start to end.
        setvbuf(m_file, nullptr, _IOFBF, 1 << 16);
    }
    return true;
}

void CTableFile::OpenMemory(const uint8_t* data, size_t size) {
    Close();
    // A null block still gets a non-null pointer with size 0, so IsOpen is true and the first read
    // meets the end.
    static const uint8_t kEmpty = 0;
    m_memory = data ? data : &kEmpty;
    m_memorySize = data ? size : 0;
}

void CTableFile::Close() {
    if (m_file) std::fclose(m_file);
    m_file = nullptr;
    if (m_packed) {
        // The packed file system may no longer exist when a table is closed; the handle is then
        // dropped without a call.
        if (CTamFileSystem* tam = CTamFileSystem::GetInstance()) tam->Close(m_packed);
        m_packed = nullptr;
    }
    m_packedSize = m_packedPos = 0;
    // The memory belongs to the caller, so only the pointer is cleared.
    m_memory = nullptr;
    m_memorySize = m_memoryPos = 0;
    m_eof = false;
}

size_t CTableFile::Read(void* buffer, size_t n) {
    size_t got = 0;
    if (m_file) {
        got = std::fread(buffer, 1, n, m_file);
        g_bytesFetched += got;
    } else if (m_packed) {
        // The request is cut to what is left: with size 100 and position 90, asking for 32 reads
        // 10 and sets the end flag below. The cut also keeps the length within int32_t, since the
        // size came from one.
        const int64_t left = m_packedPos < m_packedSize ? m_packedSize - m_packedPos : 0;
        const size_t want = uint64_t(left) < n ? size_t(left) : n;
        CTamFileSystem* tam = CTamFileSystem::GetInstance();
        if (want > 0 && tam && tam->Read(m_packed, buffer, int32_t(want))) got = want;
        m_packedPos += int64_t(got);
        g_bytesFetched += got;
    } else if (m_memory) {
        size_t left = m_memoryPos < m_memorySize ? m_memorySize - m_memoryPos : 0;
        got = n < left ? n : left;
        if (got) std::memcpy(buffer, m_memory + m_memoryPos, got);
        m_memoryPos += got;
    }
    // A failed read comes up short too, so the flag alone does not tell an error from the end of
    // the file.
    if (got < n) m_eof = true;
    return got;
}

size_t CTableFile::ReadAt(int64_t offset, void* buffer, size_t n) {
    if (offset < 0 || n == 0) return 0;
    size_t got = 0;
    if (m_file) {
        const int64_t r = plat::ReadFileAt(m_file, uint64_t(offset), buffer, n);
        got = r > 0 ? size_t(r) : 0;
    } else if (m_packed) {
        const int64_t left = offset < m_packedSize ? m_packedSize - offset : 0;
        const size_t want = uint64_t(left) < n ? size_t(left) : n;
        CTamFileSystem* tam = CTamFileSystem::GetInstance();
        const int32_t r = want > 0 && tam ? tam->ReadAt(m_packed, offset, buffer, int32_t(want)) : 0;
        got = r > 0 ? size_t(r) : 0;
    } else if (m_memory) {
        if (uint64_t(offset) < m_memorySize) {
            got = std::min(n, m_memorySize - size_t(offset));
            std::memcpy(buffer, m_memory + offset, got);
        }
        // Returns before the counter, as these bytes came from no file.
        return got;
    }
    g_bytesFetched += got;
    return got;
}

bool CTableFile::Seek(int64_t offset) {
    if (offset < 0) return false;
    if (m_file) {
        if (fseeko(m_file, off_t(offset), SEEK_SET) != 0) return false;
    } else if (m_packed) {
        // Offsets past the end are cut to the end here and for memory. A plain file may be placed
        // beyond its end, where Remaining gives 0.
        const int64_t to = offset < m_packedSize ? offset : m_packedSize;
        CTamFileSystem* tam = CTamFileSystem::GetInstance();
        if (!tam || !tam->Seek(m_packed, int32_t(to), 0)) return false;
        m_packedPos = to;
    } else if (m_memory) {
        m_memoryPos = uint64_t(offset) > m_memorySize ? m_memorySize : size_t(offset);
    } else {
        return false;
    }
    // Reached only after a successful move, so a failed seek leaves the flag as it was.
    m_eof = false;
    return true;
}

int64_t CTableFile::Remaining() {
    if (m_packed) return m_packedPos < m_packedSize ? m_packedSize - m_packedPos : 0;
    if (m_memory) return m_memoryPos < m_memorySize ? int64_t(m_memorySize - m_memoryPos) : 0;
    if (!m_file) return -1;
    const off_t here = ftello(m_file);
    const int64_t size = Size();
    if (here < 0 || size < 0) return -1;
    return size > here ? size - here : 0;
}

int64_t CTableFile::Size() {
    if (m_packed) return m_packedSize;
    if (m_memory) return int64_t(m_memorySize);
    if (!m_file) return -1;
    // A plain file is measured by moving to its end and back, so nothing else may read through the
    // same FILE meanwhile.
    off_t here = ftello(m_file);
    if (here < 0 || fseeko(m_file, 0, SEEK_END) != 0) return -1;
    off_t end = ftello(m_file);
    fseeko(m_file, here, SEEK_SET);
    return end;
}

bool TablesFileExists(const std::string& path) {
    // Takes the same route as CTableFile::Open, so both look for a file in the same place.
    if (CTamFileSystem* tam = CTamFileSystem::GetInstance()) {
        TamFileHandle* handle = tam->Open(path.c_str());
        if (!handle) return false;
        tam->Close(handle);
        return true;
    }
    FILE* f = plat::OpenFile(path, "rb");
    if (!f) return false;
    std::fclose(f);
    return true;
}


std::string TablesTranslatorsDir() {
    CContentsManager* contents = CContentsManager::GetInstance();
    if (!contents || contents->GetInt("TRANSMODE") == 0) return {};
    const char* dir = contents->GetString("TRANSMODEDIR");
    // A null setting becomes empty text, because a std::string must not be built from a null
    // pointer.
    return dir ? dir : "";
}

std::string TableFileNameOf(const std::string& path) {
    // Both separators count, and a path that ends in one gives an empty name.
    size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
