#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>

// The console table as usual, and each benchmark's mean wall time kept so that the ratios the
// targets speak of can be printed after it.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs)
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                times[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }

    // The time of the benchmark whose name starts with `prefix`; 0 when it did not run.
    double time_of(const std::string &prefix) const
    {
        for (const auto &[name, t] : times)
            if (name.rfind(prefix, 0) == 0)
                return t;
        return 0;
    }

private:
    std::map<std::string, double> times;
};
