#pragma once

#include <QEvent>
#include <QPointer>

#include <functional>

namespace vimble {

/// Tells the user's edits from edits made in code. A text input opens a scope around each event
/// of the user; text changes counted while a scope is open are the user's, and the end of the
/// outermost scope reports them once. Changes outside every scope (text set in code) report
/// nothing.
class UserEditTracker {
public:
    explicit UserEditTracker(QObject& owner, std::function<void()> userChangedText)
        : owner_(&owner)
        , userChangedText_(std::move(userChangedText))
    {
    }

    void recordChange()
    {
        if (!ignoring_)
            ++changes_;
    }

    /// Runs `work` without counting the changes it signals: a composition's display is
    /// announced as a change of the document although its text stays the same.
    template <class Work>
    void ignoringChanges(Work&& work)
    {
        ++ignoring_;
        work();
        --ignoring_;
    }

    /// Events through which the user edits: keys, input methods, the mouse and menus.
    static bool isUserInput(QEvent::Type type);

    class Scope {
    public:
        explicit Scope(UserEditTracker& tracker)
            : tracker_(tracker)
            , owner_(tracker.owner_)
        {
            if (tracker_.depth_++ == 0)
                tracker_.changesAtStart_ = tracker_.changes_;
        }
        ~Scope()
        {
            // The event may have deleted the input, and the tracker with it.
            if (!owner_)
                return;
            if (--tracker_.depth_ == 0 && tracker_.changes_ != tracker_.changesAtStart_ && tracker_.userChangedText_)
                tracker_.userChangedText_();
        }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        UserEditTracker& tracker_;
        QPointer<QObject> owner_;
    };

private:
    QPointer<QObject> owner_;
    std::function<void()> userChangedText_;
    int depth_ = 0;
    int ignoring_ = 0;
    quint64 changes_ = 0;
    quint64 changesAtStart_ = 0;
};

} // namespace vimble
