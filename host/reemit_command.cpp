#include "host/reemit_command.h"

#include <string>

#include "exchange/JwwGaibu.h"
#include "host/exchange_files.h"
#include "host/host_error.h"
#include "host/utf8.h"
#include "platform/keyboard.h"

namespace host {

void ReemitCommand(const ReemitOptions& options) {
  const auto data = LoadExchangeFile(options.input);
  data->S_Init();
  const auto& a = options.overrides;
  // Escape abandons a long re-emission, as in any program that rewrites a drawing.
  const TJGdata::CancelQuery escape = [] { return platform::EscapePressed(); };
  if (options.polylines) {
    data->S_EntAllp(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], escape);
  } else {
    data->S_EntAll(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], escape);
  }

  // SaveTempFile answers false whatever happens; the reason it keeps says whether it wrote.
  data->SaveTempFile(PathToU16(options.output));
  const platform::FileError ec = data->LastFileError();
  if (ec == platform::FileError::ok) return;
  // For a file to be written, a missing one is a missing folder on the way.
  const std::string reason = ec == platform::FileError::missing
                                 ? std::string("no such folder")
                                 : std::string(platform::FileErrorText(ec));
  throw HostError("cannot write " + Quoted(options.output) + ": " + reason);
}

}  // namespace host
