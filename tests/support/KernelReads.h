#pragma once
// Bytes the process has read through read-like system calls so far ("rchar" of /proc/self/io): what
// a reader really fetched from the kernel, whatever it handed over. The read of /proc/self/io itself
// adds a few hundred bytes to the next figure.
#include <cstdint>
#include <fstream>
#include <string>

namespace kit {

inline uint64_t KernelBytesRead() {
    std::ifstream io("/proc/self/io");
    std::string key;
    uint64_t value = 0;
    while (io >> key >> value)
        if (key == "rchar:") return value;
    return 0;
}

}  // namespace kit
