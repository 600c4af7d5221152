#pragma once

#include <string>

// A fresh folder under the system's temporary folder, made the current folder
// for the test's lifetime and removed afterwards. Each test process gets its own.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();

    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return path; }

    // Writes a file below the folder, making the folders on the way.
    void Write(const std::string& relative, const std::string& bytes) const;
    std::string Read(const std::string& relative) const;

private:
    std::string path;
    std::string previous;
};
