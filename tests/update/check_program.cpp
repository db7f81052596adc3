// The update check's own process as the player starts it, without the player.
#include "UpdateCheckThread.h"

int main(int argc, char* argv[])
{
    const int status = RunUpdateCheckFromCommandLine(argc, argv);
    return status < 0 ? 3 : status;
}
