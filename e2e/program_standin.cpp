// Stands in for a program the service starts (FWUpdate\ZunoUpdate.exe, ZunoOption.exe) in
// tests: appends the argument it was started with to "<its own file name>.args" beside
// itself, one line per start, and ends.
#include <windows.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
  char self[MAX_PATH];
  DWORD length = GetModuleFileNameA(nullptr, self, sizeof self);
  const std::string path = std::string(self, length) + ".args";
  if (FILE* file = std::fopen(path.c_str(), "ab")) {
    std::fprintf(file, "%s\n", argc > 1 ? argv[1] : "");
    std::fclose(file);
  }
  return 0;
}
