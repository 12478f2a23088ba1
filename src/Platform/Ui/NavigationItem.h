#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class QWidget;

namespace vimble {

class BarItem;

/// What a screen shows in the navigation bar while it is on top: its title or title view, its
/// left and right items, its back item and how its title is drawn.
class NavigationItem final : public QObject {
    Q_OBJECT

public:
    enum class LargeTitleDisplayMode {
        /// As the screen below; the root screen shows a large title when the bar prefers them.
        automatic,
        always,
        never,
    };

    using Items = QList<std::shared_ptr<BarItem>>;

    NavigationItem();
    ~NavigationItem() override;

    QString title() const { return title_; }
    void setTitle(const QString& title);

    /// Replaces the title; the item owns the view and deletes the one it replaces.
    QWidget* titleView() const { return titleView_; }
    void setTitleView(QWidget* view);

    const Items& leftBarButtonItems() const { return leftItems_; }
    void setLeftBarButtonItems(Items items, bool animated = false);
    std::shared_ptr<BarItem> leftBarButtonItem() const;
    void setLeftBarButtonItem(std::shared_ptr<BarItem> item, bool animated = false);

    const Items& rightBarButtonItems() const { return rightItems_; }
    void setRightBarButtonItems(Items items, bool animated = false);
    std::shared_ptr<BarItem> rightBarButtonItem() const;
    void setRightBarButtonItem(std::shared_ptr<BarItem> item, bool animated = false);

    /// The item the next screen's back button takes its title, state and visibility from.
    const std::shared_ptr<BarItem>& backBarButtonItem() const { return backItem_; }
    void setBackBarButtonItem(std::shared_ptr<BarItem> item);

    bool hidesBackButton() const { return hidesBackButton_; }
    void setHidesBackButton(bool hides, bool animated = false);

    LargeTitleDisplayMode largeTitleDisplayMode() const { return largeTitleMode_; }
    void setLargeTitleDisplayMode(LargeTitleDisplayMode mode);

Q_SIGNALS:
    /// Anything the bar shows for this item changed, including the state of one of its items.
    void changed();

private:
    void watch(const Items& items);
    void watch(const std::shared_ptr<BarItem>& item);

    QString title_;
    QPointer<QWidget> titleView_;
    Items leftItems_;
    Items rightItems_;
    std::shared_ptr<BarItem> backItem_;
    bool hidesBackButton_ = false;
    LargeTitleDisplayMode largeTitleMode_ = LargeTitleDisplayMode::automatic;
};

} // namespace vimble
