#pragma once

#include <functional>

namespace quendra {

class MainWindowBase;

// The whole main() of a program: application, style, main window, start-up, loop.
int runProgram(int argc, char **argv, const std::function<MainWindowBase *()> &createMainWindow);

} // namespace quendra
