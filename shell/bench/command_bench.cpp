// Throughput of the commands end to end: qorhost starts qor on the UTM
// fixture design file and feeds it a script; one run reads out 10,000 data
// points in a readout, another places 10,000 "ll=" key-ins at the top
// level. The time of a run that only starts and ends the program is taken
// off, so the figure is the time per point through the link (the console's
// output goes to /dev/null).
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr int kPoints = 10000;

std::string script(const std::string& name, const std::vector<std::string>& lines) {
  const auto path = std::filesystem::temp_directory_path() /
                    ("qor_bench_" + std::to_string(::getpid()) + "_" + name + ".script");
  std::ofstream out(path);
  for (const auto& l : lines) out << l << '\n';
  return path.string();
}

// Seconds of one qorhost run on the script.
double run(const std::string& script_path) {
  setenv("QORDIR", QOR_BENCH_QORDIR, 1);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
  const char* argv[] = {QOR_BENCH_QORHOST, QOR_BENCH_DESIGN, script_path.c_str(), nullptr};
  const auto t0 = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, QOR_BENCH_QORHOST, &fa, nullptr, const_cast<char**>(argv), environ) != 0) {
    std::perror("posix_spawn");
    std::exit(1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  const auto t1 = std::chrono::steady_clock::now();
  posix_spawn_file_actions_destroy(&fa);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "qorhost failed on %s\n", script_path.c_str());
    std::exit(1);
  }
  return std::chrono::duration<double>(t1 - t0).count();
}

double start_and_end() {
  static const std::string s = script("empty", {"exit"});
  double best = 1e9;
  for (int i = 0; i < 5; ++i) best = std::min(best, run(s));
  return best;
}

// Points of the fixture's area: 100 design units a metre, UTM zone 15.
std::vector<std::string> readout_lines() {
  std::vector<std::string> l = {"qor readout ll"};
  for (int i = 0; i < kPoints; ++i)
    l.push_back(":point " + std::to_string(40000000 + 997 * i) + " " +
                std::to_string(440000000 + 1009 * i));
  l.push_back(":reset");
  l.push_back("exit");
  return l;
}

std::vector<std::string> key_in_lines() {
  std::vector<std::string> l;
  for (int i = 0; i < kPoints; ++i) {
    char k[64];
    std::snprintf(k, sizeof k, "ll=%.6f, %.6f", 39.0 + 0.0001 * i, -93.5 + 0.0001 * i);
    l.push_back(k);
  }
  l.push_back("exit");
  return l;
}

void measure(benchmark::State& state, const std::string& s) {
  const double base = start_and_end();
  for (auto _ : state) state.SetIterationTime(std::max(run(s) - base, 1e-9));
  state.SetItemsProcessed(state.iterations() * kPoints);
}

void BM_ReadoutPoints(benchmark::State& state) {
  static const std::string s = script("readout", readout_lines());
  measure(state, s);
}
void BM_LlKeyIns(benchmark::State& state) {
  static const std::string s = script("keyin", key_in_lines());
  measure(state, s);
}

BENCHMARK(BM_ReadoutPoints)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LlKeyIns)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
