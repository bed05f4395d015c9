// The soft-key panel's services on the front panel: key colours, captions,
// the get/set mode, entering a menu, the resets before a layout, and a
// queried value shown in a soft box.
#include "frontpanel/ControllerForm.h"
#include "link/KVXBas.h"
#include "link/common/Numeric.h"
#include "platform/backcolor.h"
#include "platform/lockablecombobox.h"
#include "platform/waitcursor.h"
#include "platform/waits.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {
// Blue-green-red numbers as platform::setBackColor takes them; kRed marks the pressed soft key.
constexpr qint32 kRed = 255;
constexpr qint32 kGreen = 49152;
// Dynamic property that keeps the caption exactly as given, with any CR LF pairs, while the button
// text shows plain line breaks.
const char kCaptionProperty[] = "pcCaption";
}  // namespace

// Returns the stored caption rather than the button text, so a caller gets back exactly what
// setSoftKeyCaption received; an index out of range or a key never captioned gives an empty
// string.
QString ControllerForm::softKeyCaption(int index) const
{
    if (index < 0 || index >= int(SoftKey.size()))
        return QString();
    return SoftKey[std::size_t(index)]->property(kCaptionProperty).toString();
}

void ControllerForm::setSoftKeyCaption(int index, const QString& caption)
{
    if (index < 0 || index >= int(SoftKey.size()))
        return;
    QPushButton* key = SoftKey[std::size_t(index)];
    key->setProperty(kCaptionProperty, caption);
    QString shown = caption;
    // Example: "Ref\r\nLevel" is stored as is and shown on two lines, "Ref" and "Level".
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    key->setText(shown);
}

// Only the key at index turns red and every other goes back to button face; an index that matches
// no key, such as -1, clears them all.
void ControllerForm::SetSoftButtonsColor(int index)
{
    for (int i = 0; i < int(SoftKey.size()); ++i)
        platform::setBackColor(SoftKey[std::size_t(i)], i == index ? kRed : platform::ButtonFace);
}

void ControllerForm::SetButtonColor(int index, const QString& colour)
{
    if (index < 0 || index >= int(SoftKey.size()))
        return;
    QPushButton* key = SoftKey[std::size_t(index)];
    // Colour names other than gray, red and green leave the key unchanged.
    if (colour == QLatin1String("gray"))
        platform::setBackColor(key, platform::ButtonFace);
    else if (colour == QLatin1String("red"))
        platform::setBackColor(key, kRed);
    else if (colour == QLatin1String("green"))
        platform::setBackColor(key, kGreen);
}

// The checked radio button is the only record of the mode; nothing else holds it.
bool ControllerForm::panelInSetMode() const { return SetOption->isChecked(); }

void ControllerForm::setPanelSetMode(bool on)
{
    if (on)
        SetOption->setChecked(true);
    else
        GetOption->setChecked(true);
}

void ControllerForm::SetStates(qint16 oldState, qint16 newState)
{
    PreviousState = oldState;
    State = newState;
}

void ControllerForm::InitForm(qint16 tempState)
{
    // Emptied as a fill would: the box counts as unedited, so the user's
    // first key notes its text afresh (see MenuRoutines::noteShownText).
    for (QLineEdit* box : SoftTextBox)
        box->setText(QString());
    // The current State is passed as the old one, so the menu being left becomes PreviousState
    // before tempState replaces it.
    SetStates(State, tempState);
    // Index 0 marks the first soft key red as the menu opens.
    SetSoftButtonsColor(0);
    ShowAllSoftKeys();
}

void ControllerForm::ShowAllSoftKeys()
{
    for (QPushButton* key : SoftKey)
        key->setVisible(true);
}

// Each list is also emptied, which SetTextFieldsAndFrames relies on before adding a menu's
// entries; each box is shown again because a List column hides its box.
void ControllerForm::HideChoiceBoxes()
{
    for (std::size_t i = 0; i < ChoiceBox.size(); ++i) {
        ChoiceBox[i]->hide();
        ChoiceBox[i]->clear();
        SoftTextBox[i]->show();
    }
}

void ControllerForm::UnlockChoiceBoxes()
{
    for (platform::LockableComboBox* list : ChoiceBox)
        list->setLocked(false);
}

void ControllerForm::UnlockTextFields()
{
    for (QLineEdit* box : SoftTextBox)
        box->setReadOnly(false);
}

void ControllerForm::SetSoftBoxesToEditable()
{
    for (QLineEdit* box : SoftTextBox)
        box->setReadOnly(false);
}

void ControllerForm::SetButtonsActive()
{
    for (QPushButton* key : SoftKey)
        key->setEnabled(true);
}

// Queries the instrument with command, keeps the raw PWR and REFL answers, and writes the answer
// formatted with unit into box index.
void ControllerForm::ReadValueIntoSoftBox(const QString& command, int index, const QString& unit)
{
    QString answer;
    {
        // The wait cursor lives only for this block, so it is restored before the final event pump
        // and the box update.
        platform::WaitCursor hourglass;
        platform::pumpEvents();
        // A failed query leaves the answer empty; the protocol layer has
        // reported it.
        KVXBas::SendGetCommand(command, answer);
        // The raw answer is kept before any formatting, and it is kept even when a failed query
        // leaves it empty.
        if (command == QLatin1String("PWR"))
            LastPowerText = answer;
        else if (command == QLatin1String("REFL"))
            LastReflText = answer;
    }
    platform::pumpEvents();
    // An index outside the boxes still sends the query and stores PWR and REFL answers; only the
    // display is skipped.
    if (index >= 0 && index < int(SoftTextBox.size()))
        SoftTextBox[std::size_t(index)]->setText(Numeric::FormatValueWithUnit(answer, unit, QString(), true, false, 0));
}
