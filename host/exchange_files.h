// Exchange files read through the exchange library itself, which quietly treats a file it could
// not read as an empty one; the reason it keeps (LastFileError) becomes the tool's message.
#pragma once

#include <filesystem>
#include <memory>

class TJGdata;

namespace host {

// A new exchange object loaded from the file by OpenTempFile. A missing, unreadable or binary
// file (or a folder, a device) is a HostError; lines the host would not write are read as the
// program reads them.
std::unique_ptr<TJGdata> LoadExchangeFile(const std::filesystem::path& path);

}  // namespace host
