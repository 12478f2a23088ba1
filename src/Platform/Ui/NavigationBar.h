#pragma once

#include <QColor>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <vector>

class QAbstractButton;
class QFrame;
class QLabel;
class QStackedLayout;

namespace vimble {

class BarItem;
class NavigationItem;

/// The bar above a stack of screens: the top screen's back button, left items, title (or title
/// view) and right items, an optional large-title row and a separator line.
class NavigationBar final : public QWidget {
    Q_OBJECT

public:
    explicit NavigationBar(QWidget* parent = nullptr);
    ~NavigationBar() override;

    bool prefersLargeTitles() const { return prefersLargeTitles_; }
    void setPrefersLargeTitles(bool prefers);
    /// A translucent bar floats over the screens, which then reach under it.
    bool isTranslucent() const { return translucent_; }
    void setTranslucent(bool translucent);
    /// A fully transparent colour lets the screen below show through.
    QColor backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(const QColor& color);
    /// The colour of items without a colour of their own.
    QColor tintColor() const { return tintColor_; }
    void setTintColor(const QColor& color);
    QColor titleTextColor() const { return titleColor_; }
    void setTitleTextColor(const QColor& color);
    QColor largeTitleTextColor() const { return largeTitleColor_; }
    void setLargeTitleTextColor(const QColor& color);
    bool isSeparatorHidden() const { return separatorHidden_; }
    void setSeparatorHidden(bool hidden);

    /// The items of the screens in the stack, root first; the bar shows the last one.
    void setItems(const QList<NavigationItem*>& items);
    NavigationItem* topItem() const;
    QList<NavigationItem*> items() const;

    QAbstractButton* backButton() const;
    QLabel* titleLabel() const;
    QLabel* largeTitleLabel() const { return largeTitle_; }
    /// The widget that stands for `item` on the top screen: its button or its custom view.
    QWidget* widgetFor(const BarItem& item) const;
    bool showsLargeTitle() const;

Q_SIGNALS:
    /// The back button was tapped.
    void backRequested();
    /// The bar moved or changed its size (a large title row came or went).
    void frameChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    struct Pane;

    Pane* paneFor(const NavigationItem* item) const;
    Pane& addPane(NavigationItem& item);
    void removePane(Pane& pane);
    void refreshPane(Pane& pane);
    void syncSide(Pane& pane, bool right);
    void refreshTop();
    void refreshStyle();
    bool largeTitleAt(qsizetype index) const;

    std::vector<std::unique_ptr<Pane>> panes_;
    QList<QPointer<NavigationItem>> stack_;
    QStackedLayout* paneStack_ = nullptr;
    QLabel* largeTitle_ = nullptr;
    QFrame* separator_ = nullptr;

    bool prefersLargeTitles_ = false;
    bool translucent_ = false;
    bool separatorHidden_ = false;
    QColor backgroundColor_;
    QColor tintColor_;
    QColor titleColor_;
    QColor largeTitleColor_;
};

} // namespace vimble
