#pragma once

#include <QString>

namespace vimble {

class Locale;

/// The snake-case form of a text: "textURLValue" -> "text_url_value", "item2" -> "item_2".
QString camelCaseToSnakeCase(const QString& text);

/// The text of a table key from the library's bundle, in the language of `locale`. A language
/// the bundle does not have falls back to the bundle's development language; a key its table
/// lacks yields the key; no library bundle yields the empty text.
QString localizedString(const QString& tableKey, const Locale& locale);

/// Puts the text on the system pasteboard, replacing what it held.
void copyToPasterboard(const QString& text);

/// The text with its first character capitalized and the rest unchanged.
QString capitalizingFirstLetter(const QString& text);
void capitalizeFirstLetter(QString& text);

} // namespace vimble
