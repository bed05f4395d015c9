// The menu layouts of the soft-key panel and the hard keys' pictures.
#include "frontpanel/ButtonImage.h"
#include "frontpanel/ControllerForm.h"
#include "menus/MenuLayouts.h"
#include "platform/lockablecombobox.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace {
// Maps a menu id to its hard-key button on the form; only the eight menus from Freq to MEAS have
// one, and any other id gives nullptr.
QToolButton* hardKeyButton(ControllerForm& f, qint16 menuId)
{
    switch (menuId) {
    case ControllerForm::Freq: return f.FrequencyButton;
    case ControllerForm::SPAN: return f.SpanButton;
    case ControllerForm::AMPT: return f.AmplitudeButton;
    case ControllerForm::BW: return f.BWButton;
    case ControllerForm::SWEEP: return f.SweepButton;
    case ControllerForm::TRACE: return f.TraceButton;
    case ControllerForm::Marker: return f.MarkerButton;
    case ControllerForm::MEAS: return f.MeasButton;
    default: return nullptr;
    }
}
}  // namespace

// Resets every column to its plain state before applying the layout, so a shown list, a locked box
// or a disabled key from the previous menu does not carry over; a menu with no layout keeps that
// plain state.
void ControllerForm::SetTextFieldsAndFrames(qint16 tempState)
{
    // Recorded before the layout lookup, so it is set even for a menu that has no layout.
    m_lastLaidOutMenu = tempState;
    HideChoiceBoxes();
    UnlockChoiceBoxes();
    UnlockTextFields();
    SetSoftBoxesToEditable();
    SetButtonsActive();
    const MenuLayouts::Layout* layout = MenuLayouts::layoutFor(tempState);
    if (!layout)
        return;
    // Indexes the form's frames, boxes, lists and keys without a bounds check, so a layout must
    // have no more columns than the form has.
    for (std::size_t i = 0; i < layout->size(); ++i) {
        const MenuLayouts::Column& c = (*layout)[i];
        QGroupBox* frame = SoftFrame[i];
        QLineEdit* box = SoftTextBox[i];
        platform::LockableComboBox* list = ChoiceBox[i];
        switch (c.content) {
        case MenuLayouts::Content::Box:
            frame->setTitle(c.frame);
            frame->show();
            box->show();
            box->setReadOnly(c.locked);
            break;
        case MenuLayouts::Content::List:
            frame->setTitle(c.frame);
            frame->show();
            // HideChoiceBoxes above has emptied the list, so these entries are not appended to the
            // previous menu's.
            list->addItems(c.entries);
            list->setLocked(c.locked);
            list->show();
            box->hide();
            break;
        case MenuLayouts::Content::Hidden:
            frame->hide();
            box->hide();
            break;
        }
        switch (c.key) {
        case MenuLayouts::KeyMark::None: break;
        case MenuLayouts::KeyMark::Face: SetButtonColor(int(i), QStringLiteral("gray")); break;
        case MenuLayouts::KeyMark::Green: SetButtonColor(int(i), QStringLiteral("green")); break;
        // Unlike Disabled, which SetButtonsActive undoes at the next layout, a hidden key stays
        // hidden until ShowAllSoftKeys runs, as it does in InitForm.
        case MenuLayouts::KeyMark::Hidden: SoftKey[i]->hide(); break;
        case MenuLayouts::KeyMark::Disabled: SoftKey[i]->setEnabled(false); break;
        }
    }
}

void ControllerForm::SetButtonsStatus(qint16 tempState)
{
    // Every hard key gets its _y picture first; the open menu's key, if it has one, is then
    // redrawn with _b, so it ends up distinct from the rest.
    for (const MenuLayouts::HardKey& k : MenuLayouts::hardKeys())
        setButtonPicture(hardKeyButton(*this, k.menuId), k.picture + QStringLiteral("_y"));
    if (const MenuLayouts::HardKey* k = MenuLayouts::hardKeyFor(tempState))
        setButtonPicture(hardKeyButton(*this, k->menuId), k->picture + QStringLiteral("_b"));
}
