#include "keyboard.h"

#include <gtest/gtest.h>

namespace {

// Nothing presses Escape while the tests run; without a display Linux always says no.
TEST(EscapePressed, NotPressedByDefault) {
  EXPECT_FALSE(platform::EscapePressed());
}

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
  platform::SetEscapeQuery({});
  EXPECT_FALSE(platform::EscapePressed());
  EXPECT_EQ(asked, 2);
}

}  // namespace
