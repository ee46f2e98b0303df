#ifndef KITWRIGHT_BENCHSTATS_H
#define KITWRIGHT_BENCHSTATS_H

// The figures the benchmarks print about their runs, in standard C++ so that every benchmark,
// with Qt or without, prints them alike.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

// The median of the values (the mean of the middle two for an even count); 0 for none.
inline double medianOf(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// "median (smallest, largest)", two decimals; `none` when there are no values.
inline std::string medianSummary(std::vector<double> values, const char *none)
{
    if (values.empty())
        return none;
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    char text[128];
    std::snprintf(text, sizeof text, "%.2f (%.2f, %.2f)", medianOf(values), *low, *high);
    return text;
}

// The machine's load averages over 1, 5 and 15 minutes, as /proc/loadavg gives them.
inline std::string loadAverage()
{
    char text[128] = "";
    if (FILE *f = std::fopen("/proc/loadavg", "r")) {
        if (!std::fgets(text, sizeof text, f))
            text[0] = '\0';
        std::fclose(f);
    }
    std::string line(text);
    for (int spaces = 0, i = 0; i < int(line.size()); ++i) {
        if (line[size_t(i)] == ' ' && ++spaces == 3)
            return line.substr(0, size_t(i));
    }
    return "unknown";
}

#endif
