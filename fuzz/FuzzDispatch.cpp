// The one fuzzing program: started as fuzz_<target> (a link to it), it runs that target. Each
// target's entry points were renamed when it was compiled (fuzz/CMakeLists.txt).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Expands FuzzTargets.inc twice, first into declarations and then into a table of names and entry
// points; initialization picks one entry by the program's name, and every input then goes straight
// to it. The init symbol is weak because a target may define none, which leaves its address null.
#define KAVEL_FUZZ_TARGET(name)                                                         \
    extern "C" int KavelFuzzRun_##name(const uint8_t* data, size_t size);               \
    extern "C" int KavelFuzzInit_##name(int* argc, char*** argv) __attribute__((weak));
#include "FuzzTargets.inc"
#undef KAVEL_FUZZ_TARGET

namespace {

struct FuzzTarget {
    const char* name;
    int (*run)(const uint8_t*, size_t);
    int (*init)(int*, char***);
};

#define KAVEL_FUZZ_TARGET(name) {#name, &KavelFuzzRun_##name, &KavelFuzzInit_##name},
const FuzzTarget kTargets[] = {
#include "FuzzTargets.inc"
};
#undef KAVEL_FUZZ_TARGET

// Set once by LLVMFuzzerInitialize, which libFuzzer calls before the first input.
int (*g_run)(const uint8_t*, size_t) = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    const char* program = (argc && *argc > 0 && argv && *argv && (*argv)[0]) ? (*argv)[0] : "";
    // Only the part after the last slash counts, and it must equal a table name in full: "out/abc"
    // looks up "abc".
    const char* slash = std::strrchr(program, '/');
    const char* name = slash ? slash + 1 : program;
    for (const FuzzTarget& target : kTargets) {
        if (std::strcmp(target.name, name) != 0) continue;
        g_run = target.run;
        return target.init ? target.init(argc, argv) : 0;
    }
    std::fprintf(stderr, "kavel-fuzz: start it by the name of one of its targets (a link named so):\n");
    for (const FuzzTarget& target : kTargets) std::fprintf(stderr, "  %s\n", target.name);
    // Exiting here keeps inputs from reaching a null g_run.
    std::exit(2);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return g_run(data, size); }
