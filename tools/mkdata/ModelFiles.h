#pragma once

#include <string>

// The generated model files into outDir (the run folder); false when one
// cannot be written.
[[nodiscard]] bool MakeModelFiles(const std::string& outDir);
