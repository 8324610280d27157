/*
 * Keeps named values in an ini file inside the suite's folder, with a separate file for the user
 * and for the machine. Reading works for either root, while writing goes to the current user's
 * file only.
 */
#include "base/registry.h"

#include "base/startup.h"
#include "platform/folders.h"
#include "platform/paths.h"
#include "platform/update_lock.h"

namespace kovalt {

namespace {

std::string registry_file(RegistryRoot root) {
    const std::string parent = root == RegistryRoot::current_user ? AppDataFolder() : machine_data_folder();
    return join_path(suite_folder_in(parent), "registry.ini");
}

}  // namespace

IniFile read_registry(RegistryRoot root) { return IniFile(registry_file(root)); }

void WriteRegistryString(std::string_view name, std::string_view text, std::string_view key) {
    // Another program may set a value of its own meanwhile.
    const std::string path = registry_file(RegistryRoot::current_user);
    // Taken before the IniFile is made and held until after save(), so that the whole change
    // happens under the lock.
    const UpdateLock lock(path);
    IniFile registry(path);
    registry.write(key, name, text);
    registry.save();
}

void WriteRegistryInteger(std::string_view name, int value) { WriteRegistryString(name, std::to_string(value)); }

}  // namespace kovalt
