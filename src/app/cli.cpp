// velt-section-cli: the headless companion of the desktop program for scripted
// and batch work. Each subcommand lives in a cli_*.cpp file and registers
// itself; this file dispatches and reports.

#include <cstdio>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "app/cli_common.h"
#include "model/errors.h"

using namespace velt::cli;

namespace {

std::string usageOf(const Command& c)
{
    return "velt-section-cli " + c.name + (c.synopsis.empty() ? "" : " " + c.synopsis);
}

void printHelp(std::ostream& out)
{
    out << "velt-section-cli - VELT Section fiber-section analysis, batch companion\n\n"
           "Usage: velt-section-cli COMMAND [ARGUMENTS] [OPTIONS]\n"
           "       velt-section-cli --help | COMMAND --help\n\n"
           "Commands:\n";
    for (const Command& c : commands()) {
        out << "  " << usageOf(c) << "\n      " << c.summary << "\n";
        for (const OptionSpec& o : c.options) {
            std::string left = "--" + o.name + (o.valueName.empty() ? "" : " " + o.valueName);
            if (left.size() < 22)
                left.resize(22, ' ');
            out << "        " << left << " " << o.help << "\n";
        }
        out << "\n";
    }
    out << "Numbers are printed with ten significant digits. Exit status: 0 success,\n"
           "2 bad usage, 1 any other error (one line on stderr naming the file and the reason),\n"
           "3 load combinations the check could not solve (check, report --kind data).\n";
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) {
        printHelp(std::cerr);
        return 2;
    }
    if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        printHelp(std::cout);
        return 0;
    }
    const Command* command = nullptr;
    for (const Command& c : commands())
        if (c.name == args[0])
            command = &c;
    if (!command) {
        std::cerr << "velt-section-cli: unknown command '" << args[0] << "' (see --help)\n";
        return 2;
    }
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    for (const std::string& a : rest) {
        if (a == "--help" || a == "-h") {
            std::cout << "Usage: " << usageOf(*command) << "\n" << command->summary << "\n";
            for (const OptionSpec& o : command->options)
                std::cout << "  --" << o.name << (o.valueName.empty() ? "" : " " + o.valueName) << "  " << o.help
                          << "\n";
            return 0;
        }
    }
    try {
        const Args parsed = parseArgs(*command, rest);
        const int status = command->run(parsed);
        std::cout.flush();
        if (!std::cout) {
            std::cerr << "velt-section-cli: cannot write the output\n";
            return 1;
        }
        return status;
    } catch (const UsageError& e) {
        std::cerr << "velt-section-cli " << command->name << ": " << e.what() << "\nUsage: " << usageOf(*command)
                  << "\n";
        return 2;
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
}
