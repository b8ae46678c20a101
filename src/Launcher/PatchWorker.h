#pragma once
// The patch worker: the thread the launcher window starts to bring the installation up to date
// (connect, permission, single-file list, packages or changed files, pack compaction), and the two
// callbacks through which the patch engine reports to the window. The steps themselves are
// members of CDownloadDlg (PatchWorker.cpp); the decisions they take are here as plain functions
// (PatchDecisions.cpp).
#include "Launcher/Common/Transfer/MCTransferOwner.h"

#include <cstdint>
#include <string>
#include <vector>

struct SManualEntry;

// Thresholds of the pack step: archives wasting more than this are listed, and compacted.
inline constexpr uint32_t kCompactListThreshold = 0x1E00000;   // 30 MiB
inline constexpr uint32_t kCompactArchiveThreshold = 0x100000;  // 1 MiB

// The package version to install next: walking the list up to (not including) its last entry, an
// entry equal to the local version gives the one after it, the first entry above it gives itself.
// 0 when there is none.
uint32_t NextPackageVersion(const std::vector<uint32_t>& versions, uint32_t localVersion);

// The packages to apply for next: from the first entry whose range holds next, that entry and
// every one after it. total adds both size fields of each; maxVersion is their highest version.
// False when nothing was taken or maxVersion stays 0.
bool SelectPackages(const std::vector<SManualEntry>& list, uint32_t next, std::vector<SManualEntry>& selection,
                    uint64_t& total, uint32_t& maxVersion);

// The permission service's answer is read into a buffer of this size (terminator included).
inline constexpr uint32_t kDownFlagBufferSize = 1024;

// The download-permission answer "KAVEL|lowest version|1|message|patch server": 1 when patching is
// permitted for localVersion. A patch server other than "DEFAULT" comes back in patchAddress
// (empty when the configured one stays); one that is no plain address refuses the answer.
int ParseDownFlagAnswer(const std::string& answer, uint32_t localVersion, std::string& patchAddress);

// The permission page's address for the login service's base address.
std::string DownFlagUrl(const std::string& authUrl, const std::string& nation, int testClient);

// The engine's callbacks; both run on its transfer thread. The owner / value is the window.
void OnTransferProgress(const MCTransferProgress& progress, MCTransferOwner* owner);
void OnTransferComplete(void* window);
