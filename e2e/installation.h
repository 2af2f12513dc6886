// A fresh installation directory for one test: the programs of build/<tree>/dist copied
// into a new folder with its config/ subfolder, removed afterwards.
#pragma once

#include <string>

#include "core/win32/handles.h"

namespace zuno::e2e {

class Installation {
 public:
  Installation();
  ~Installation();
  Installation(const Installation&) = delete;
  Installation& operator=(const Installation&) = delete;

  // The directory with a trailing separator.
  const std::string& Directory() const { return directory_; }

  // Starts a program of the installation with arguments; waits for nothing.
  UniqueHandle Start(const std::string& program, const std::string& arguments = "") const;

 private:
  std::string directory_;
};

}  // namespace zuno::e2e
