/*
 * Checks whether an open file could be loaded as a shared library built for this program, and
 * returns an empty string if so or else the first reason it cannot. The checks run in order: a
 * regular file, the ELF magic, then the same class, byte order and machine as the program's own
 * header and type ET_DYN, then program headers and segment file ranges inside the file. ReadAt and
 * Inside serve these checks.
 */
#include "platform/module_image.h"

#include <elf.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

// The ELF header of the program itself, placed there by the linker: the module must match it.
extern "C" const ElfW(Ehdr) __ehdr_start __attribute__((visibility("hidden")));

namespace platform {
namespace {

using Header = ElfW(Ehdr);
using ProgramHeader = ElfW(Phdr);

// Reads exactly `size` bytes at `offset`; false when the file ends before or the read fails.
bool ReadAt(int fd, void* into, std::size_t size, std::uint64_t offset) {
  auto* out = static_cast<unsigned char*>(into);
  // pread leaves the file offset alone, so short reads continue at the advanced offset; a return
  // of 0 means the file ended early.
  while (size > 0) {
    const ssize_t got = ::pread(fd, out, size, static_cast<off_t>(offset));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    out += got;
    size -= static_cast<std::size_t>(got);
    offset += static_cast<std::uint64_t>(got);
  }
  return true;
}

// Whether [offset, offset + length) lies inside a file of `size` bytes, without overflow.
bool Inside(std::uint64_t offset, std::uint64_t length, std::uint64_t size) {
  // Subtracting rather than adding avoids wrap-around: offset 2^64-8 with length 16 would sum to 8
  // and pass.
  return offset <= size && length <= size - offset;
}

}  // namespace

std::string ModuleImageProblem(int fd) {
  struct stat status {};
  if (::fstat(fd, &status) != 0) return std::string("cannot be examined: ") + std::strerror(errno);
  if (!S_ISREG(status.st_mode)) return "it is not a regular file";
  const auto size = static_cast<std::uint64_t>(status.st_size);

  Header header{};
  if (size < sizeof header || !ReadAt(fd, &header, sizeof header, 0) ||
      std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0) {
    return "it is no shared library (no ELF header)";
  }
  const Header& own = __ehdr_start;
  if (header.e_ident[EI_CLASS] != own.e_ident[EI_CLASS] ||
      header.e_ident[EI_DATA] != own.e_ident[EI_DATA] || header.e_machine != own.e_machine ||
      header.e_type != ET_DYN) {
    return "it is no shared library for this program's machine";
  }
  // The entry size must equal the struct's so the vector read lines up; a count of PN_XNUM or more
  // is refused.
  if (header.e_phentsize != sizeof(ProgramHeader) || header.e_phnum == 0 ||
      header.e_phnum >= PN_XNUM ||
      !Inside(header.e_phoff, std::uint64_t{header.e_phnum} * sizeof(ProgramHeader), size)) {
    return "it is cut short or damaged (its program headers lie outside its " +
           std::to_string(size) + " bytes)";
  }
  std::vector<ProgramHeader> segments(header.e_phnum);
  if (!ReadAt(fd, segments.data(), segments.size() * sizeof(ProgramHeader), header.e_phoff)) {
    return "it cannot be read";
  }
  for (const ProgramHeader& segment : segments) {
    // Only p_filesz is checked, since memory size may exceed the bytes in the file.
    if (!Inside(segment.p_offset, segment.p_filesz, size)) {
      return "it is cut short or damaged (a segment reaches beyond its " + std::to_string(size) +
             " bytes)";
    }
  }
  return {};
}

}  // namespace platform
