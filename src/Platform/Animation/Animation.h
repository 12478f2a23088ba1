#pragma once

#include "Platform/Animation/TimingFunction.h"

#include <QAbstractAnimation>
#include <QString>

#include <chrono>
#include <functional>

namespace vimble {

/// One change over time, run by Qt's animation framework for an owner object under a key, the
/// way a layer keeps its animations by key. The animation belongs to its owner: when the owner
/// goes, the animation stops and its completion is dropped.
///
/// With `UiEnvironment`'s animation switch off, an animation with an end steps to it and
/// completes inside `run`, and one that repeats forever shows its first frame and stays there.
class Animation final : public QAbstractAnimation {
    Q_OBJECT

public:
    /// Receives the eased progress: 0 at the start, 1 at the end (a spring passes beyond 1).
    using Step = std::function<void(qreal progress)>;
    /// `finished` is false when the animation was cut short; its end state is reached either way.
    using Completion = std::function<void(bool finished)>;

    struct Spec {
        std::chrono::milliseconds duration { 250 };
        TimingFunction timing = TimingFunction::easeInEaseOut();
        bool repeatsForever = false;
        Step step;
        Completion completion;
    };

    /// Starts `spec` for `owner` under `key`. An animation already under that key is finished
    /// first, at its end state. Returns the running animation; none when it ended in the call.
    static Animation* run(QObject& owner, const QString& key, Spec spec);
    /// The running animation of `owner` under `key`.
    static Animation* find(const QObject& owner, const QString& key);
    /// Finishes the animation of `owner` under `key`, if one runs, at its end state: what a new
    /// animation that starts from the current value does first. False when a completion deleted
    /// `owner`, which the caller must then leave alone.
    static bool finishRunning(QObject& owner, const QString& key);
    /// Finishes every animation of `owner` at its end state; a completion may delete `owner`.
    static void finishAll(QObject& owner);
    /// Stops the animation under `key` where it stands and drops its completion.
    static void remove(QObject& owner, const QString& key);
    static void removeAll(QObject& owner);

    QString key() const { return objectName(); }
    /// Jumps to the end state and completes as cut short. One that repeats forever has no end
    /// state and stops where it stands.
    void finish();

    int duration() const override;

protected:
    void updateCurrentTime(int currentTime) override;

private:
    Animation(QObject& owner, const QString& key, Spec spec);

    void complete(bool finished);

    Spec spec_;
    bool completed_ = false;
};

} // namespace vimble
