#pragma once

#include "Platform/Reactive/Cancellable.h"
#include "Platform/TextInput/TextField.h"
#include "Platform/TextInput/TextFieldDelegate.h"
#include "Platform/Ui/TableViewCell.h"
#include "Presentation/Profile/ProfileTextInputEditor.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPointer>

#include <memory>

namespace vimble {

class ProfileITextInputTableCellDelegate;

/// The nickname row of the profile; made from the layout "ProfileITextInputTableCell", under the
/// reuse identifier of the same name. Every change the user proposes is put to the nickname rule
/// whole and refused whole when it breaks it; a change whose text the rule composes first (a
/// decomposed "ё") goes in composed. The description line shows the help text, or the error in
/// red; the clear button empties the field. The delegate hears the user's changes only, never
/// a configure.
class ProfileITextInputTableCell : public TableViewCell, public TextFieldDelegate {
    Q_OBJECT
    Q_PROPERTY(vimble::TextField* textField MEMBER textField_)
    Q_PROPERTY(QLabel* descriptionLabel MEMBER descriptionLabel_)
    Q_PROPERTY(QAbstractButton* clearTextButton MEMBER clearTextButton_)

public:
    explicit ProfileITextInputTableCell(QWidget* parent = nullptr);
    ~ProfileITextInputTableCell() override;

    void configure(const ProfileITextInputTableCellModel& model,
                   std::weak_ptr<ProfileITextInputTableCellDelegate> delegate = {});

    TextInputViewState textInputState() const { return editor_.textInputState.value(); }
    TextField* textField() const { return textField_; }
    QLabel* descriptionLabel() const { return descriptionLabel_; }
    QAbstractButton* clearTextButton() const { return clearTextButton_; }

    /// Run by the layout once the outlets are connected.
    Q_INVOKABLE void awakeFromNib();

    // TextFieldDelegate
    bool textFieldShouldBeginEditing(TextField& field) override;
    bool textFieldShouldChangeCharacters(TextField& field, const TextRange& range, const QString& replacement) override;
    bool textFieldShouldReturn(TextField& field) override;
    void textFieldDidEndEditing(TextField& field) override;

private:
    void setup();
    void textFieldEditingChanged();
    void clearTextButtonTapped();
    void configureDescriptionLabel(const TextInputViewState& state);
    void showClearButton();

    QPointer<TextField> textField_;
    QPointer<QLabel> descriptionLabel_;
    QPointer<QAbstractButton> clearTextButton_;
    ProfileTextInputEditor editor_;
    std::weak_ptr<ProfileITextInputTableCellDelegate> delegate_;
    CancellableBag cancellables_;
};

} // namespace vimble
