// Where the running program lives: its own file, found from the system rather than from argv[0]
// or the working folder, since the host may start it from anywhere.
#pragma once

#include <string>
#include <string_view>

// Full path of the running program's file; empty when the system does not tell. On Linux a
// name that is not UTF-8 comes with its odd bytes as lone surrogates (support/native_path.h).
std::u16string ProgramFullPath();

// The folder part of a full path, with its trailing separator ("/opt/x/prog" -> "/opt/x/").
std::u16string FolderOf(std::u16string_view path);

// The path with the extension of its file name replaced ("C:\x\prog.exe" -> "C:\x\prog.dat");
// a name without extension gets one.
std::u16string ChangeExtension(std::u16string_view path, std::u16string_view ext);
