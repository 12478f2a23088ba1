#pragma once

#include "Platform/TextInput/TextRange.h"

#include <QString>

namespace vimble {

class TextField;

/// What a single-line text field asks of its owner and tells it. Every operation has a default.
/// Only the user's edits are asked about: text set in code never is.
class TextFieldDelegate {
public:
    virtual ~TextFieldDelegate() = default;

    /// Whether the field may take the focus and begin editing.
    virtual bool textFieldShouldBeginEditing(TextField&) { return true; }
    virtual void textFieldDidBeginEditing(TextField&) { }
    /// Asked before the user's typing, pasting, input-method commit, cut or deletion puts
    /// `replacement` in place of `range` of the text; false refuses the change whole.
    virtual bool textFieldShouldChangeCharacters(TextField&, const TextRange& /*range*/, const QString& /*replacement*/)
    {
        return true;
    }
    /// The return key; what it does is the owner's.
    virtual bool textFieldShouldReturn(TextField&) { return true; }
    virtual void textFieldDidEndEditing(TextField&) { }
};

} // namespace vimble
