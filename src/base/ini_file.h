#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kovalt {

/// An INI file in memory. Names match in any case. Sections, keys and comments keep their order, and new ones follow.
class IniFile {
public:
    /// Empty if there is no such file.
    explicit IniFile(std::string path);

    const std::string& path() const { return path_; }
    bool has_section(std::string_view section) const;

    /// A key that is present with no value gives the empty text.
    std::optional<std::string> read(std::string_view section, std::string_view key) const;
    std::optional<int> read_integer(std::string_view section, std::string_view key) const;
    /// Any integer but 0 is true.
    std::optional<bool> read_bool(std::string_view section, std::string_view key) const;

    void write(std::string_view section, std::string_view key, std::string_view value);
    /// Also for Booleans, as 1 and 0.
    void write(std::string_view section, std::string_view key, int value);

    /// Replaces the file, in UTF-8, creating its folder if need be.
    void save() const;

private:
    struct Section {
        std::string name;
        std::vector<std::string> lines;
    };

    Section& section_named(std::string_view name);

    std::string path_;
    /// The first has no name and holds what precedes the first heading.
    std::vector<Section> sections_{1};
};

}  // namespace kovalt
