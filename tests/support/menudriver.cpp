/*
 * Drives the shared front-panel form from controllerForm() by calling the same click handlers and
 * widget signals that user input reaches. The constructor hooks MenuRoutines so that each refresh
 * request is appended to refreshes as flag text and each trigger line's value to triggerLines. The
 * destructor clears both hooks.
 */
#include "tests/support/menudriver.h"

#include "frontpanel/ControllerForm.h"
#include "platform/lockablecombobox.h"
#include "tests/support/fakeinstrument.h"

#include <QLineEdit>
#include <QTest>

namespace testsupport {

MenuDriver::MenuDriver()
{
    // The hooks capture this, so they must be cleared before the driver goes, as the destructor
    // does.
    MenuRoutines::setRefreshHook([this](const MenuRoutines::TraceRefresh& f) { refreshes << flagsText(f); });
    MenuRoutines::setTriggerLineHook([this](qint16 y) { triggerLines << y; });
}

MenuDriver::~MenuDriver()
{
    MenuRoutines::setRefreshHook({});
    MenuRoutines::setTriggerLineHook({});
}

void MenuDriver::open(qint16 menuId)
{
    ControllerForm& f = controllerForm();
    switch (menuId) {
    case ControllerFormState::Freq: f.FrequencyButton_Click(); break;
    case ControllerFormState::SPAN: f.SpanButton_Click(); break;
    case ControllerFormState::AMPT: f.AmplitudeButton_Click(); break;
    case ControllerFormState::BW: f.BWButton_Click(); break;
    case ControllerFormState::SWEEP: f.SweepButton_Click(); break;
    case ControllerFormState::TRACE: f.TraceButton_Click(); break;
    case ControllerFormState::Marker: f.MarkerButton_Click(); break;
    case ControllerFormState::MEAS: f.MeasButton_Click(); break;
    // qFail only records the failure and returns; nothing is clicked for a menu without a hard
    // key.
    default: QTest::qFail("no hard key for this menu", __FILE__, __LINE__);
    }
}

void MenuDriver::type(int column, const QString& text)
{
    // column is not range-checked and must name an existing box; keyClicks sends one key event per
    // character.
    QLineEdit* box = controllerForm().SoftTextBox[std::size_t(column)];
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
}

void MenuDriver::pick(int column, int position)
{
    platform::LockableComboBox* list = controllerForm().ChoiceBox[std::size_t(column)];
    // setCurrentIndex does not emit activated, which Qt emits only for user picks, so it is
    // emitted by hand to reach handlers listening for it.
    list->setCurrentIndex(position);
    emit list->activated(position);
}

void MenuDriver::softKey(int index) { controllerForm().SoftKey_Click(index); }

QString MenuDriver::flagsText(const MenuRoutines::TraceRefresh& flags)
{
    QStringList on;
    if (flags.readFreq)
        on << QStringLiteral("Freq");
    if (flags.readSpan)
        on << QStringLiteral("Span");
    if (flags.readRefLevel)
        on << QStringLiteral("RefLevel");
    if (flags.readRange)
        on << QStringLiteral("Range");
    if (flags.readTraceDet)
        on << QStringLiteral("TraceDet");
    // The flags come out in this fixed order; for example readFreq with readTraceDet gives "Freq
    // TraceDet", and no flags give "".
    return on.join(QLatin1Char(' '));
}

}  // namespace testsupport
