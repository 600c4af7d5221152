#pragma once

#include <optional>
#include <string>

// Where a file name came from. Names read from data files are outside input:
// they must stay inside the folder the program runs in.
enum class PPathOrigin {
    DATA, // the program's own names and names from data files: relative, no ".."
    USER  // a path a person typed for a tool: anything goes
};

// Maps a name as the data spell it to a name of this file system: backslashes
// become slashes and each component is matched without regard to case (an exact
// match wins, otherwise the first match in sorted order). Components that do not
// exist are kept as given, so the result also names a file about to be created.
// An empty name, or for DATA an absolute name or a ".." component, is refused
// with a diagnostic and gives nullopt.
std::optional<std::string> PResolvePath(const std::string& name, PPathOrigin origin = PPathOrigin::DATA);
