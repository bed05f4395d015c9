// The shared device window: its fixed lists, and the hand-over of the chosen
// device to the program's own set-up.
#include "link/common/DevicesChoiceForm.h"

#include <QComboBox>
#include <QPushButton>
#include <QtTest>

class TstDevicesChoiceForm : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each slot builds its own local form, so nothing carries over from one case to the next.
    void listsAreFilledOnceWithTheirDefaults();
    void setButtonPassesTheTrimmedDevice();
    void cancelHidesWithoutSetUp();
};

void TstDevicesChoiceForm::listsAreFilledOnceWithTheirDefaults()
{
    // Construction alone fills the lists: ten ports, starting with COM1 selected and ending with
    // COM10, seven baud rates with 19200 selected, and an empty device list.
    DevicesChoiceForm form;
    QCOMPARE(form.windowTitle(), QStringLiteral("Set Device"));
    QCOMPARE(form.DevicesPortList->count(), 10);
    QCOMPARE(form.DevicesPortList->itemText(9), QStringLiteral("COM10"));
    QCOMPARE(form.DevicesPortList->currentText(), QStringLiteral("COM1"));
    QStringList rates;
    for (int i = 0; i < form.DevicesBaudList->count(); ++i)
        rates << form.DevicesBaudList->itemText(i);
    QCOMPARE(rates, QStringList({"1200", "2400", "9600", "19200", "38400", "57600", "115200"}));
    QCOMPARE(form.DevicesBaudList->currentText(), QStringLiteral("19200"));
    QCOMPARE(form.AvailableDevicesChoice->count(), 0);

    // A second load keeps the lists and the user's choice.
    form.DevicesPortList->setCurrentIndex(4);
    // Form_Load after construction must not append a second set of ports. The count stays 10, and
    // the user's pick at index 4 (COM5) survives.
    form.Form_Load();
    QCOMPARE(form.DevicesPortList->count(), 10);
    QCOMPARE(form.DevicesPortList->currentText(), QStringLiteral("COM5"));
}

void TstDevicesChoiceForm::setButtonPassesTheTrimmedDevice()
{
    DevicesChoiceForm form;
    // The spaces before and after the name must not reach the callback.
    form.AvailableDevicesChoice->addItem(QStringLiteral("  GSM Modem "));
    QStringList calls;
    // The callback gets the form itself and the chosen name. Collecting the names shows that one
    // click makes exactly one call.
    form.setSetUpProcedure([&](DevicesChoiceForm& f, const QString& name) {
        QCOMPARE(&f, &form);
        calls << name;
    });
    form.SetDeviceButton->click();
    QCOMPARE(calls, QStringList{QStringLiteral("GSM Modem")});
}

void TstDevicesChoiceForm::cancelHidesWithoutSetUp()
{
    DevicesChoiceForm form;
    int calls = 0;
    // Counting calls proves that Cancel only hides the form and never starts the set-up.
    form.setSetUpProcedure([&](DevicesChoiceForm&, const QString&) { ++calls; });
    form.show();
    QVERIFY(form.isVisible());
    form.CancelSetDeviceButton->click();
    QVERIFY(!form.isVisible());
    QCOMPARE(calls, 0);
}

QTEST_MAIN(TstDevicesChoiceForm)
#include "tst_deviceschoiceform.moc"
