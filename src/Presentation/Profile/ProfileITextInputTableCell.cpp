/*
 * Drives the nickname row: the text field's delegate calls go through a ProfileTextInputEditor,
 * which decides whether a change is taken and tracks the validation state and clear-button
 * visibility. awakeFromNib must run after the outlets are set, since setup wires the field, the
 * button and the state stream only to outlets that exist. configure loads the model into the
 * editor and the field. Only edits made through the field or the clear button reach the delegate,
 * by way of textFieldEditingChanged.
 */
#include "Presentation/Profile/ProfileITextInputTableCell.h"

#include "Common/ViewExtensions.h"
#include "Platform/Dispatch/Scheduler.h"
#include "Platform/Ui/UiEnvironment.h"
#include "Platform/Ui/WidgetRegistry.h"
#include "Presentation/Profile/ProfileITextInputTableCellDelegate.h"
#include "Resources/R.h"

namespace vimble {

VIMBLE_REGISTER_WIDGET(ProfileITextInputTableCell)

ProfileITextInputTableCell::ProfileITextInputTableCell(QWidget* parent)
    : TableViewCell(parent)
{
}

ProfileITextInputTableCell::~ProfileITextInputTableCell()
{
    // Detaches the cell from the field, so no delegate call reaches the cell while it is torn
    // down.
    if (textField_)
        textField_->setDelegate(nullptr);
}

void ProfileITextInputTableCell::awakeFromNib()
{
    setup();
}

void ProfileITextInputTableCell::setup()
{
    if (textField_) {
        textField_->setPlaceholderText(QString());
        textField_->setDelegate(this);
        connect(textField_, &TextField::editingChanged, this, &ProfileITextInputTableCell::textFieldEditingChanged);
    }
    if (descriptionLabel_)
        showPlainText(*descriptionLabel_, description(editor_.type()));
    if (clearTextButton_) {
        // The button is taller than the field: its room stays, so the row is as high whether it
        // shows or not, however the row is measured while the user edits and saves.
        QSizePolicy policy = clearTextButton_->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        clearTextButton_->setSizePolicy(policy);
        clearTextButton_->hide();
        connect(clearTextButton_, &QAbstractButton::clicked, this, &ProfileITextInputTableCell::clearTextButtonTapped);
    }
    // The line follows the state a turn later, as each change has settled.
    QPointer<ProfileITextInputTableCell> self(this);
    editor_.textInputState.publisher()
        .sink([self](const TextInputViewState& state) {
            // The weak self guards the posted call: if the cell is destroyed before the turn runs,
            // the call is skipped.
            UiEnvironment::scheduler().post([self, state] {
                if (self)
                    self->configureDescriptionLabel(state);
            });
        })
        .store(cancellables_);
}

void ProfileITextInputTableCell::configure(const ProfileITextInputTableCellModel& model,
                                           std::weak_ptr<ProfileITextInputTableCellDelegate> delegate)
{
    delegate_ = std::move(delegate);
    editor_.configure(model);
    if (textField_)
        textField_->setText(model.text);
}

bool ProfileITextInputTableCell::textFieldShouldBeginEditing(TextField& field)
{
    editor_.beginEditing(field.text());
    showClearButton();
    return true;
}

bool ProfileITextInputTableCell::textFieldShouldChangeCharacters(TextField& field, const TextRange& range,
                                                                 const QString& replacement)
{
    const QString text = field.text();
    const auto change = editor_.shouldChangeCharacters(text, range.location, range.length, replacement);
    // The button is updated before the switch, so it tracks even a refused change.
    showClearButton();
    switch (change.kind) {
    case ProfileTextInputEditor::Change::Kind::endsEditing:
        // A typed newline ends editing instead of entering the text.
        field.resignFirstResponder();
        return false;
    case ProfileTextInputEditor::Change::Kind::refused:
        return false;
    case ProfileTextInputEditor::Change::Kind::accepted:
        break;
    }
    // When composing changed nothing, the field applies the user's edit itself; for example,
    // typing "x" at 3 in "abc" gives "abcx" both ways.
    if (change.text == QString(text).replace(range.location, range.length, replacement))
        return true;
    // The field takes the composed text instead, as the same one change of the user's, so the
    // change is still reported once.
    field.replace(TextRange { 0, int(text.size()) }, change.text);
    return false;
}

bool ProfileITextInputTableCell::textFieldShouldReturn(TextField& field)
{
    // Return only dismisses the keyboard; returning false keeps the newline out of the text.
    field.resignFirstResponder();
    return false;
}

void ProfileITextInputTableCell::textFieldDidEndEditing(TextField&)
{
    editor_.endEditing();
    showClearButton();
}

void ProfileITextInputTableCell::textFieldEditingChanged()
{
    // A missing field counts as empty text; the editor recomputes the length state here and
    // returns the model the delegate receives.
    const ProfileITextInputTableCellModel model = editor_.editingChanged(textField_ ? textField_->text() : QString());
    showClearButton();
    if (auto delegate = delegate_.lock())
        delegate->updateModel(model);
}

void ProfileITextInputTableCell::clearTextButtonTapped()
{
    if (textField_)
        textField_->setText(QString());
    // Clearing goes through the same path as typing, so the delegate hears the empty text with its
    // tooShort error (0 characters lies outside 3 to 30).
    textFieldEditingChanged();
}

void ProfileITextInputTableCell::configureDescriptionLabel(const TextInputViewState& state)
{
    if (!descriptionLabel_)
        return;
    const bool error = state.validationError.has_value();
    // An error replaces the help text; when the error goes, the help text returns.
    descriptionLabel_->setText(error ? localizedText(*state.validationError) : description(editor_.type()));
    const auto color = error ? R::color::vimbleColors::red() : R::color::vimbleColors::gray();
    // A missing colour resource falls back to plain gray, in the error case too.
    setTextColor(*descriptionLabel_, color.value_or(QColor(Qt::gray)));
}

void ProfileITextInputTableCell::showClearButton()
{
    if (clearTextButton_)
        clearTextButton_->setHidden(editor_.isClearButtonHidden());
}

} // namespace vimble
