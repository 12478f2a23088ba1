#pragma once

#include <QString>

namespace vimble {

/// Hears a placeholder text view's text: after each change the user makes, and when editing ends.
class PlaceholderTextViewDelegate {
public:
    virtual ~PlaceholderTextViewDelegate() = default;

    virtual void placeholderTextViewDidChangeText(const QString& text) = 0;
    virtual void placeholderTextViewDidEndEditing(const QString& text) = 0;
};

} // namespace vimble
