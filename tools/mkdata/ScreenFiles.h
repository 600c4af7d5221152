#pragma once

#include <string>

// The screens' model files into outDir (the run folder), their node names
// taken from the manifest's rows; false when one cannot be made.
[[nodiscard]] bool MakeScreenFiles(const std::string& outDir);
