// What another user might plant beside the program under the dialog module's name: loading it
// runs its constructor, which leaves a marker file where SPECLINE_PLANTED_MARKER says. A test that
// finds the marker knows the program ran code it should not have.
#include <cstdio>
#include <cstdlib>

namespace {

__attribute__((constructor)) void LeaveMarker() {
  const char* path = std::getenv("SPECLINE_PLANTED_MARKER");
  if (path == nullptr || *path == '\0') return;
  if (std::FILE* marker = std::fopen(path, "w")) {
    std::fputs("the planted module ran\n", marker);
    std::fclose(marker);
  }
}

}  // namespace
