// The identification run once a link is up: wake-up, remote mode, the
// maker check, the instrument's settings into the record, and the front
// panel's connected state.
//
// Example (after the wake-up CR; each query is "GET" then the keyword):
//   "IDN?" -> "0\rValdane PanelcastEcho Program, 1,1\r"   "FREQ" -> "0\r92.6e6\r"
#include "link/ConnectionPanel.h"
#include "link/KVX3Variables.h"
#include "link/MainForm.h"
#include "link/TCPConnectionForm.h"
#include "link/common/WireContract.h"
#include "platform/messagebox.h"
#include "platform/runtime/VbRuntime.h"
#include "platform/waits.h"

#include <QLineEdit>
#include <QPushButton>
#include <cmath>

namespace {
// Shorthands for the connection panel's link state and the shared settings record that the
// identification run reads and fills.
KVXBasPanelState& link() { return connectionPanel().linkState(); }
InstrumentSettings& rec() { return KVX3Variables::Settings; }

// The three ends of the run besides success.
enum class Outcome { Connected, Failure, Mismatch, QuietEnd };

// Sends a GET for the keyword and leaves the answer in value; false means the exchange failed,
// which every caller below turns into a quiet end.
bool query(const char* keyword, QString& value) { return KVXBas::SendGetCommand(QLatin1String(keyword), value); }

}  // namespace

void MainForm::DeselectOptionBoxes() { connectionPanel().deselectModeOptions(); }

namespace {
// The label queries with the busy pointer on the connection window.
bool labelQuery(QWidget& window, bool (*read)(ConnectionPanel&, QString&))
{
    // The busy pointer is set and events pumped before the blocking read so that it shows; only
    // the read's success comes back, and the value itself is dropped here.
    window.setCursor(Qt::WaitCursor);
    platform::pumpEvents();
    QString value;
    const bool ok = read(connectionPanel(), value);
    window.unsetCursor();
    platform::pumpEvents();
    return ok;
}
}  // namespace

bool MainForm::GetFreqForLabel() { return labelQuery(*this, readCenterForLabel); }

bool MainForm::GetSpanForLabel() { return labelQuery(*this, readSpanForLabel); }

