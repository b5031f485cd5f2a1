// The exchange file: the host writes its request under this name beside the program, and the
// program writes its reply back over it.
#pragma once

#include <string_view>

inline constexpr std::u16string_view kExchangeFileName = u"JWC_TEMP.TXT";
// The same name for paths built from narrow text (the name is ASCII).
inline constexpr std::string_view kExchangeFileNameNarrow = "JWC_TEMP.TXT";
