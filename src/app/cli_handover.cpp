// Handing the command line over to the program with the commands that paint.
// Built into each CLI program on its own: velt-section-cli knows where that
// program lies, velt-section-cli-pictures paints itself and hands nothing
// over.

#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/cli_common.h"

namespace velt::cli {

namespace {
char** commandLine = nullptr;
}

void rememberCommandLine(char** argv) { commandLine = argv; }

void handOverToPictures()
{
#ifdef VELT_CLI_PICTURES_PROGRAM
    if (!commandLine)
        return;
    // The program's own folder, not the caller's PATH: the two programs are
    // installed together and nothing else is run under this name.
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return;
    const std::filesystem::path folder = self.parent_path();
    for (const std::filesystem::path& program :
         {folder / VELT_CLI_PICTURES_PROGRAM, folder / VELT_CLI_PICTURES_RELATIVE / VELT_CLI_PICTURES_PROGRAM}) {
        if (::access(program.c_str(), X_OK) != 0)
            continue;
        std::cout.flush();
        std::cerr.flush();
        ::execv(program.c_str(), commandLine);
        // Only when the program could not be started: this one goes on.
    }
#endif
}

}  // namespace velt::cli
