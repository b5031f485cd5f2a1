#include "platform/keyboard.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

TEST(EscapePressed, AsksTheInstalledQueryEachTime) {
  int asked = 0;
  bool down = false;
  platform::SetEscapeQuery([&] {
    ++asked;
    return down;
  });
  EXPECT_FALSE(platform::EscapePressed());
  down = true;
  EXPECT_TRUE(platform::EscapePressed());
  EXPECT_EQ(asked, 2);
  // Without a query of its own the platform answers: on Linux no (there is no keyboard without
  // a display), on Windows the key's state, up here.
  platform::SetEscapeQuery({});
  EXPECT_FALSE(platform::EscapePressed());
  EXPECT_EQ(asked, 2);
}

#ifdef _WIN32
// Windows asks the system for the key as it is at that moment. The keys are pressed through the
// system's input on a desktop of the test's own: Wine keeps the key state per desktop, so the
// test programs running alongside in the same prefix (which ask for Escape while they write a
// drawing back) never see them.
class SystemKeyboard : public testing::Test {
 protected:
  void SetUp() override {
    platform::SetEscapeQuery({});
    previous_ = GetThreadDesktop(GetCurrentThreadId());
    desktop_ = CreateDesktopW(L"specline-keyboard-test", nullptr, nullptr, 0, GENERIC_ALL, nullptr);
    ASSERT_NE(desktop_, nullptr) << GetLastError();
    ASSERT_TRUE(SetThreadDesktop(desktop_)) << GetLastError();
  }

  void TearDown() override {
    // nothing stays held down for a later test
    Key(VK_ESCAPE, false);
    Key(VK_SHIFT, false);
    if (previous_ != nullptr) SetThreadDesktop(previous_);
    if (desktop_ != nullptr) CloseDesktop(desktop_);
  }

  static void Key(WORD key, bool down) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
    EXPECT_EQ(SendInput(1, &input, sizeof input), 1u) << GetLastError();
  }

  HDESK previous_ = nullptr;
  HDESK desktop_ = nullptr;
};

TEST_F(SystemKeyboard, PressedWhileHeldDown) {
  EXPECT_FALSE(platform::EscapePressed());
  Key(VK_ESCAPE, true);
  EXPECT_TRUE(platform::EscapePressed());
  EXPECT_TRUE(platform::EscapePressed());  // still held when asked again
  Key(VK_ESCAPE, false);
  EXPECT_FALSE(platform::EscapePressed());
}

TEST_F(SystemKeyboard, APressAlreadyLetGoOrAnotherKeyIsNotEscape) {
  // The system still notes that the key went down since it was last asked; that is no abort.
  Key(VK_ESCAPE, true);
  Key(VK_ESCAPE, false);
  EXPECT_FALSE(platform::EscapePressed());
  Key(VK_SHIFT, true);
  EXPECT_FALSE(platform::EscapePressed());
}
#endif

}  // namespace
