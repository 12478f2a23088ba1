#pragma once

#include <QFontMetrics>
#include <QLabel>
#include <QString>

#include <gtest/gtest.h>

namespace vimble::test {

/// A word far wider than any row: a long token or address without a place to break.
inline QString longToken()
{
    return QStringLiteral("0123456789abcdefghijklmnopqrstuvwxyz").repeated(9).left(300);
}

/// Whether a person sees all of `label`'s text: broken wherever it reaches the edge, its lines fit
/// the label's width and height, and no widget between the label and `row` cuts the label off.
inline ::testing::AssertionResult showsWholeText(const QLabel& label, const QWidget& row)
{
    const QRect contents = label.contentsRect();
    const QRect lines = QFontMetrics(label.font())
                            .boundingRect(QRect(0, 0, contents.width(), 1000000), Qt::TextWrapAnywhere, label.text());
    if (lines.width() > contents.width() || lines.height() > contents.height())
        return ::testing::AssertionFailure() << "lines of " << lines.width() << "x" << lines.height() << " in a label of "
                                             << contents.width() << "x" << contents.height();
    for (const QWidget* outer = label.parentWidget(); outer; outer = outer->parentWidget()) {
        const QRect inOuter(label.mapTo(outer, QPoint(0, 0)), label.size());
        if (!outer->rect().contains(inOuter))
            return ::testing::AssertionFailure() << outer->objectName().toStdString() << " cuts the label off";
        if (outer == &row)
            break;
    }
    return ::testing::AssertionSuccess();
}

} // namespace vimble::test
