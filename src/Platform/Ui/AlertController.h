#pragma once

#include "Platform/Ui/AlertAction.h"
#include "Platform/Ui/ViewController.h"

#include <QColor>
#include <QList>

#include <memory>
#include <optional>

class QAbstractButton;
class QBoxLayout;

namespace vimble {

/// A small window with a title, a message and a row or column of actions. Presented, it sizes
/// to its content and centres over the presenting window. Every text is shown as plain text.
class AlertController final : public ViewController {
    Q_OBJECT

public:
    enum class Style { actionSheet, alert };

    AlertController(std::optional<QString> title, std::optional<QString> message, Style preferredStyle);
    ~AlertController() override;

    std::optional<QString> alertTitle() const { return title_; }
    std::optional<QString> message() const { return message_; }
    Style preferredStyle() const { return style_; }

    const QList<std::shared_ptr<AlertAction>>& actions() const { return actions_; }
    void addAction(std::shared_ptr<AlertAction> action);

    /// The colour of the action titles; none keeps the palette's accent.
    std::optional<QColor> tintColor() const { return tintColor_; }
    void setTintColor(std::optional<QColor> color);

    /// An alert is a notice: it waits while another screen is presented. An action sheet belongs
    /// to the moment and the button it opened at, so it never waits.
    bool waitsForItsTurn() const override { return style_ == Style::alert; }
    /// The same texts and the same actions.
    bool repeats(const ViewController& other) const override;

    /// The buttons in the order they are shown; an action sheet shows its cancel action last.
    QList<QAbstractButton*> actionButtons() const;

    /// What Enter takes, and where the focus starts: the only action, or the only one that is
    /// not a cancel action; none when that leaves a choice, and the focus starts on the cancel
    /// action then, so that Enter takes nothing a person did not pick.
    std::shared_ptr<AlertAction> defaultAction() const;
    /// What Escape and closing the window take: the cancel action, or else an only action that
    /// just acknowledges (default style); none otherwise, and the alert stays.
    std::shared_ptr<AlertAction> escapeAction() const;

    bool escapePressed() override;
    bool returnPressed() override;

protected:
    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    bool presentsSizedToContent() const override { return true; }
    void windowCloseRequested() override;

private:
    void rebuildButtons();
    void choose(const std::shared_ptr<AlertAction>& action);
    /// Chooses `action` when there is one; whether there was.
    bool chooseIfAny(const std::shared_ptr<AlertAction>& action);
    std::shared_ptr<AlertAction> cancelAction() const;
    QList<std::shared_ptr<AlertAction>> displayOrder() const;

    std::optional<QString> title_;
    std::optional<QString> message_;
    Style style_;
    QList<std::shared_ptr<AlertAction>> actions_;
    std::optional<QColor> tintColor_;
    QBoxLayout* buttonLayout_ = nullptr;
    QList<QAbstractButton*> buttons_;
    bool chosen_ = false;
};

} // namespace vimble
