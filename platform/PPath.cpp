/*
 * Turns a file name from the data into one that exists on a case-sensitive file system. The name
 * is checked against its origin, split at slashes and rebuilt from left to right, each component
 * looked up in the folder resolved so far. For "data\MAIN.txt" with "Data/main.txt" on disk, the
 * first step finds "Data" and the second "Data/main.txt".
 */
#include "platform/PPath.h"

#include "platform/PDiagnostics.h"

#include <algorithm>
#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <vector>

namespace {
// Empty components vanish, so "a//b/" gives "a" and "b". A leading slash is lost too, and the
// caller has to remember it.
std::vector<std::string> SplitComponents(const std::string& path)
{
    std::vector<std::string> parts;
    std::string current;
    for (char c : path) {
        if (c == '/') {
            if (!current.empty()) {
                parts.push_back(current);
            }
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty()) {
        parts.push_back(current);
    }
    return parts;
}

bool Exists(const std::string& path)
{
    // lstat does not follow links, so a link whose target is missing still counts as an exact
    // match.
    struct stat info {};
    return lstat(path.c_str(), &info) == 0;
}

// The entry of folder that matches name without regard to case, first in sorted order.
std::optional<std::string> FindCaseless(const std::string& folder, const std::string& name)
{
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr) {
        return std::nullopt;
    }
    std::vector<std::string> matches;
    while (dirent* entry = readdir(dir)) {
        if (strcasecmp(entry->d_name, name.c_str()) == 0) {
            matches.emplace_back(entry->d_name);
        }
    }
    closedir(dir);
    if (matches.empty()) {
        return std::nullopt;
    }
    // readdir returns entries in no set order, so taking the smallest makes the choice repeatable.
    // Capitals sort first: "README" wins over "Readme".
    return *std::min_element(matches.begin(), matches.end());
}
}

std::optional<std::string> PResolvePath(const std::string& name, PPathOrigin origin)
{
    std::string path = name;
    std::replace(path.begin(), path.end(), '\\', '/');
    if (path.empty()) {
        PReport(true, "PResolvePath: empty file name refused");
        return std::nullopt;
    }
    // Tested after the slashes are converted, so a leading backslash counts as absolute too.
    bool absolute = path[0] == '/';
    if (absolute && origin == PPathOrigin::DATA) {
        PReport(true, "PResolvePath: absolute file name refused: %s", name.c_str());
        return std::nullopt;
    }
    std::vector<std::string> parts = SplitComponents(path);
    if (origin == PPathOrigin::DATA) {
        for (const std::string& part : parts) {
            if (part == "..") {
                PReport(true, "PResolvePath: file name leaving the data folder refused: %s", name.c_str());
                return std::nullopt;
            }
        }
    }
    std::string resolved = absolute ? "/" : "";
    bool searching = true; // once a component is missing, the rest cannot exist either
    for (const std::string& part : parts) {
        if (part == ".") {
            continue;
        }
        std::string folder = resolved;
        std::string candidate = folder.empty() || folder.back() == '/' ? folder + part : folder + "/" + part;
        // The folder is read only when the exact spelling is missing. A ".." is kept as it stands
        // and never looked up.
        if (searching && part != ".." && !Exists(candidate)) {
            std::string base = folder.empty() ? "." : folder;
            if (std::optional<std::string> match = FindCaseless(base, part)) {
                candidate = folder.empty() || folder.back() == '/' ? folder + *match : folder + "/" + *match;
            } else {
                searching = false;
            }
        }
        resolved = candidate;
    }
    // Only names made up of "." components, such as "./", leave nothing behind; they mean the
    // current folder.
    if (resolved.empty()) {
        resolved = ".";
    }
    return resolved;
}
