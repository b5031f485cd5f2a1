/*
 * Checks the platform's program-path helpers: that ProgramFullPath names this test program as an
 * absolute path to a regular file, and, case by case, what FolderOf and ChangeExtension give for a
 * path.
 */
#include "platform/program_path.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(ProgramPath, IsThisTestProgramsOwnFile) {
  const std::filesystem::path self(ProgramFullPath());
  ASSERT_TRUE(self.is_absolute()) << self;
  EXPECT_TRUE(std::filesystem::is_regular_file(self)) << self;
  EXPECT_NE(self.filename().string().find("platform_files_test"), std::string::npos) << self;
}

struct PathCase {
  std::u16string path, folder, dat;
};

class PathPartsTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(PathPartsTest, FolderAndSettingsFile) {
  EXPECT_EQ(FolderOf(GetParam().path), GetParam().folder);
  EXPECT_EQ(ChangeExtension(GetParam().path, u".dat"), GetParam().dat);
}

// Only the last dot of the file name starts its extension, never a dot in a folder name, and a
// name with no folder gives an empty folder.
const PathCase kPathCases[] = {
    {u"/opt/tools/specline", u"/opt/tools/", u"/opt/tools/specline.dat"},
    {u"/opt/線の.作図/specline", u"/opt/線の.作図/", u"/opt/線の.作図/specline.dat"},
    {u"/a/prog.v2.bin", u"/a/", u"/a/prog.v2.dat"},
    {u"prog", u"", u"prog.dat"},
#ifdef _WIN32
    {u"C:\\Tools\\prog.exe", u"C:\\Tools\\", u"C:\\Tools\\prog.dat"},
    {u"C:\\作図.d\\prog", u"C:\\作図.d\\", u"C:\\作図.d\\prog.dat"},
#endif
};

INSTANTIATE_TEST_SUITE_P(Paths, PathPartsTest, ::testing::ValuesIn(kPathCases));

}  // namespace
