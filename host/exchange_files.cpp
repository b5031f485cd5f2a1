#include "host/exchange_files.h"

#include <string>

#include "exchange/JwwGaibu.h"
#include "host/file_bytes.h"
#include "host/host_error.h"
#include "host/utf8.h"

namespace host {

std::unique_ptr<TJGdata> LoadExchangeFile(const std::filesystem::path& path) {
  // The same refusal as every other input file of the tool, before the library is asked.
  RequireRegularFile(path);
  auto data = std::make_unique<TJGdata>();
  data->OpenTempFile(PathToU16(path));
  const platform::FileError ec = data->LastFileError();
  switch (ec) {
    case platform::FileError::ok:
      return data;
    case platform::FileError::bad_encoding:
      // Text files never hold NUL bytes except in UTF-16; anything else is not an exchange file
      // (an image, an archive, a file picked by mistake).
      throw HostError(Quoted(path) + " is not a text file (it contains NUL bytes)");
    case platform::FileError::not_readable:
      // No permission, or the file was replaced by something else since it was checked.
      throw HostError("cannot read " + Quoted(path) +
                      ": not readable (no permission, or not a regular file)");
    default:
      throw HostError("cannot read " + Quoted(path) + ": " +
                      std::string(platform::FileErrorText(ec)));
  }
}

}  // namespace host
