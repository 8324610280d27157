#include "platform/paths.h"

#include <algorithm>
#include <filesystem>
#include <utility>

#include "platform/encoding.h"

namespace kovalt {
namespace {

namespace fs = std::filesystem;

/// Where the last component begins.
std::size_t name_start(std::string_view path) { return path.find_last_of(path_separators) + 1; }

std::string with_slashes(std::string_view path) {
    std::string result(path);
    std::ranges::replace(result, '\\', '/');
    return result;
}

bool is_there(const fs::path& path) {
    std::error_code ignored;
    return fs::exists(fs::symlink_status(path, ignored));
}

fs::file_status status_of(std::string_view path) {
    std::error_code ignored;
    return fs::status(resolve_path(path), ignored);
}

std::vector<fs::directory_entry> entries_of(const fs::path& folder) {
    std::vector<fs::directory_entry> entries;
    std::error_code failure;
    for (fs::directory_iterator it(folder.empty() ? "." : folder, failure), end; it != end; it.increment(failure)) {
        entries.push_back(*it);
    }
    return entries;
}

/// Of several entries that differ only in case, the one that agrees longest with the name wins: so "NET.##h" and
/// "NET.##d" both find the pair NET.##H, NET.##D even when a dataset "net" lies beside it.
std::string entry_ignoring_case(const fs::path& folder, const std::string& name) {
    const std::string key = fold_case(name);
    std::vector<std::string> matches;
    for (const auto& entry : entries_of(folder)) {
        if (std::string other = entry.path().filename(); fold_case(other) == key) matches.push_back(std::move(other));
    }
    if (matches.empty()) return name;
    std::ranges::sort(matches);
    return *std::ranges::max_element(
        matches, {}, [&](const std::string& other) { return std::ranges::mismatch(name, other).in1 - name.begin(); });
}

std::vector<std::string> names_in(std::string_view folder, bool (*wanted)(fs::file_status)) {
    std::vector<std::string> names;
    for (const auto& entry : entries_of(resolve_path(folder))) {
        std::error_code ignored;
        if (wanted(entry.status(ignored))) names.push_back(entry.path().filename());
    }
    std::ranges::sort(names, {}, [](const std::string& name) { return std::pair(fold_case(name), name); });
    return names;
}

bool is_file(fs::file_status status) { return fs::exists(status) && !fs::is_directory(status); }
bool is_folder(fs::file_status status) { return fs::is_directory(status); }

}  // namespace

std::string join_path(std::string_view folder, std::string_view name) {
    std::string path(folder);
    if (name_start(folder) != folder.size()) path += '/';
    return path += name;
}

std::string file_name_of(std::string_view path) { return std::string(path.substr(name_start(path))); }

std::string folder_of(std::string_view path) {
    const std::size_t start = name_start(path);
    return std::string(path.substr(0, start > 1 ? start - 1 : start));
}

std::string extension_of(std::string_view path) {
    const std::size_t stop = path.rfind('.');
    return stop == std::string_view::npos || stop < name_start(path) ? std::string() : std::string(path.substr(stop));
}

std::string without_extension(std::string_view path) {
    return std::string(path.substr(0, path.size() - extension_of(path).size()));
}

std::string absolute_path(std::string_view path) {
    std::string result = (fs::path(current_folder()) / with_slashes(path)).lexically_normal();
    if (result.size() > 1 && result.ends_with('/')) result.pop_back();
    return result;
}

std::string resolve_path(std::string_view path) {
    if (is_there(path)) return std::string(path);
    fs::path resolved;
    for (const fs::path& component : fs::path(with_slashes(path))) {
        resolved /= is_there(resolved / component) ? component : fs::path(entry_ignoring_case(resolved, component));
    }
    return resolved;
}

bool file_exists(std::string_view path) { return is_file(status_of(path)); }
bool folder_exists(std::string_view path) { return is_folder(status_of(path)); }

bool same_file(std::string_view a, std::string_view b) {
    std::error_code ignored;
    return fs::equivalent(resolve_path(a), resolve_path(b), ignored);
}

std::vector<std::string> files_in(std::string_view folder) { return names_in(folder, is_file); }
std::vector<std::string> folders_in(std::string_view folder) { return names_in(folder, is_folder); }

bool create_folders(std::string_view path) {
    std::error_code ignored;
    fs::create_directories(resolve_path(path), ignored);
    return folder_exists(path);
}

std::string current_folder() {
    std::error_code ignored;
    return fs::current_path(ignored);
}

bool ChangeDirIfExists(std::string_view path) {
    std::error_code failure;
    fs::current_path(resolve_path(path), failure);
    return !failure;
}

}  // namespace kovalt