namespace {

// Only whole numbers 2 to 7 pick a special mode, because a fraction or NaN is turned into -1
// first: 3.0 gives POWERSENSOR, while 3.5, 1 or NaN fall to ANALYZER.
qint16 modeOf(double meas)
{
    switch (static_cast<int>(meas == std::floor(meas) ? meas : -1)) {
    case 7: return PanelIds::DISTTOFAULTMEASURE;
    case 6: return PanelIds::TDMAPOWERMODE;
    case 5: return PanelIds::OCCBANDWIDTH;
    case 4: return PanelIds::CHANNELPOWER;
    case 3: return PanelIds::POWERSENSOR;
    case 2: return PanelIds::TRACKINGGENERATOR;
    default: return PanelIds::ANALYZER;
    }
}

// The identification from the wake-up on; the caller turns the outcome into
// the front panel's state and the messages.
Outcome identify(MainForm& form)
{
    ConnectionPanel& panel = connectionPanel();
    const qint16 kind = link().ConnectionState;
    // GSM-type links get three extra seconds before the wake-up, on top of the usual half second.
    if (kind == KVXBasPanelState::GSMCON || kind == KVXBasPanelState::MODEMGSMCON
        || kind == KVXBasPanelState::GSMMODEMCON) {
        KVXBas::ShowDebugText(QStringLiteral("..."));
        platform::sleepMs(3000);
    }
    KVXBas::ShowDebugText(QStringLiteral("Sending initializing <CR> ..."));
    platform::sleepMs(500);
    KVXBas::SendString(QStringLiteral("\r"));
    KVXBas::ShowDebugText(QStringLiteral("Reading the first response..."));
    // No answer at all to the wake-up CR is a Failure, which shows the 'No KVX3 found' message.
    if (KVXBas::ReadResponse().isEmpty())
        return Outcome::Failure;
    KVXBas::ShowDebugText(QStringLiteral("Successful"));
    form.setCursor(Qt::WaitCursor);
    platform::pumpEvents();

    // Remote mode's result is only recorded; the run goes on even when the instrument refuses it.
    rec().RemoteModeActive = KVXBas::SendCmdCommand(QStringLiteral("REMOTE"));
    QString idn;
    if (!query("IDN?", idn))
        return Outcome::QuietEnd;
    KVXBas::ShowDebugText(idn.left(13));
    const QStringList fields = idn.split(QLatin1Char(','));
    // The identity needs at least three comma-separated fields, the second the model and the third
    // the serial: for 'X,12,3456' the model is 12 and the serial 3456. A model that ToInt16 does
    // not convert is a Failure.
    if (fields.size() < 3)
        return Outcome::Failure;
    const std::optional<double> model = vb::LocaleToDouble(fields[1]);
    const std::optional<double> serial = vb::LocaleToDouble(fields[2]);
    const std::optional<qint16> model16 = model ? vb::ToInt16(*model) : std::nullopt;
    if (!model16 || !serial)
        return Outcome::Failure;
    rec().InstrumentModelNumber = *model16;
    rec().InstrumentSerialNumber = *serial;
    // Model and serial are already stored when this maker check fails. The check looks only at the
    // trimmed first 13 characters, the same part shown in the debug text.
    if (!vb::Trim(idn.left(13)).contains(QLatin1String(WireContract::MAKER)))
        return Outcome::Mismatch;
    if (kind == KVXBasPanelState::TCPCON)
        tcpConnectionForm().IDTextBox->setText(idn);
    else
        form.IDText->setText(idn);
    form.unsetCursor();
    platform::pumpEvents();

    QString value;
    if (!query("TRACEDET", value))
        return Outcome::QuietEnd;
    // A TRACEDET answer of '-2' makes the run switch the instrument to MEAS,1 and ask again; the
    // second answer is used as it stands.
    if (value == QLatin1String("-2")) {
        if (!KVXBas::SendSetCommand(QStringLiteral("MEAS,1")) || !query("TRACEDET", value))
            return Outcome::QuietEnd;
    }
    const std::optional<quint8> detector = vb::ToByte(vb::Val(value));
    if (!detector)
        return Outcome::Failure;
    rec().TraceDetector = *detector;

    if (!query("MEAS", value))
        return Outcome::QuietEnd;
    const std::optional<double> meas = vb::LocaleToDouble(value);
    if (!meas)
        return Outcome::Failure;
    // The mode is set on the panel and its option box checked before the label queries; it also
    // decides below whether the level and sweep settings are read.
    const qint16 mode = modeOf(*meas);
    panel.setInstrumentMode(mode);
    panel.checkModeOption(mode);

    // A failed centre-frequency read ends quietly, while the span read's result below is ignored.
    if (!form.GetFreqForLabel())
        return Outcome::QuietEnd;
    // In power-sensor mode the span, levels, sweep and bandwidths are not read, so the record
    // keeps whatever it held for them.
    if (mode != PanelIds::POWERSENSOR) {
        form.GetSpanForLabel();
        // Pairs a keyword with the record field that its Val-converted answer goes into. Each loop
        // stops at the first failed query, with the earlier fields already written.
        struct Field {
            const char* keyword;
            double* target;
        };
        const Field levels[] = {
            {"UNIT", &rec().LevelUnit}, {"REFLVL", &rec().ReferenceLevel}, {"RANGE", &rec().RangeIndex}};
        for (const Field& f : levels) {
            if (!query(f.keyword, value))
                return Outcome::QuietEnd;
            *f.target = vb::Val(value);
        }
        if (!query("DYNRANGE", value))
            return Outcome::QuietEnd;
        const std::optional<quint8> dynamic = vb::ToByte(vb::Val(value));
        if (!dynamic)
            return Outcome::Failure;
        rec().DynamicRange = *dynamic;
        const Field sweep[] = {{"SWPTIME", &rec().SweepTime}, {"SWPCONT", &rec().SweepContinuous}};
        for (const Field& f : sweep) {
            if (!query(f.keyword, value))
                return Outcome::QuietEnd;
            *f.target = vb::Val(value);
        }
        // A continuous sweep is restarted with INIT, whose failure ends quietly; otherwise the
        // panel is put in single-sweep mode.
        if (rec().SweepContinuous != 0) {
            if (!KVXBas::SendCmdCommand(QStringLiteral("INIT")))
                return Outcome::QuietEnd;
        } else {
            panel.setSingleSweepMode(true);
        }
        const Field bandwidths[] = {{"RBW", &rec().RBWIndex}, {"VBW", &rec().VBWIndex}};
        for (const Field& f : bandwidths) {
            if (!query(f.keyword, value))
                return Outcome::QuietEnd;
            *f.target = vb::Val(value);
        }
    }
    return Outcome::Connected;
}

}  // namespace

// Shared end of a Failure or a Mismatch: the connected state and online picture go, and Dial and
// Cancel are restored. The message is skipped after a cancel, or on a mismatch with ErrorFlag
// already set; ErrorFlag is cleared only after a plain failure.
void MainForm::endIdentification(bool mismatch)
{
    unsetCursor();
    platform::pumpEvents();
    link().isConnected = false;
    connectionPanel().hideOnlinePicture();
    const bool quiet = rec().CancelPressed || (mismatch && link().ErrorFlag);
    if (!quiet)
        platform::showMessageBox(QStringLiteral("No KVX3 found at the specified address!"),
                                 platform::MsgIcon::Critical);
    if (!mismatch)
        link().ErrorFlag = false;
    IsConnecting = false;
    DialButton->show();
    CancelButton->hide();
}

// Runs identify with IsConnecting set. A quiet end only drops the busy pointer and the flag,
// leaving buttons, link state and messages as they were.
void MainForm::InitConnection()
{
    setCursor(Qt::WaitCursor);
    platform::pumpEvents();
    DeselectOptionBoxes();
    IsConnecting = true;
    const Outcome outcome = identify(*this);
    switch (outcome) {
    case Outcome::Failure: endIdentification(false); return;
    case Outcome::Mismatch: endIdentification(true); return;
    case Outcome::QuietEnd:
        unsetCursor();
        IsConnecting = false;
        return;
    case Outcome::Connected: break;
    }
    // On success the link is marked connected and this window hides. Disconnect replaces the KVX
    // button, the menus are enabled and the frequency fields are filled.
    ConnectionPanel& panel = connectionPanel();
    IsConnecting = false;
    link().isConnected = true;
    panel.showConnected();
    CancelButton->hide();
    hide();
    KVXButton->hide();
    DisconnectButton->show();
    panel.setConnectedMenus(true);
    panel.fillFrequencyFields();
    unsetCursor();
    platform::pumpEvents();
}
