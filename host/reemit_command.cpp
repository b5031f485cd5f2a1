#include "reemit_command.h"

#include <system_error>

#include "JwwGaibu.h"
#include "MyFunc.h"
#include "exchange_files.h"
#include "host_error.h"
#include "utf8.h"

namespace host {

void ReemitCommand(const ReemitOptions& options) {
  const auto data = LoadExchangeFile(options.input);
  data->S_Init();
  const auto& a = options.overrides;
  if (options.polylines) {
    data->S_EntAllp(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]);
  } else {
    data->S_EntAll(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]);
  }

  // SaveTempFile says nothing about failure: it removes what it could not write. So look
  // for the folder first, and for the file afterwards.
  std::error_code ec;
  const auto folder =
      options.output.has_parent_path() ? options.output.parent_path() : std::filesystem::path(".");
  if (!std::filesystem::is_directory(folder, ec)) {
    throw HostError("cannot write " + Quoted(options.output) + ": no such folder");
  }
  if (std::filesystem::is_directory(options.output, ec)) {
    throw HostError("cannot write " + Quoted(options.output) + ": it is a folder");
  }
  const std::u16string output = PathToU16(options.output);
  // An old file of that name must not pass for a new one.
  TryDeleteFile(output);
  data->SaveTempFile(output);
  if (!CheckFileExists(output)) throw HostError("cannot write " + Quoted(options.output));
}

}  // namespace host
