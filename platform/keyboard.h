// Whether the Escape key is down at the moment of asking.
//
// Windows asks the system (GetAsyncKeyState). Elsewhere there is no keyboard without a display:
// the answer is false until a window layer that opened a display installs its own query.
// Tests install a query of their own to exercise an abort.
#pragma once

#include <functional>

namespace platform {

bool EscapePressed();

// Replaces the query; an empty function restores the platform's own.
void SetEscapeQuery(std::function<bool()> query);

}  // namespace platform
