/*
 * Turns raw return addresses into readable text and adds it to a file that already exists.
 * SymboliseFrames starts a libdwfl session on its own process and builds each line from whatever
 * the lookups find. AppendSymbolisedFrames opens the file before any lookup, so a path it cannot
 * open costs no symbol work, then joins the reader thread before it touches the lines.
 */
#include "platform/CrashSymbols.h"

#include <cxxabi.h>
#include <elfutils/libdwfl.h>
#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace plat {

namespace {

// A name that does not demangle, such as the plain C name "main", comes back unchanged. The
// demangler allocates its result with malloc, hence the free, which accepts null.
std::string Demangled(const char* name) {
    int status = 0;
    char* text = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    std::string result = status == 0 && text ? text : name;
    std::free(text);
    return result;
}

}  // namespace

int CaptureFrames(void** frames, int max) { return frames && max > 0 ? ::backtrace(frames, max) : 0; }

std::vector<std::string> SymboliseFrames(void* const* frames, int count) {
    std::vector<std::string> lines;
    if (!frames || count <= 0) return lines;
    static char* debugInfoPath = nullptr;
    const Dwfl_Callbacks callbacks = {dwfl_linux_proc_find_elf, dwfl_standard_find_debuginfo, nullptr, &debugInfoPath};
    Dwfl* dwfl = dwfl_begin(&callbacks);
    if (dwfl) {
        // On failure the session is dropped and the loop still runs, giving bare addresses.
        if (dwfl_linux_proc_report(dwfl, ::getpid()) != 0 || dwfl_report_end(dwfl, nullptr, nullptr) != 0) {
            dwfl_end(dwfl);
            dwfl = nullptr;
        }
    }
    for (int i = 0; i < count; ++i) {
        const auto address = static_cast<Dwarf_Addr>(reinterpret_cast<uintptr_t>(frames[i]));
        // A call that ends its function returns to the next one's first byte: 0x401200 is looked
        // up as 0x4011ff, while the line still prints 0x401200. Address 0 stays put, as it would
        // wrap round.
        const Dwarf_Addr lookup = i > 0 && address > 0 ? address - 1 : address;
        char head[64];
        std::snprintf(head, sizeof head, "#%d 0x%" PRIx64, i, static_cast<uint64_t>(address));
        std::string line = head;
        Dwfl_Module* module = dwfl ? dwfl_addrmodule(dwfl, lookup) : nullptr;
        if (const char* name = module ? dwfl_module_addrname(module, lookup) : nullptr) line += " " + Demangled(name);
        if (Dwfl_Line* source = module ? dwfl_module_getsrc(module, lookup) : nullptr) {
            int lineNumber = 0;
            if (const char* file = dwfl_lineinfo(source, nullptr, &lineNumber, nullptr, nullptr, nullptr))
                line += " (" + std::string(file) + ":" + std::to_string(lineNumber) + ")";
        }
        lines.push_back(std::move(line));
    }
    // The session owns the name and file strings, so it ends after they are copied.
    if (dwfl) dwfl_end(dwfl);
    return lines;
}

bool AppendSymbolisedFrames(const char* realPath, void* const* frames, int count) {
    if (!realPath || !*realPath) return false;
    // Without O_CREAT, a missing file is a failure.
    const int fd = ::open(realPath, O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    // The debug-information reader needs more stack than the crash handler's signal stack that the
    // forked copy runs on: it works on a thread of its own.
    std::vector<std::string> lines;
    std::thread reader([&] { lines = SymboliseFrames(frames, count); });
    reader.join();
    std::string text = "backtrace with source lines:\n";
    for (const std::string& line : lines) text += line + "\n";
    bool ok = true;
    for (size_t done = 0; ok && done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        // A short write continues from where it stopped; an error or zero ends the loop.
        if (n > 0) done += size_t(n);
        else ok = false;
    }
    // close comes first so that it runs even after a failed write.
    return ::close(fd) == 0 && ok;
}

}  // namespace plat
