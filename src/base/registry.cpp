#include "base/registry.h"

#include "base/startup.h"
#include "platform/folders.h"
#include "platform/paths.h"

namespace kovalt {

IniFile read_registry(RegistryRoot root) {
    const std::string parent = root == RegistryRoot::current_user ? AppDataFolder() : machine_data_folder();
    return IniFile(join_path(suite_folder_in(parent), "registry.ini"));
}

void WriteRegistryString(std::string_view name, std::string_view text, std::string_view key) {
    IniFile registry = read_registry(RegistryRoot::current_user);
    registry.write(key, name, text);
    registry.save();
}

void WriteRegistryInteger(std::string_view name, int value) { WriteRegistryString(name, std::to_string(value)); }

}  // namespace kovalt
