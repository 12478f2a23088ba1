/*
 * Builds a sheet that shares a list of texts, links and images by copying them to the clipboard or
 * opening one link in the browser. The items decide the actions: activityTypes derives them in a
 * fixed order, loadView makes a button for each and records it in buttons_, and perform rechecks
 * the type before acting, then dismisses the sheet. The second constructor takes the Application
 * used for canOpenUrl and open, while the first uses the shared one.
 */
#include "Platform/Ui/ActivityViewController.h"

#include "Platform/Ui/Application.h"
#include "Platform/Ui/Label.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

namespace vimble {

namespace {

constexpr int dialogWidth = 340;

} // namespace

ActivityViewController::ActivityViewController(QList<ActivityItem> items, Texts texts)
    : ActivityViewController(std::move(items), std::move(texts), Application::shared())
{
}

ActivityViewController::ActivityViewController(QList<ActivityItem> items, Texts texts, Application& application)
    : items_(std::move(items))
    , texts_(std::move(texts))
    , application_(application)
{
    setModalPresentationStyle(ModalPresentationStyle::formSheet);
    setTitle(texts_.title);
}

QString ActivityViewController::titleOf(ActivityType type) const
{
    switch (type) {
    case ActivityType::copyText:
        return texts_.copyText;
    case ActivityType::copyLink:
        return texts_.copyLink;
    case ActivityType::copyImage:
        return texts_.copyImage;
    case ActivityType::openInBrowser:
        return texts_.openInBrowser;
    }
    return {};
}

QStringList ActivityViewController::texts() const
{
    QStringList texts;
    for (const auto& item : items_) {
        // Empty strings are skipped, so a list of only empty texts offers no text copy.
        if (const auto* text = std::get_if<QString>(&item); text && !text->isEmpty())
            texts.append(*text);
    }
    return texts;
}

QList<QUrl> ActivityViewController::links() const
{
    QList<QUrl> links;
    for (const auto& item : items_) {
        // Invalid URLs are skipped here and therefore in every action built from links.
        if (const auto* url = std::get_if<QUrl>(&item); url && url->isValid())
            links.append(*url);
    }
    return links;
}

std::optional<QUrl> ActivityViewController::browserLink() const
{
    // Only https leaves for the browser; anything else could open a local file or another program.
    for (const QUrl& link : links()) {
        // The scheme is compared without regard to case, so "HTTPS" counts. The first link the
        // application can open is the one used.
        if (link.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 && application_.canOpenUrl(link))
            return link;
    }
    return std::nullopt;
}

QList<ActivityViewController::ActivityType> ActivityViewController::activityTypes() const
{
    QList<ActivityType> types;
    // Types are listed in the order copy text, copy link, copy image, open in browser, which is
    // also the order of the buttons.
    if (!texts().isEmpty())
        types.append(ActivityType::copyText);
    if (!links().isEmpty())
        types.append(ActivityType::copyLink);
    const bool hasImage = std::any_of(items_.cbegin(), items_.cend(), [](const ActivityItem& item) {
        const auto* image = std::get_if<QImage>(&item);
        return image && !image->isNull();
    });
    if (hasImage)
        types.append(ActivityType::copyImage);
    if (browserLink())
        types.append(ActivityType::openInBrowser);
    return types;
}

void ActivityViewController::perform(ActivityType type)
{
    // A type that is no longer offered does nothing and leaves the sheet open.
    if (!activityTypes().contains(type))
        return;
    QClipboard* clipboard = QGuiApplication::clipboard();
    switch (type) {
    case ActivityType::copyText:
        if (clipboard)
            clipboard->setText(texts().join(QLatin1Char('\n')));
        break;
    case ActivityType::copyLink:
        if (clipboard) {
            // The clipboard takes ownership of the mime data. The links go in as URLs and as text
            // with one link per line, so a plain-text paste still gets them.
            auto* data = new QMimeData;
            const QList<QUrl> urls = links();
            data->setUrls(urls);
            QStringList written;
            for (const QUrl& url : urls)
                written.append(url.toString());
            data->setText(written.join(QLatin1Char('\n')));
            clipboard->setMimeData(data);
        }
        break;
    case ActivityType::copyImage:
        // Only the first image that is not null is copied.
        for (const auto& item : items_) {
            const auto* image = std::get_if<QImage>(&item);
            if (image && !image->isNull() && clipboard) {
                clipboard->setImage(*image);
                break;
            }
        }
        break;
    case ActivityType::openInBrowser:
        if (auto link = browserLink())
            application_.open(*link);
        break;
    }
    // The sheet closes after any performed action, even when there was no clipboard to write to.
    dismiss(true);
}

QAbstractButton* ActivityViewController::button(ActivityType type) const
{
    for (const auto& [buttonType, button] : buttons_) {
        if (buttonType == type)
            return button;
    }
    return nullptr;
}

void ActivityViewController::loadView()
{
    auto* root = new QWidget;
    root->setObjectName(QStringLiteral("activityView"));
    root->setFixedWidth(dialogWidth);
    auto* column = new QVBoxLayout(root);
    column->setContentsMargins(16, 16, 16, 12);
    column->setSpacing(6);

    auto* heading = new Label(title(), root);
    heading->setAlignment(Qt::AlignCenter);
    QFont headingFont = heading->font();
    headingFont.setBold(true);
    heading->setFont(headingFont);
    column->addWidget(heading);

    const QStringList shared = texts();
    if (!shared.isEmpty()) {
        // Shared texts are often what other users wrote.
        auto* preview = new Label(root);
        preview->setObjectName(QStringLiteral("activityPreview"));
        preview->setWordWrap(true);
        preview->setText(shared.join(QLatin1Char('\n')));
        // The preview's height is capped at four lines.
        preview->setMaximumHeight(preview->fontMetrics().lineSpacing() * 4);
        column->addWidget(preview);
    }

    for (ActivityType type : activityTypes()) {
        auto* action = new QPushButton(titleOf(type), root);
        // With autoDefault off, none of the buttons becomes the dialog's default, so no button is
        // pressed just because it has focus.
        action->setAutoDefault(false);
        connect(action, &QPushButton::clicked, this, [this, type] { perform(type); });
        column->addWidget(action);
        // Each load appends to buttons_, and button() returns the first entry that matches.
        buttons_.append({ type, action });
    }
    auto* cancel = new QPushButton(texts_.cancel, root);
    cancel->setObjectName(QStringLiteral("activityCancelButton"));
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, [this] { dismiss(true); });
    column->addSpacing(6);
    column->addWidget(cancel);
    setView(root);
}

bool ActivityViewController::escapePressed()
{
    // Escape closes the sheet like the cancel button and reports the key as handled.
    dismiss(true);
    return true;
}

} // namespace vimble
