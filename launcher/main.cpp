/*
 * Runs the frame's program loop with a launcher window as the main window.
 */
#include "LauncherMainWindow.h"

#include "frame/ProgramRunner.h"

int main(int argc, char **argv)
{
    return quendra::runProgram(argc, argv, [] { return new quendra::LauncherMainWindow; });
}
