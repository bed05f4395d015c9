/*
 * Drives Echobench's serial connection through its windows: the connection mode first, then the
 * port, rate and detection boxes of the serial window, then Connect's click handler is called
 * directly.
 */
#include "tests/support/echobenchserial.h"

#include "echobench/EchobenchMain.h"
#include "echobench/ModemConnectionForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QTextEdit>

namespace testsupport {

void connectTo(echobench::EchobenchMain& main, const QString& port, const QString& baud, bool detect)
{
    main.ConnectionMode = echobench::EchobenchMain::MODEM;
    auto& f = main.SerialForm();
    f.COMList->setCurrentText(port);
    f.BaudList->setCurrentText(baud);
    f.chkModemDetect->setChecked(detect);
    f.ConnectButton_Click();
}

QString logText(const echobench::EchobenchMain& main) { return main.listReceive->toPlainText(); }

}  // namespace testsupport
