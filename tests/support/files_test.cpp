// Whether a file exists, and deleting one, on a scratch folder of real files.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/MyFunc.h"
#include "tests/common/test_files.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace fs = std::filesystem;

namespace {

class FilesTest : public testing::Test {
 protected:
  fs::path MakeFile(const fs::path& name, const std::string& content = "hq\r\n") {
    const fs::path path = folder_ / name;
    specline_test::WriteBytes(path, content);
    return path;
  }

  const specline_test::TestFolder scratch_{u"specline-files"};
  const fs::path folder_ = scratch_.path();
};

TEST_F(FilesTest, ExistingFile) {
  const fs::path file = MakeFile("JWC_TEMP.TXT");
  EXPECT_TRUE(CheckFileExists(file.u16string()));
}

TEST_F(FilesTest, EmptyFileStillExists) {
  const fs::path file = MakeFile("empty.txt", "");
  EXPECT_TRUE(CheckFileExists(file.u16string()));
}

TEST_F(FilesTest, FolderIsNotAFile) {
  const fs::path sub = folder_ / "sub";
  fs::create_directory(sub);
  EXPECT_FALSE(CheckFileExists(sub.u16string()));
  EXPECT_FALSE(CheckFileExists(folder_.u16string()));
}

TEST_F(FilesTest, MissingFileAndMissingFolder) {
  EXPECT_FALSE(CheckFileExists((folder_ / "missing.txt").u16string()));
  EXPECT_FALSE(CheckFileExists((folder_ / "no-such-folder" / "missing.txt").u16string()));
}

TEST_F(FilesTest, EmptyName) {
  EXPECT_FALSE(CheckFileExists(u""));
  EXPECT_FALSE(TryDeleteFile(u""));
}

TEST_F(FilesTest, NameWithJapaneseCharacters) {
  const fs::path file = MakeFile(fs::path(u"\u8a2d\u5b9a.dat"));
  EXPECT_TRUE(CheckFileExists(file.u16string()));
  EXPECT_TRUE(TryDeleteFile(file.u16string()));
  EXPECT_FALSE(fs::exists(file));
}

TEST_F(FilesTest, NameCutShortByANulIsNotTheShorterFile) {
  const fs::path file = MakeFile("a");
  const std::u16string name = file.u16string() + std::u16string(u"\0b", 2);
  EXPECT_FALSE(CheckFileExists(name));
  EXPECT_FALSE(TryDeleteFile(name));
  EXPECT_TRUE(fs::exists(file));
}

TEST_F(FilesTest, UnpairedSurrogateInTheNameIsNoFile) {
  const std::u16string name = (folder_ / "x").u16string() + u"\xD800";
  EXPECT_FALSE(CheckFileExists(name));
  EXPECT_FALSE(TryDeleteFile(name));
}

TEST_F(FilesTest, DeleteExistingFile) {
  const fs::path file = MakeFile("JWC_TEMP.TXT");
  EXPECT_TRUE(TryDeleteFile(file.u16string()));
  EXPECT_FALSE(fs::exists(file));
  EXPECT_FALSE(CheckFileExists(file.u16string()));
  // a second time there is nothing left to delete
  EXPECT_FALSE(TryDeleteFile(file.u16string()));
}

TEST_F(FilesTest, DeleteMissingFile) {
  EXPECT_FALSE(TryDeleteFile((folder_ / "missing.txt").u16string()));
  EXPECT_FALSE(TryDeleteFile((folder_ / "no-such-folder" / "missing.txt").u16string()));
}

TEST_F(FilesTest, DeleteNeverRemovesAFolder) {
  const fs::path sub = folder_ / "empty-sub";
  fs::create_directory(sub);
  EXPECT_FALSE(TryDeleteFile(sub.u16string()));
  EXPECT_TRUE(fs::is_directory(sub));
}

// Symbolic links and pipes are tried on Linux only. The Windows build cannot make a link: its
// std::filesystem has no create_symlink, and Wine's CreateSymbolicLinkW reports success without
// making one. A link made from the Linux side would not do either: Wine shows a link to a file
// as a plain file, so those cases could not fail there. Windows has no named pipes in folders.
#ifndef _WIN32
TEST_F(FilesTest, LinkCountsAsItsTarget) {
  const fs::path target = MakeFile("target.txt");
  const fs::path link = folder_ / "link.txt";
  fs::create_symlink(target, link);
  EXPECT_TRUE(CheckFileExists(link.u16string()));

  const fs::path sub = folder_ / "sub";
  fs::create_directory(sub);
  const fs::path folderLink = folder_ / "folder-link";
  fs::create_directory_symlink(sub, folderLink);
  EXPECT_FALSE(CheckFileExists(folderLink.u16string()));

  const fs::path dangling = folder_ / "dangling.txt";
  fs::create_symlink(folder_ / "gone.txt", dangling);
  EXPECT_FALSE(CheckFileExists(dangling.u16string()));
}

TEST_F(FilesTest, DeletingALinkKeepsItsTarget) {
  const fs::path target = MakeFile("target.txt");
  const fs::path link = folder_ / "link.txt";
  fs::create_symlink(target, link);
  EXPECT_TRUE(TryDeleteFile(link.u16string()));
  EXPECT_FALSE(fs::exists(fs::symlink_status(link)));
  EXPECT_TRUE(fs::exists(target));
}

TEST_F(FilesTest, PipesAndDevicesAreNotFiles) {
  const fs::path pipe = folder_ / "pipe";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  EXPECT_FALSE(CheckFileExists(pipe.u16string()));
  EXPECT_FALSE(CheckFileExists(u"/dev/null"));
}
#endif

}  // namespace
