#pragma once

#include "Presentation/Profile/ValidationError.h"

#include <optional>

namespace vimble {

/// The validation state of the nickname row: an error to show, or `input` when the text is
/// acceptable or there is nothing to report.
struct TextInputViewState {
    std::optional<ValidationError> validationError;

    static TextInputViewState input() { return {}; }
    static TextInputViewState error(ValidationError error) { return { error }; }

    bool isInput() const { return !validationError; }

    bool operator==(const TextInputViewState&) const = default;
};

inline size_t qHash(const TextInputViewState& state, size_t seed = 0)
{
    QtPrivate::QHashCombine combine;
    seed = combine(seed, state.validationError.has_value());
    if (state.validationError)
        seed = combine(seed, *state.validationError);
    return seed;
}

} // namespace vimble
