#include "CorvathApplication.h"

#include <algorithm>
#include <cstdlib>

int main(int argc, char** argv)
{
    const platform::CommandLine commandLine({argv + std::min(argc, 1), argv + argc});
    const auto application = corvath::FCorvathApplication::Create({.CommandLine = commandLine});
    if (application.failed())
        return EXIT_FAILURE;
    (*application)->Run();
    return EXIT_SUCCESS;
}
