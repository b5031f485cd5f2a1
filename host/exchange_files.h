// Exchange files read through the exchange library itself, after the checks that the library
// leaves to its caller (it quietly treats a missing file as an empty one).
#pragma once

#include <filesystem>
#include <memory>

class TJGdata;

namespace host {

// A new exchange object loaded from the file by OpenTempFile. A missing, unreadable or binary
// file is a HostError; lines the host would not write are read as the program reads them.
std::unique_ptr<TJGdata> LoadExchangeFile(const std::filesystem::path& path);

}  // namespace host
