#include "base/ini_file.h"

#include <algorithm>

#include "base/number_text.h"
#include "base/strings.h"
#include "base/text_file.h"
#include "platform/paths.h"

namespace kovalt {
namespace {

auto is_named(std::string_view name) {
    return [name](const auto& section) { return EqualNoCase(section.name, name); };
}

auto assigns(std::string_view key) {
    return [key](std::string_view line) {
        const std::size_t sign = line.find('=');
        return sign != std::string_view::npos && EqualNoCase(trimmed_view(line.substr(0, sign)), key);
    };
}

}  // namespace

IniFile::IniFile(std::string path) : path_(std::move(path)) {
    if (!file_exists(path_)) return;
    Section* current = &sections_.front();
    for (const std::string& line : read_lines(path_)) {
        const std::string_view text = trimmed_view(line);
        if (text.starts_with('[') && text.ends_with(']')) {
            current = &section_named(trimmed_view(text.substr(1, text.size() - 2)));
        } else if (!text.empty()) {
            current->lines.push_back(line);
        }
    }
}

IniFile::Section& IniFile::section_named(std::string_view name) {
    const auto found = std::ranges::find_if(sections_, is_named(name));
    return found != sections_.end() ? *found : sections_.emplace_back(Section{std::string(name), {}});
}

bool IniFile::has_section(std::string_view section) const { return std::ranges::any_of(sections_, is_named(section)); }

std::optional<std::string> IniFile::read(std::string_view section, std::string_view key) const {
    const auto found = std::ranges::find_if(sections_, is_named(section));
    if (found == sections_.end()) return std::nullopt;
    const auto line = std::ranges::find_if(found->lines, assigns(key));
    if (line == found->lines.end()) return std::nullopt;
    return Trim(line->substr(line->find('=') + 1));
}

std::optional<int> IniFile::read_integer(std::string_view section, std::string_view key) const {
    return parse_integer(read(section, key).value_or(""));
}

std::optional<bool> IniFile::read_bool(std::string_view section, std::string_view key) const {
    const auto number = read_integer(section, key);
    return number ? std::optional(*number != 0) : std::nullopt;
}

void IniFile::write(std::string_view section, std::string_view key, std::string_view value) {
    std::vector<std::string>& lines = section_named(section).lines;
    const auto found = std::ranges::find_if(lines, assigns(key));
    std::string& line = found != lines.end() ? *found : lines.emplace_back();
    line = fmt::format("{}={}", key, DeleteCharSet(value, "\r\n"));
}

void IniFile::write(std::string_view section, std::string_view key, int value) {
    write(section, key, std::to_string(value));
}

void IniFile::save() const {
    [[maybe_unused]] const bool created = create_folders(folder_of(path_));  // The writer reports a failure.
    TextWriter file(path_, {.encoding = Encoding::utf8});
    for (const Section& section : sections_) {
        if (!section.name.empty()) file.println("[{}]", section.name);
        for (const std::string& line : section.lines) file.put(line);
        if (!section.name.empty()) file.lf();
    }
    file.close();
}

}  // namespace kovalt
