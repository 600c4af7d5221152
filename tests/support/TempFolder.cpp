/*
 * Gives a test a directory of its own and makes it the working directory until the object is
 * destroyed. The working directory belongs to the whole process, so overlapping objects must end
 * in reverse order.
 */
#include "support/TempFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

TempFolder::TempFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "glimmer-test-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so it needs the string's writable buffer.
    char* made = mkdtemp(pattern.data());
    path = made != nullptr ? made : pattern;
    previous = std::filesystem::current_path().string();
    std::filesystem::current_path(path);
}

TempFolder::~TempFolder()
{
    // The error_code overloads do not throw, which matters in a destructor.
    std::error_code ignored;
    std::filesystem::current_path(previous, ignored);
    std::filesystem::remove_all(path, ignored);
}

void TempFolder::Write(const std::string& relative, const std::string& bytes) const
{
    std::filesystem::path full = std::filesystem::path(path) / relative;
    // Lets relative name subfolders that do not exist yet.
    std::filesystem::create_directories(full.parent_path());
    std::ofstream out(full, std::ios::binary);
    out << bytes;
}

std::string TempFolder::Read(const std::string& relative) const
{
    std::ifstream in(std::filesystem::path(path) / relative, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
