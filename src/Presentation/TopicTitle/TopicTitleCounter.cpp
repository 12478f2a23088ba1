/*
 * Fills the labels under a topic title field: fixed caption and description texts, and a counter
 * of symbols left that turns red when none remain.
 */
#include "Presentation/TopicTitle/TopicTitleCounter.h"

#include "Common/FoundationExtensions.h"
#include "Common/ViewExtensions.h"
#include "Resources/Localizations.h"
#include "Resources/R.h"

#include <QLabel>

namespace vimble {

void showTitleCounter(QLabel* symbols, QLabel* available, QLabel* description, int maxSymbols)
{
    if (symbols)
        showPlainText(*symbols, localizedString(Localizations::CreateTopic::vimbleTopicCreateSymbolsCounter));
    if (description)
        showPlainText(*description, localizedString(Localizations::CreateTopic::vimbleTopicCreateDescription));
    keepPlainText(available);
    // Starts the counter from an empty title, so it shows the whole allowance, for example 40 when
    // maxSymbols is 40.
    showSymbolsLeft(available, QString(), maxSymbols);
}

void showSymbolsLeft(QLabel* available, const QString& text, int maxSymbols)
{
    if (!available)
        return;
    // With maxSymbols 30 and a title counted as 30 symbols, left is 0 and the label turns red;
    // other values show gray.
    const int left = maxSymbols - graphemeCount(text);
    available->setText(QString::number(left));
    const auto color = left == 0 ? R::color::vimbleColors::red() : R::color::vimbleColors::gray();
    // The color resources come back as optionals; a plain gray is used when one is absent.
    setTextColor(*available, color.value_or(QColor(Qt::gray)));
}

} // namespace vimble
