// Large files load whole: one 50 MB line, ten million empty lines, and a large file with a
// single bad byte; handed out line by line, millions of lines cost no more than the file. The
// files are generated here, not kept in the repository.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "platform/textfile.h"
#include "tests/common/test_files.h"
#include "tests/platform/platform_test_support.h"

namespace {

using platform::LoadTextLines;
using specline_test::TestFolder;
using specline_test::WriteBytes;

// "線ｱa" in CP932: four bytes, three characters.
constexpr std::string_view kPieceBytes =
    "\x90\xFC\xB1"
    "a";
constexpr std::u16string_view kPieceText = u"線ｱa";

std::string Repeat(std::string_view piece, std::size_t times) {
  std::string bytes;
  bytes.reserve(piece.size() * times);
  for (std::size_t k = 0; k < times; ++k) bytes += piece;
  return bytes;
}

// Counts the positions where text differs from kPieceText repeated.
std::size_t Mismatches(const std::u16string& text) {
  std::size_t bad = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != kPieceText[i % kPieceText.size()]) ++bad;
  }
  return bad;
}

TEST(LargeTextFile, FiftyMegabyteSingleLine) {
  constexpr std::size_t kPieces = 50 * 1024 * 1024 / 4;
  const TestFolder folder;
  const std::u16string file = folder.file(u"big.txt");
  WriteBytes(file, Repeat(kPieceBytes, kPieces));
  const platform::LoadedText loaded = LoadTextLines(file);
  ASSERT_TRUE(loaded.ok);
  ASSERT_EQ(loaded.lines.size(), 1u);
  EXPECT_EQ(loaded.lines[0].size(), kPieces * kPieceText.size());
  EXPECT_EQ(Mismatches(loaded.lines[0]), 0u);
}

TEST(LargeTextFile, TenMillionEmptyLines) {
  constexpr std::size_t kLines = 10'000'000;
  const TestFolder folder;
  const std::u16string file = folder.file(u"empty-lines.txt");
  WriteBytes(file, Repeat("\r\n", kLines));
  const platform::LoadedText loaded = LoadTextLines(file);
  ASSERT_TRUE(loaded.ok);
  ASSERT_EQ(loaded.lines.size(), kLines);
  EXPECT_TRUE(std::all_of(loaded.lines.begin(), loaded.lines.end(),
                          [](const std::u16string& line) { return line.empty(); }));
}

#ifndef _WIN32
// Handed out one at a time, twenty million empty lines need no room for themselves: they are
// read in a child whose address space has room for the file's bytes and a little more, where the
// same lines kept as a list (a string for each) do not fit.
TEST(LargeTextFile, EmptyLinesHandedOutNeedNoRoomOfTheirOwn) {
  if (!platform_test::kAddressSpaceLimitHolds) {
    GTEST_SKIP() << "AddressSanitizer reserves terabytes of address space for itself, so a "
                    "limit on it (RLIMIT_AS) cannot stand for a machine short of memory";
  }
  constexpr std::size_t kLines = 20'000'000;
  const TestFolder folder;
  const std::u16string file = folder.file(u"empty-lines.txt");
  WriteBytes(file, std::string(kLines, '\n'));
  const std::optional<bool> asExpected =
      platform_test::InChildWithRoom(kLines + 32 * 1024 * 1024, [&] {
        const platform::TextFileLines text(file);
        std::size_t lines = 0;
        std::size_t nonEmpty = 0;
        text.ForEachLine([&](std::u16string_view line) {
          ++lines;
          if (!line.empty()) ++nonEmpty;
        });
        return text.ok() && lines == kLines && nonEmpty == 0 && !LoadTextLines(file).ok;
      });
  EXPECT_EQ(asExpected, std::optional<bool>(true));
}
#endif

// One byte that the code page rejects, deep inside a long line: it alone is replaced.
TEST(LargeTextFile, OneBadByteInALongLine) {
  constexpr std::size_t kPieces = 2'000'000;
  std::string bytes = Repeat(kPieceBytes, kPieces);
  constexpr std::size_t kBadPiece = 1'234'567;
  bytes[kBadPiece * 4 + 3] = '\x85';  // the 'a' becomes a lead byte before 0x90: an empty row
  const TestFolder folder;
  const std::u16string file = folder.file(u"bad-byte.txt");
  WriteBytes(file, bytes);
  const platform::LoadedText loaded = LoadTextLines(file);
  ASSERT_TRUE(loaded.ok);
  ASSERT_EQ(loaded.lines.size(), 1u);
  const std::u16string& text = loaded.lines[0];
  ASSERT_EQ(text.size(), kPieces * kPieceText.size());
  EXPECT_EQ(text[kBadPiece * 3 + 2], u'\uFFFD');
  EXPECT_EQ(Mismatches(text), 1u);
}

}  // namespace
