#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace vimble {

/// A button of a navigation bar: an icon and a title in a colour and font, or a custom view. Its
/// button takes the item's object name.
/// A disabled item is drawn at half opacity and takes no taps; a hidden item takes no room.
class BarItem : public QObject {
    Q_OBJECT

public:
    using Action = std::function<void()>;

    BarItem();
    explicit BarItem(const QString& title, const QIcon& image = {}, Action action = {});
    /// The item owns `customView` and shows it in place of its own button.
    explicit BarItem(QWidget* customView);
    ~BarItem() override;

    QString title() const { return title_; }
    void setTitle(const QString& title);
    QIcon image() const { return image_; }
    void setImage(const QIcon& image);
    /// The colour of the title and the icon; none takes the bar's tint.
    std::optional<QColor> tintColor() const { return tintColor_; }
    void setTintColor(std::optional<QColor> color);
    std::optional<QFont> font() const { return font_; }
    void setFont(std::optional<QFont> font);
    /// What a screen reader says for the item when its title is blank.
    QString accessibilityLabel() const { return accessibilityLabel_; }
    void setAccessibilityLabel(const QString& label);

    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isHidden() const { return hidden_; }
    void setHidden(bool hidden);

    QWidget* customView() const { return customView_; }
    /// Replaces the custom view, deleting the previous one.
    void setCustomView(QWidget* view);

    const Action& action() const { return action_; }
    void setAction(Action action) { action_ = std::move(action); }
    /// What a tap does: the action runs, then `triggered` is emitted. Nothing while disabled.
    void trigger();

Q_SIGNALS:
    void changed();
    void triggered();

private:
    QString title_;
    QIcon image_;
    std::optional<QColor> tintColor_;
    std::optional<QFont> font_;
    QString accessibilityLabel_;
    bool enabled_ = true;
    bool hidden_ = false;
    QPointer<QWidget> customView_;
    Action action_;
};

} // namespace vimble
