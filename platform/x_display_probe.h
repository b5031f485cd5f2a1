// Whether an X display answers, asked within a time limit. Opening a display with Xlib has no
// limit of its own: a server that accepts the connection and then never says a word would hold
// dialog mode up for ever. So the display is asked first, on a connection of its own.
#pragma once

#include <chrono>
#include <string_view>

namespace platform {

enum class DisplayAnswer {
  Answered,   // the server answered the connection setup (whatever it said)
  Refused,    // nothing to connect to, or the connection was closed without a word
  Silent,     // connected, but no answer came before the deadline
  NotProbed,  // a DISPLAY of a form not known here: left to Xlib as it is
};

// Connects to the server that `display` (a DISPLAY value such as ":0", "unix:1.0",
// "localhost:10" or "tcp/host:2") names, the way Xlib does (on Linux the abstract socket, then
// /tmp/.X11-unix/X<n>, then TCP port 6000 + n of the local host; TCP for a named host), sends an
// X connection setup and waits for the first byte of an answer, never past `deadline`. Looking up
// a named host is bounded by the resolver's own time limits only.
DisplayAnswer ProbeXDisplay(std::string_view display,
                            std::chrono::steady_clock::time_point deadline);

}  // namespace platform
