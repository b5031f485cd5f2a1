// The fuzz targets: each takes arbitrary bytes, drives one part of the program that reads outside
// input, and checks what must hold whatever the input. A target answers an empty text when all
// held, otherwise one line per broken property. Crashes, hangs and leaks are for the sanitizers.
//
// The libFuzzer programs (fuzz/fuzzer_main.cpp) and the replay test (tests/fuzz_regression/)
// call the same functions, so every stored input is checked the same way in both.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace fuzz {

using Bytes = std::span<const uint8_t>;

// The bytes as JWC_TEMP.TXT: loaded, re-emitted with S_EntAll and S_EntAllp, saved, loaded again.
std::string ExchangeLoad(Bytes data);
// TextToInt / TextToReal on the bytes as text; RealToText of the bytes as doubles.
std::string Numbers(Bytes data);
// The bytes as the settings file beside a scratch program: shown in dialog mode and closed.
std::string Settings(Bytes data);
// The bytes decoded into picked points and a preset, drawn by DrawSpecialLine.
std::string Generator(Bytes data);

using Target = std::string (*)(Bytes);

struct NamedTarget {
  std::string_view name;  // also the folder name under fuzz/corpus and fuzz/crashes
  Target run;
};

inline constexpr NamedTarget kTargets[] = {
    {"exchange_load", ExchangeLoad},
    {"numbers", Numbers},
    {"settings", Settings},
    {"generator", Generator},
};

}  // namespace fuzz
