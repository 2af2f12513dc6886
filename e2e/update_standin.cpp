// Stands in for FWUpdate\ZunoUpdate.exe in tests: appends the argument it was started with
// to updater-args.txt beside itself and ends.
#include <windows.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
  char self[MAX_PATH];
  DWORD length = GetModuleFileNameA(nullptr, self, sizeof self);
  std::string path(self, length);
  path = path.substr(0, path.find_last_of('\\') + 1) + "updater-args.txt";
  if (FILE* file = std::fopen(path.c_str(), "ab")) {
    std::fprintf(file, "%s\n", argc > 1 ? argv[1] : "");
    std::fclose(file);
  }
  return 0;
}
