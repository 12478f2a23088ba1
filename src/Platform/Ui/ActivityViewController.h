#pragma once

#include "Platform/Ui/ViewController.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QUrl>

#include <variant>

class QAbstractButton;

namespace vimble {

class Application;

/// The share dialog: what a phone's share sheet offers, as a desktop can do it. Texts, links and
/// images go to the clipboard; an https link can also open in the desktop's browser. Its words are
/// the library's, in the library's language, whatever language the host's own windows speak.
class ActivityViewController final : public ViewController {
    Q_OBJECT

public:
    using ActivityItem = std::variant<QString, QImage, QUrl>;
    enum class ActivityType { copyText, copyLink, copyImage, openInBrowser };

    /// What the dialog says: its title, each activity's button and the button that closes it.
    struct Texts {
        QString title;
        QString copyText;
        QString copyLink;
        QString copyImage;
        QString openInBrowser;
        QString cancel;
    };

    ActivityViewController(QList<ActivityItem> items, Texts texts);
    /// The application that opens links; the shared one unless a test passes its own.
    ActivityViewController(QList<ActivityItem> items, Texts texts, Application& application);

    const QList<ActivityItem>& activityItems() const { return items_; }
    /// What the items allow, in the order the dialog offers it.
    QList<ActivityType> activityTypes() const;
    /// Carries the activity out and closes the dialog; an activity the items do not allow does nothing.
    void perform(ActivityType type);
    QAbstractButton* button(ActivityType type) const;

protected:
    void loadView() override;
    bool presentsSizedToContent() const override { return true; }
    bool escapePressed() override;

private:
    QStringList texts() const;
    QList<QUrl> links() const;
    std::optional<QUrl> browserLink() const;
    QString titleOf(ActivityType type) const;

    QList<ActivityItem> items_;
    Texts texts_;
    Application& application_;
    QList<std::pair<ActivityType, QAbstractButton*>> buttons_;
};

} // namespace vimble
