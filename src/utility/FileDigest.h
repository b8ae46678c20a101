#pragma once
// Digests of files the client checks before it trusts them.
#include <string>

// The file's SHA-256 in lower-case hexadecimal, read in 64 KB steps; empty when it cannot be read.
std::string FileSha256(const std::string& path);
