/*
 * Runs a chosen number of soak sequences on consecutive seeds and reports each sequence that
 * breaks an invariant as its own test failure, with its violations, its plan and the settings that
 * replay it alone. A failure does not stop the loop, so one run collects every failing seed and
 * prints them together at the end.
 */
#include "Soak/SoakSequence.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace vimble::test {
namespace {

// An unset or non-numeric variable fails the conversion, so the fallback is used:
// VIMBLE_SOAK_SEQUENCES=abc still runs 50 sequences.
quint64 setting(const char* name, quint64 fallback)
{
    bool ok = false;
    const quint64 value = qEnvironmentVariable(name).toULongLong(&ok);
    return ok ? value : fallback;
}

// VIMBLE_SOAK_SEQUENCES sequences, seeded VIMBLE_SOAK_SEED, VIMBLE_SOAK_SEED + 1, ...; with
// VIMBLE_SOAK_PROGRESS set, a progress line on the terminal; with VIMBLE_SOAK_VERBOSE set, every
// request the service saw in a failing sequence.
TEST(Soak, RandomFaultsBreakNoInvariant)
{
    const quint64 sequences = setting("VIMBLE_SOAK_SEQUENCES", 50);
    const quint64 firstSeed = setting("VIMBLE_SOAK_SEED", 1);
    const bool progress = !qEnvironmentVariableIsEmpty("VIMBLE_SOAK_PROGRESS");
    const bool verbose = !qEnvironmentVariableIsEmpty("VIMBLE_SOAK_VERBOSE");
    QStringList failedSeeds;
    for (quint64 n = 0; n < sequences; ++n) {
        // With first seed 7 and 3 sequences, seeds 7, 8 and 9 run, so any failing seed can be
        // replayed as the first seed of a single sequence.
        const quint64 seed = firstSeed + n;
        const SoakReport report = SoakSequence(seed, verbose).run();
        if (!report.violations.isEmpty()) {
            failedSeeds << QString::number(seed);
            ADD_FAILURE() << "sequence with seed " << seed << " failed:\n  "
                          << report.violations.join(QStringLiteral("\n  ")).toStdString() << "\nplan:\n  "
                          << report.plan.join(QStringLiteral("\n  ")).toStdString()
                          << "\nreplay with VIMBLE_SOAK_SEED=" << seed << " VIMBLE_SOAK_SEQUENCES=1";
        }
        // The carriage return rewrites one terminal line in place; the flush shows it before the
        // next sequence starts.
        if (progress) {
            std::fprintf(stderr, "\rsoak: %llu/%llu sequences, %lld failed", static_cast<unsigned long long>(n + 1),
                         static_cast<unsigned long long>(sequences), static_cast<long long>(failedSeeds.size()));
            std::fflush(stderr);
        }
    }
    // Ends the progress line so the seed list starts on a fresh line.
    if (progress)
        std::fprintf(stderr, "\n");
    if (!failedSeeds.isEmpty())
        std::printf("soak: failing seeds: %s\n", qPrintable(failedSeeds.join(QStringLiteral(" "))));
}

} // namespace
} // namespace vimble::test
