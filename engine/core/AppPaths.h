#pragma once
// Where the run keeps its files: $XDG_DATA_HOME/gooler, else ~/.local/share/gooler, unless
// the host sets another folder (--data-dir, tests).
#include <string>

namespace engine {

class AppPaths {
 public:
  static const std::string& DataDirectory();
  // Creates the folder if needed.
  static void SetDataDirectory(std::string dir);
  static std::string DefaultDataDirectory();
  // Whether a folder has been chosen yet (DataDirectory() picks the default on first use).
  static bool IsSet();
};

}  // namespace engine
