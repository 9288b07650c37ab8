/*
 * Parses the command line and hands the run to the headless or window front end, whose return
 * value becomes the exit code.
 */
#include <iostream>
#include <string>
#include <vector>

#include "app/FrontEndPlugins.h"
#include "app/HeadlessRunner.h"
#include "app/Options.h"

int main(int argc, char** argv)
{
    // Skips the program name.
    const std::vector<std::string> args(argv + 1, argv + argc);
    app::Options options;
    std::string error;
    if (!app::Options::Parse(args, options, error)) {
        std::cerr << "game: " << error << "\n" << app::Options::Usage();
        return 2;
    }
    // Tested before the front ends, so asking for help never starts a game.
    if (options.help) {
        std::cout << app::Options::Usage();
        return 0;
    }
    if (options.headless) {
        return app::HeadlessRunner::Run(options, std::cout, std::cerr);
    }
    return app::plugins::RunWindow(options, std::cout, std::cerr);
}
