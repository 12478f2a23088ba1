/*
 * Builds one checkable tool button per title in a horizontal layout over a rounded translucent
 * backing. The selection lives in `selected_`, not in the buttons; `restyle` pushes it to every
 * button's checked state and style sheet after each change. A click goes through `segmentClicked`,
 * the only path that sends `valueChanged`.
 */
#include "Platform/Ui/SegmentedControl.h"

#include "Platform/Ui/WidgetRegistry.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QToolButton>

namespace vimble {

VIMBLE_REGISTER_WIDGET(SegmentedControl)

SegmentedControl::SegmentedControl(QWidget* parent)
    : QWidget(parent)
    , layout_(new QHBoxLayout(this))
{
    // The margins and spacing let the backing painted in `paintEvent` show around and between the
    // segments.
    layout_->setContentsMargins(2, 2, 2, 2);
    layout_->setSpacing(2);
}

int SegmentedControl::numberOfSegments() const
{
    return int(segments_.size());
}

QStringList SegmentedControl::titles() const
{
    QStringList result;
    for (int segment = 0; segment < numberOfSegments(); ++segment)
        result.append(titleForSegment(segment));
    return result;
}

void SegmentedControl::setTitles(const QStringList& titles)
{
    // Deleted buttons leave the layout with them.
    qDeleteAll(segments_);
    segments_.clear();
    // Not a button group: a group's buttons share one stop of Tab.
    for (int segment = 0; segment < titles.size(); ++segment) {
        auto* button = new QToolButton(this);
        button->setText(titles[segment]);
        button->setCheckable(true);
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::TabFocus);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        // A click on the selected, checkable button unchecks it; `restyle` in `segmentClicked`
        // checks it again.
        connect(button, &QAbstractButton::clicked, this, [this, segment] { segmentClicked(segment); });
        segments_.append(button);
        layout_->addWidget(button);
    }
    // A selection that still fits survives; selected 3 with two new titles becomes `noSegment`,
    // sending no signal.
    if (selected_ >= titles.size())
        selected_ = noSegment;
    restyle();
}

QString SegmentedControl::titleForSegment(int segment) const
{
    // `value` gives null outside the segments, so such indices read an empty title and set
    // nothing.
    const QAbstractButton* button = segments_.value(segment);
    return button ? button->text() : QString();
}

void SegmentedControl::setTitle(const QString& title, int segment)
{
    if (QAbstractButton* button = segments_.value(segment))
        button->setText(title);
}

void SegmentedControl::setSelectedSegmentIndex(int segment)
{
    // With three segments, 5 or -2 clears the selection.
    selected_ = segment >= 0 && segment < numberOfSegments() ? segment : noSegment;
    restyle();
}

void SegmentedControl::setSelectedSegmentTintColor(const QColor& color)
{
    selectedTint_ = color;
    restyle();
}

void SegmentedControl::segmentClicked(int segment)
{
    // Compared before `selected_` is overwritten, so clicking the selected segment sends nothing.
    const bool changed = segment != selected_;
    selected_ = segment;
    restyle();
    if (changed)
        Q_EMIT valueChanged();
}

void SegmentedControl::restyle()
{
    for (int segment = 0; segment < segments_.size(); ++segment) {
        QAbstractButton* button = segments_.at(segment);
        const bool selected = segment == selected_;
        button->setChecked(selected);
        // `HexArgb` keeps the tint's alpha in the style sheet.
        button->setStyleSheet(selected ? QStringLiteral("QToolButton { background: %1; border-radius: 6px; font-weight: 600; }")
                                             .arg(selectedTint_.name(QColor::HexArgb))
                                       : QStringLiteral("QToolButton { background: transparent; border: none; }"));
    }
}

void SegmentedControl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // A fixed translucent grey, seen through the transparent unselected segments.
    painter.setBrush(QColor(0x76, 0x76, 0x80, 0x1F));
    painter.drawRoundedRect(QRectF(rect()), 8, 8);
}

} // namespace vimble
