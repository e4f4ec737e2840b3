/*
 * Clocks, a median, a memory reader and a printer for benchmark results. Both clocks give
 * milliseconds, so CpuMs over NowMs differences yield a CPU share.
 */
#pragma once
// Small measuring helpers shared by the benchmarks.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

inline double NowMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

inline double CpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

inline double Median(std::vector<double> v) {
    if (v.empty())
        return 0;
    // Sorts the function's own copy, so the caller's samples keep their order. For 4, 1, 3, 2 the
    // middle pair gives 2.5.
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Resident memory of a process, from its /proc status; 0 when it cannot be read.
inline long RssKib(const std::string& pid = "self") {
    std::ifstream status("/proc/" + pid + "/status");
    std::string key;
    long value = 0;
    while (status >> key) {
        if (key == "VmRSS:") {
            status >> value;
            return value;
        }
        status.ignore(4096, '\n');
    }
    return 0;
}

inline void Figure(const char* name, double value, int decimals = 3) {
    std::printf("%s: %.*f\n", name, decimals, value);
    // Flushed at once, so a piped figure appears before later work ends.
    std::fflush(stdout);
}
