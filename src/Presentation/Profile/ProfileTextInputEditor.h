#pragma once

#include "Platform/Reactive/Published.h"
#include "Presentation/Profile/ProfileITextInputTableCellModel.h"

#include <QString>

namespace vimble {

/// The editing of the nickname row, free of widgets. Every change the user proposes (a key, a
/// paste, a cut, a deletion) is tested as the whole text it would leave and refused whole when
/// that text breaks the rule; the length rule then only moves the state between `input` and
/// `tooShort`, and a state set from outside (the service's "already taken") lasts until the next
/// accepted change. The row's widget asks it about each change and reports the model it returns.
/// Main thread only.
class ProfileTextInputEditor {
public:
    /// What becomes of a proposed change.
    struct Change {
        enum class Kind {
            refused,
            accepted,
            /// A lone line feed: the field ends editing and takes nothing.
            endsEditing,
        };
        Kind kind = Kind::refused;
        /// After an accepted change, the whole text the field shows: decomposed letters are
        /// composed first, so a pasted "е" with a combining diaeresis is the letter "ё".
        QString text;

        bool operator==(const Change&) const = default;
    };

    explicit ProfileTextInputEditor(ProfileTextInputCellType type = ProfileTextInputCellType::name);

    ProfileTextInputCellType type() const { return type_; }
    /// The last configured model with the text and state of the user's changes since.
    const ProfileITextInputTableCellModel& model() const { return model_; }
    bool isClearButtonHidden() const { return clearButtonHidden_; }

    /// The state the description line shows.
    Published<TextInputViewState> textInputState;

    /// Takes the row's model as it is; nothing is tested and nobody is told.
    void configure(const ProfileITextInputTableCellModel& model);

    /// Whether the change of `length` characters at `location` of `text` into `replacement`
    /// (UTF-16 positions, as text widgets count them) may happen.
    Change shouldChangeCharacters(const QString& text, int location, int length, const QString& replacement);

    /// After the user changed the field to `text`: the model to report.
    ProfileITextInputTableCellModel editingChanged(const QString& text);
    /// The clear button empties the field as a change of the user's: the model to report.
    ProfileITextInputTableCellModel clear() { return editingChanged(QString()); }

    void beginEditing(const QString& text) { clearButtonHidden_ = text.isEmpty(); }
    void endEditing() { clearButtonHidden_ = true; }

private:
    void configureTextInputState(const QString& text);

    ProfileTextInputCellType type_;
    ProfileITextInputTableCellModel model_;
    bool clearButtonHidden_ = true;
};

} // namespace vimble
