#pragma once

#include "Presentation/Common/ActivityData.h"
#include "Presentation/Common/ActivityIndicatorView.h"

#include <QPointer>

#include <optional>

class QLabel;
class QWidget;

namespace vimble {

/// Puts the blocking overlay over a view or the key window while someone waits: a half-clear
/// cover that takes every click, key and shortcut of what it covers, with a spinner in its middle
/// and a message under it. The view tree is its only record: overlays are found again by
/// `restorationIdentifier`, and by who started them.
///
/// Each overlay belongs to the owner that started it (none for anonymous starts): a stop removes
/// only the overlays of its own owner, so one screen's stop never ends another screen's wait.
class ActivityIndicatorPresenter {
public:
    using FadeInAnimation = ActivityIndicatorView::FadeInAnimation;
    using FadeOutAnimation = ActivityIndicatorView::FadeOutAnimation;

    static ActivityIndicatorPresenter& sharedInstance();

    /// The object name of every overlay this presenter shows.
    static QString restorationIdentifier();

    /// Covers `specificView`, or else the key window, with a new overlay for `owner`; a second
    /// start adds a second overlay above the first. Without either target nothing is shown.
    void startAnimating(const ActivityData& data, FadeInAnimation fadeIn = {}, QWidget* specificView = nullptr,
                        const void* owner = nullptr);
    /// Removes `owner`'s overlays directly inside `specificView`, or else directly inside any
    /// window, every one however many starts there were; each after its fade-out when one is
    /// given, even when that fade is cut short.
    void stopAnimating(FadeOutAnimation fadeOut = {}, QWidget* specificView = nullptr, const void* owner = nullptr);
    /// At once, every overlay `owner` started, wherever it is: for an owner that goes away.
    void removeOverlays(const void* owner);

    /// The message of the newest overlay; none clears it.
    void setMessage(const std::optional<QString>& message);
    /// The record of the latest start.
    const std::optional<ActivityData>& data() const { return data_; }

private:
    ActivityIndicatorPresenter() = default;

    void show(const ActivityData& data, const FadeInAnimation& fadeIn, QWidget* specificView, const void* owner);

    std::optional<ActivityData> data_;
    QPointer<QLabel> newestMessageLabel_;
};

} // namespace vimble
