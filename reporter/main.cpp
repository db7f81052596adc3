// Pindle: run by the installer after installing and before removing a player.
// No window and no output unless the address lookup fails half-way; the exit
// code is always 0 so the installer never stops over a report.
#include "DataBase.h"
#include "SystemInfo.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::string ownFolder()
{
    const std::string exe = executablePath();
    const size_t slash = exe.rfind('/');
    return slash == std::string::npos ? std::string("./") : exe.substr(0, slash + 1);
}

// Run as root from the package's scripts, Pindle speaks for every user of
// the machine; otherwise for the user who runs it.
MimeAppsScope associationScope()
{
    return ::geteuid() == 0 ? MimeAppsScope::System : MimeAppsScope::User;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    try {
        TfrmDataBase frmDataBase(std::move(arguments), ownFolder(), associationScope());
        frmDataBase.DataModuleCreate();
    } catch (const PindleError& e) {
        std::fprintf(stderr, "%s\n", e.what());
    }
    return 0;
}
