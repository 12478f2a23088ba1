#pragma once

#include <QStringList>

#include <functional>
#include <optional>

namespace vimble::test {

/// Work a test runs in a process of its own, such as one it kills: the test executable started
/// again with "--child <name>", running the entry registered under that name instead of the tests.
class ChildProcess {
public:
    /// Takes the arguments after the name; returns the exit code.
    using Entry = std::function<int(const QStringList& arguments)>;

    /// Registers `entry` under `name`; meant for the initializer of a namespace-scope constant.
    static bool registerEntry(const char* name, Entry entry);
    /// Runs the entry the command line names, if it names one; its exit code.
    static std::optional<int> runFromCommandLine(const QStringList& arguments);
    /// The arguments that start the entry `name` with `arguments` in this executable.
    static QStringList argumentsFor(const char* name, const QStringList& arguments);
};

} // namespace vimble::test
