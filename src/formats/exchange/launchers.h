#pragma once

#include <string>

namespace kovalt {

/// The files that LaunchMage and LaunchPajek propose. An export sets the one it wrote.
struct LaunchFiles {
    std::string mage;
    std::string pajek;
};
LaunchFiles& launch_files();

/// Ask for a file and the program, then start the program on the file.
void LaunchMage();
void LaunchPajek();

/// True if `settings.Pictora` leads to the program, or does once it is set to the one beside ours.
bool FindPictoraExecutable();
/// Starts it in the current folder. Throws Error "Unable to run ...".
void LaunchPictora();

}  // namespace kovalt
