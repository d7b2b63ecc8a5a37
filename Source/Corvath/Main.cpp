/*
 * Lets the command line answer first, and otherwise creates the application and runs it until the
 * player quits.
 */
#include "CorvathApplication.h"
#include "Shell/CommandLineOptions.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>

int main(int argc, char** argv)
{
    // The program's name is skipped; with an argc of 0 the range is empty.
    const platform::CommandLine commandLine({argv + std::min(argc, 1), argv + argc});
    if (const std::optional<int> status = corvath::AnswerCommandLine(commandLine, std::cout, std::cerr))
        return *status;
    const auto application = corvath::FCorvathApplication::Create({.CommandLine = commandLine});
    if (application.failed())
        return EXIT_FAILURE;
    (*application)->Run();
    return EXIT_SUCCESS;
}
