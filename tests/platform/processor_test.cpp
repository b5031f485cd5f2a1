// Each Windows build's tests run as their own processor: the 64-bit ones in a 64-bit Windows, the
// 32-bit ones in a 32-bit Windows of their own, not through the 64-bit one's WoW64 layer, where a
// fault of the 32-bit build could hide behind what the 64-bit system does for it.
#include <windows.h>

#include <gtest/gtest.h>

TEST(Processor, TestsRunInAWindowsOfTheirOwnProcessor) {
  BOOL underWow64 = TRUE;
  ASSERT_TRUE(IsWow64Process(GetCurrentProcess(), &underWow64));
  EXPECT_FALSE(underWow64) << "a 32-bit test runs inside a 64-bit Windows";
  SYSTEM_INFO system{};
  GetNativeSystemInfo(&system);
#ifdef _WIN64
  EXPECT_EQ(system.wProcessorArchitecture, PROCESSOR_ARCHITECTURE_AMD64);
#else
  EXPECT_EQ(system.wProcessorArchitecture, PROCESSOR_ARCHITECTURE_INTEL);
#endif
}
