// Whether an open file can be handed to the dynamic loader without harm. The loader maps the
// segments its program headers name; where one reaches past the end of a file cut short, the
// first touch of that page ends the process with a bus error instead of a message.
#pragma once

#include <string>

namespace platform {

// Empty when the file open at `fd` is a shared library of this program's kind (class, byte order
// and machine) whose program headers and segments all lie inside the file; otherwise what is
// wrong with it, in a few words.
std::string ModuleImageProblem(int fd);

}  // namespace platform
