// Why a file could not be read or written, as the file functions of the platform layer return it
// (in the manner of std::from_chars: the result carries the reason, nothing is thrown, and the
// caller decides what to make of it).
#pragma once

#include <string_view>

namespace platform {

enum class FileError {
  ok,
  missing,       // no such file; for writing, no such folder (or a path that names no file)
  is_folder,     // a folder where a file was expected
  not_readable,  // there, but may not or cannot be read (no permission, locked, a device)
  not_writable,  // may not or cannot be written (no permission, read-only, disk full)
  bad_encoding,  // read, but not text: NUL bytes in a file that is not UTF-16
};

// The reason in a few words, for messages: "no such file", "it is a folder", ...
constexpr std::string_view FileErrorText(FileError ec) {
  switch (ec) {
    case FileError::ok:
      return "no error";
    case FileError::missing:
      return "no such file";
    case FileError::is_folder:
      return "it is a folder";
    case FileError::not_readable:
      return "not readable";
    case FileError::not_writable:
      return "not writable";
    case FileError::bad_encoding:
      return "not a text file";
  }
  return "unknown error";
}

// The outcome of writing a file: `ec` says why it failed. It stands for true when the file was
// written, so that callers to whom the reason does not matter keep a plain Boolean.
struct WriteResult {
  FileError ec = FileError::ok;
  operator bool() const { return ec == FileError::ok; }
};

}  // namespace platform
