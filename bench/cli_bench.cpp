// Whole processes of velt-section-cli, as a script that runs it once per
// section pays for them: start-up, reading, meshing, analysing, writing.
// The version alone is the start-up; help is handed over to the program
// with the commands that paint, so it shows what one of those costs.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace {

void runCli(benchmark::State& state, std::vector<std::string> args)
{
    args.insert(args.begin(), VELT_CLI_PATH);
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    for (auto _ : state) {
        pid_t pid = 0;
        if (posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environ) != 0) {
            state.SkipWithError("velt-section-cli could not be started");
            break;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("velt-section-cli failed");
            break;
        }
    }
    posix_spawn_file_actions_destroy(&quiet);
}

void BM_CliStartUp(benchmark::State& state) { runCli(state, {"--version"}); }
BENCHMARK(BM_CliStartUp)->Unit(benchmark::kMillisecond);

// The P-M curve of the example column at a 20 mm mesh, written out.
void BM_CliPmAt20mm(benchmark::State& state)
{
    runCli(state, {"pm", VELT_EXAMPLES_DIR "/column.sec", "--angle", "0", "--mesh-size", "20", "-o", "/dev/null"});
}
BENCHMARK(BM_CliPmAt20mm)->Unit(benchmark::kMillisecond);

void BM_CliHelpHandedOver(benchmark::State& state) { runCli(state, {"--help"}); }
BENCHMARK(BM_CliHelpHandedOver)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
