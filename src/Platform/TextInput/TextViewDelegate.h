#pragma once

#include "Platform/TextInput/TextRange.h"

#include <QString>

namespace vimble {

class TextView;

/// What a text view asks of its owner and tells it. Every operation has a default. Only the
/// user's edits reach it: text set in code is neither asked about nor reported.
class TextViewDelegate {
public:
    virtual ~TextViewDelegate() = default;

    /// Whether the view may take the focus and begin editing.
    virtual bool textViewShouldBeginEditing(TextView&) { return true; }
    virtual void textViewDidBeginEditing(TextView&) { }
    /// Asked before the user's typing, pasting, input-method commit, cut, deletion or line break
    /// puts `replacement` in place of `range` of the text; false refuses the change whole.
    virtual bool textViewShouldChangeText(TextView&, const TextRange& /*range*/, const QString& /*replacement*/)
    {
        return true;
    }
    /// The user's event changed the text; once per event, after the change.
    virtual void textViewDidChange(TextView&) { }
    virtual void textViewDidEndEditing(TextView&) { }
};

} // namespace vimble
