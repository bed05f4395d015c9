#pragma once
// The command line the benchmarks share: "[count] [--cpu N]", and pinning
// the process (and what it starts afterwards) to one processor, which makes
// the figures repeatable: thread wake-ups land in the same place each time.
#include <QStringList>
#include <optional>
#include <sched.h>

struct BenchArgs {
    int count = 0;
    int cpu = -1;  // -1: not pinned
};

// args without the program; nullopt for a malformed line or a count below
// minCount.
inline std::optional<BenchArgs> parseBenchArgs(const QStringList& args, int defaultCount, int minCount)
{
    BenchArgs a{defaultCount, -1};
    for (qsizetype i = 0; i < args.size(); ++i) {
        bool ok = false;
        if (args[i] == QLatin1String("--cpu") && i + 1 < args.size())
            a.cpu = args[++i].toInt(&ok);
        else
            a.count = args[i].toInt(&ok);
        if (!ok || a.count < minCount || a.cpu < -1)
            return std::nullopt;
    }
    return a;
}

// False when the processor cannot be chosen.
inline bool pinToProcessor(int cpu)
{
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(cpu, &set);
    return ::sched_setaffinity(0, sizeof set, &set) == 0;
}
