// What the platform's file tests need besides a scratch folder: the rights of root or of an
// ordinary user for a check, and test names for parameterised cases.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/common/test_cases.h"

namespace platform_test {

// Whether the tests run with the rights of root, who reads and writes any file.
bool RunningAsRoot();

#ifndef _WIN32
// Rights for a check run by InChild.
enum class ChildRights {
  Same,          // those of the tests
  OrdinaryUser,  // those of user and group 65534 when the tests run as root, the same otherwise
};

// Runs `check` in a child process and gives its result, so that what the child changes about
// itself (its user, its limits) never touches the tests. Nothing when the child could not take
// the rights asked for, `check` threw, or the child did not end by itself.
std::optional<bool> InChild(const std::function<bool()>& check,
                            ChildRights rights = ChildRights::Same);

// Whether a limit on the address space (RLIMIT_AS) means in this build what it says: with
// AddressSanitizer the process reserves terabytes of it for the sanitizer's own use at start.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAddressSpaceLimitHolds = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kAddressSpaceLimitHolds = false;
#else
inline constexpr bool kAddressSpaceLimitHolds = true;
#endif
#else
inline constexpr bool kAddressSpaceLimitHolds = true;
#endif

// InChild, in a child whose address space may grow by `room` bytes beyond what it has mapped as
// it starts (RLIMIT_AS): any allocation past that fails there, as on a machine short of memory.
std::optional<bool> InChildWithRoom(std::size_t room, const std::function<bool()>& check);

// When the tests run as root, makes the ordinary user of ChildRights own `path`, so that its
// mode bits decide what a check run with that user's rights may do, as for the tests' own files
// when they do not run as root.
void GiveToOrdinaryUser(const std::filesystem::path& path);
#endif

// The lines that TextFileLines hands out, collected in order; LoadTextLines keeps the same.
std::vector<std::u16string> HandedOutLines(const std::filesystem::path& file);

using specline_test::CaseName;

}  // namespace platform_test
