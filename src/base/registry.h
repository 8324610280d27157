#pragma once

#include <string_view>

#include "base/ini_file.h"

namespace kovalt {

// The registry is the file registry.ini beside the settings, with a section for each key.

inline constexpr std::string_view kovalt_registry_key = R"(Software\Quarvex\Kovalt)";
inline constexpr std::string_view main_form_registry_key = R"(Software\Quarvex\Kovalt\MainForm)";
inline constexpr std::string_view shared_registry_key = R"(Software\Quarvex\Shared)";
inline constexpr std::string_view pictora_registry_key = R"(Software\Quarvex\Pictora)";

enum class RegistryRoot { current_user, local_machine };

IniFile read_registry(RegistryRoot root);

/// Sets one value for the current user, at once.
void WriteRegistryString(std::string_view name, std::string_view text, std::string_view key = kovalt_registry_key);
void WriteRegistryInteger(std::string_view name, int value);

}  // namespace kovalt
