/*
 * Parses the command line, answers version and help requests itself, and otherwise returns
 * RunApp's result as the exit status.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/Options.h"
#include "app/Version.h"

int main(int argc, char** argv) {
    // Skips the program name in argv[0]; argc must be at least 1.
    std::vector<std::string> args(argv + 1, argv + argc);
    salon::ParseResult parsed = salon::ParseOptions(args);
    if (!parsed.ok) {
        std::fprintf(stderr, "salon: %s\n", parsed.error.c_str());
        return 2;
    }
    // Tested before help, so when both are set only the version prints.
    if (parsed.options.version) {
        std::printf("salon %s\n", salon::VersionText());
        return 0;
    }
    if (parsed.options.help) {
        std::fputs(salon::UsageText().c_str(), stdout);
        return 0;
    }
    return salon::RunApp(parsed.options);
}
