// One libFuzzer program per target; SPECLINE_FUZZ_TARGET names the harness function.
#include <cstdio>
#include <cstdlib>

#include "fuzz/harness/fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string findings = fuzz::SPECLINE_FUZZ_TARGET(fuzz::Bytes(data, size));
  if (!findings.empty()) {
    std::fprintf(stderr, "broken property:\n%s", findings.c_str());
    std::abort();
  }
  return 0;
}
