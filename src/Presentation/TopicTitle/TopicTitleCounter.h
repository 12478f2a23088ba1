#pragma once

class QLabel;
class QString;

namespace vimble {

// The labels under a topic's title field, on the create-topic screen and in a topic's settings.
// Any of the labels may be missing.

/// The fixed texts: the counter's caption, what the title is for, and the whole allowance left.
void showTitleCounter(QLabel* symbols, QLabel* available, QLabel* description, int maxSymbols);
/// How many of `maxSymbols` characters `text` leaves, in red once none are left.
void showSymbolsLeft(QLabel* available, const QString& text, int maxSymbols);

} // namespace vimble
