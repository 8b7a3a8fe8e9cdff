// SPDX-License-Identifier: MIT
// Start-up and memory of the game against the bare windows, on the display in
// force (xcb) or offscreen:
//   bench_startup --game PATH --bare PATH --probe PATH --platform xcb|offscreen [--runs N]
// Each run starts the game and both bare windows (bench_bare_window floor, and
// text) in turn, in an order that rotates from run to run, with the probe
// preloaded; each figure is the median over the runs, with its interquartile
// range, after one warm-up run of each.
#include "bench_row.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <map>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

struct Options {
    std::string game, bare, probe, platform = "xcb";
    int runs = 60;
};

long long nowNs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

using Reading = std::map<std::string, double>;

// Environment of one run: ours, less what would change the window's scale or
// style, plus the platform and the probe.
std::vector<std::string> childEnvironment(const Options& o, long long t0)
{
    static const char* const dropped[] = {"LD_PRELOAD",
                                          "QT_QPA_PLATFORM",
                                          "QT_SCALE_FACTOR",
                                          "QT_SCREEN_SCALE_FACTORS",
                                          "QT_AUTO_SCREEN_SCALE_FACTOR",
                                          "QT_FONT_DPI",
                                          "QT_STYLE_OVERRIDE",
                                          "WAYLAND_DISPLAY",
                                          "QUILLORN_PROBE_T0"};
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        bool keep = true;
        for (const char* d : dropped)
            if (std::strncmp(*e, d, std::strlen(d)) == 0 && (*e)[std::strlen(d)] == '=')
                keep = false;
        if (keep) env.emplace_back(*e);
    }
    env.push_back("LD_PRELOAD=" + o.probe);
    env.push_back("QT_QPA_PLATFORM=" + o.platform);
    env.push_back("QT_LINUX_ACCESSIBILITY_ALWAYS_ON=0");
    env.push_back("QUILLORN_PROBE_T0=" + std::to_string(t0));
    return env;
}

// Starts one program and reads the probe's line; an empty reading on failure.
Reading runOnce(const Options& o, const std::string& program, const char* mode = nullptr)
{
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);

    const long long t0 = nowNs();
    std::vector<std::string> env = childEnvironment(o, t0);
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string arg0 = program, arg1 = mode ? mode : "";
    char* argv[] = {arg0.data(), mode ? arg1.data() : nullptr, nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (spawned != 0) {
        close(fds[0]);
        std::fprintf(stderr, "bench_startup: cannot start %s: %s\n", program.c_str(),
                     std::strerror(spawned));
        return {};
    }

    std::string text;
    const long long deadline = t0 + 30LL * 1000000000LL;
    for (;;) {
        const long long left = (deadline - nowNs()) / 1000000;
        if (left <= 0) break;
        pollfd p{fds[0], POLLIN, 0};
        const int ready = poll(&p, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) break;
        char buffer[512];
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n <= 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    close(fds[0]);
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }

    Reading r;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find_first_of(" \n", at);
        const std::string pair = text.substr(at, end - at);
        const std::size_t eq = pair.find('=');
        if (eq != std::string::npos) {
            if (pair.compare(0, eq, "error") == 0) {
                std::fprintf(stderr, "bench_startup: %s: %s\n", program.c_str(), pair.c_str());
                return {};
            }
            r[pair.substr(0, eq)] = std::atof(pair.c_str() + eq + 1);
        }
        if (end == std::string::npos) break;
        at = end + 1;
    }
    if (r.size() < 4) std::fprintf(stderr, "bench_startup: %s gave no reading\n", program.c_str());
    return r.size() < 4 ? Reading{} : r;
}

bool parse(int argc, char** argv, Options& o)
{
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i], value = argv[i + 1];
        if (key == "--game")
            o.game = value;
        else if (key == "--bare")
            o.bare = value;
        else if (key == "--probe")
            o.probe = value;
        else if (key == "--platform")
            o.platform = value;
        else if (key == "--runs")
            o.runs = std::max(1, std::atoi(value.c_str()));
        else
            return false;
    }
    return argc % 2 == 1 && !o.game.empty() && !o.bare.empty() && !o.probe.empty();
}

} // namespace

int main(int argc, char** argv)
{
    Options o;
    if (!parse(argc, argv, o)) {
        std::fputs("usage: bench_startup --game PATH --bare PATH --probe PATH "
                   "--platform xcb|offscreen [--runs N]\n",
                   stderr);
        return 2;
    }
    // The game, the floor (a window with no text) and the practical floor (one
    // line of text): three programs, taken in a rotating order.
    struct Program {
        const std::string& path;
        const char* mode;
        std::map<std::string, std::vector<double>> readings;
    } programs[] = {{o.game, nullptr, {}}, {o.bare, "floor", {}}, {o.bare, "text", {}}};
    for (Program& p : programs)
        runOnce(o, p.path, p.mode);
    for (int run = 0; run < o.runs; ++run)
        for (int k = 0; k < 3; ++k) {
            // Rotating keeps a slow spell of the machine off any one of them.
            Program& p = programs[(run + k) % 3];
            const Reading r = runOnce(o, p.path, p.mode);
            if (r.empty()) return 1;
            for (const auto& [key, value] : r)
                p.readings[key].push_back(value);
        }

    auto& game = programs[0].readings;
    auto& floor = programs[1].readings;
    auto& text = programs[2].readings;
    const std::string on = o.platform == "offscreen" ? ", offscreen" : ", Xvfb+openbox";
    auto row = [&](const std::string& figure, const std::vector<double>& value,
                   const std::vector<double>& base, double scale, const char* unit,
                   const char* target, const char* baseline) {
        std::vector<double> v, b;
        for (double x : value)
            v.push_back(x / scale);
        for (double x : base)
            b.push_back(x / scale);
        bench::printRow((figure + on).c_str(), bench::Spread::of(v), bench::Spread::of(b), unit,
                        target, int(v.size()), baseline);
    };
    const char* oneLine = "window, one line of text";
    row("start to title window shown", game["title_ns"], text["title_ns"], 1e6, "ms", "ratio 1.05",
        oneLine);
    row("start to title window shown", game["title_ns"], floor["title_ns"], 1e6, "ms", "ratio 1.25",
        "window, no text");
    row("Begin to main window shown", game["begin_ns"], text["begin_ns"], 1e6, "ms", "ratio 1.10",
        "window of 56 controls");
    row("peak RSS at the title window", game["rss_title_kb"], text["rss_title_kb"], 1024, "MB",
        "ratio 1.05", oneLine);
    row("peak RSS after a game over", game["rss_over_kb"], text["rss_over_kb"], 1024, "MB",
        "ratio 1.15", "+ window of 56 controls");
    return 0;
}
