// Whether the program runs under Wine, and whether Wine then has a display to show a window on.
#pragma once

#include <string>

namespace dialog::detail {

bool RunningUnderWine();

// Under Wine a window needs an X display; without one Wine's null driver would make a window
// nobody can see or close. Real Windows always has its desktop.
bool RunningUnderWineWithoutDisplay();

// An environment variable's value, empty when it is not set (or too long to be a display name).
std::string EnvironmentText(const char* name);

}  // namespace dialog::detail
