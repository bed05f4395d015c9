// The marker group beside the trace graph: the marker and delta check boxes,
// the five marker keys, and the readout of a dragged cursor.
#include "frontpanel/ControllerForm.h"
#include "link/KVX3Variables.h"
#include "link/KVXBas.h"
#include "link/common/Numeric.h"
#include "link/common/StringOp.h"
#include "menus/MarkerDisplay.h"
#include "menus/MarkerReadout.h"
#include "menus/PanelAction.h"
#include "menus/PanelMessages.h"
#include "platform/backcolor.h"
#include "platform/graph/CWGraph.h"
#include "platform/runtime/VbRuntime.h"
#include "platform/waits.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <array>

namespace {

// The check boxes spell "instrument" right; the other refusals do not.
const QString kConnectFirst = QStringLiteral("Please connect to the instrument first.");
constexpr qint32 kRed = 255;

struct MarkerKey {
    const char* command;
    qint64 waitMs;
    const char* failure;
};

enum KeyIndex { MarkPk, NextPeak, MinPeak, MarkToCent, MarkToRef };

const std::array<MarkerKey, 5> kKeys{{
    {"MARKPK", 0, "Could not set marker to peak!"},
    {"MARKNXTPK", 0, "Could not set marker to the next peak!"},
    {"MARKMIN", 0, "Could not set marker to minimum!"},
    {"MARKTOCENT", 700, "Could not set the current marker as center frequency!"},
    {"MARKTOLVL", 700, "Could not set the current marker to the Reference Level!"},
}};

// A handler past its guards: a panel action under the hourglass, with one
// pump at the start and the default pointer on every way out.
class BusyAction {
public:
    explicit BusyAction(ControllerForm& f) : m_form(f)
    {
        m_form.setBusyPointer(true);
        platform::pumpEvents();
    }
    ~BusyAction() { m_form.setBusyPointer(false); }
    BusyAction(const BusyAction&) = delete;
    BusyAction& operator=(const BusyAction&) = delete;

private:
    PanelAction::Scope m_action;
    ControllerForm& m_form;
};

// A box the user ticked while another action waits goes back as it was,
// without running its handler again.
void setBack(QCheckBox* box)
{
    const QSignalBlocker block(box);
    box->setChecked(!box->isChecked());
}

// Sends a switch-on. Refused, nothing is on, and the box must not claim
// it: it unticks without running its handler again (which would send the
// switch-off).
bool switchOn(QCheckBox* box, const QString& setting)
{
    if (KVXBas::SendSetCommand(setting))
        return true;
    const QSignalBlocker block(box);
    box->setChecked(false);
    return false;
}

// The check boxes' guards in their order; true when the handler may go on.
bool checkBoxGuards(ControllerForm& f, QCheckBox* box, bool deltaBox)
{
    if (f.InstrumentMode == ControllerForm::POWERSENSOR) {
        platform::showMessageBox(PanelMessages::exitPowerSensorMode(), platform::MsgIcon::Information);
        return false;
    }
    if (deltaBox && !MarkerDisplay::cursorVisible(1)) {
        // A delta needs a marker: the box unticks itself, without a word.
        box->setChecked(false);
        return false;
    }
    if (!f.isConnected) {
        if (box->isChecked()) {
            platform::showMessageBox(kConnectFirst, platform::MsgIcon::Information);
            box->setChecked(false);
        }
        return false;
    }
    if (f.ContinuosLoopActive) {
        PanelMessages::showExitContinuousView();
        return false;
    }
    if (PanelAction::nestedUserEvent()) {
        setBack(box);
        return false;
    }
    return true;
}

}  // namespace

void ControllerForm::connectMarkerHandlers()
{
    MarkerLabel->setTextFormat(Qt::PlainText);
    DeltaLabel->setTextFormat(Qt::PlainText);
    // toggled, not clicked: a box changed from code (the MARKER key's fill,
    // PRESET) must run its handler as a click would.
    connect(MarkerCheckBox, &QCheckBox::toggled, this, [this] { MarkerCheckBox_Click(); });
    connect(DeltaCheckBox, &QCheckBox::toggled, this, [this] { DeltaCheckBox_Click(); });
    connect(MarkPkButton, &QPushButton::clicked, this, &ControllerForm::MarkPkButton_Click);
    connect(NextPeakButton, &QPushButton::clicked, this, &ControllerForm::NextPeakButton_Click);
    connect(MinPeakButton, &QPushButton::clicked, this, &ControllerForm::MinPeakButton_Click);
    connect(MarkToCentButton, &QPushButton::clicked, this, &ControllerForm::MarkToCentButton_Click);
    connect(MarkToRefButton, &QPushButton::clicked, this, &ControllerForm::MarkToRefButton_Click);
}

void ControllerForm::MarkerCheckBox_Click()
{
    if (!checkBoxGuards(*this, MarkerCheckBox, false))
        return;
    BusyAction busy(*this);
    InstrumentSettings& s = KVX3Variables::Settings;

    if (!MarkerCheckBox->isChecked()) {
        // Switching off: whatever the instrument says, the panel shows no
        // marker; the MARKER key re-reads the instrument's state.
        KVXBas::SendSetCommand(QStringLiteral("MARK1ON,0"));
        s.MarkerActive = false;
        MarkerDisplay::hideCursor(1);
        MarkerDisplay::setMarkerLabel(QString());
        MarkerDisplay::mirror(0, QString());
        if (MarkerDisplay::cursorVisible(2)) {
            s.DeltaActive = false;
            MarkerDisplay::setDeltaLabel(QString(), MarkerDisplay::kDeltaColor);
            MarkerDisplay::hideCursor(2);
            // Its handler finds no marker and sends nothing.
            DeltaCheckBox->setChecked(false);
            MarkerDisplay::mirror(1, QString());
        }
        CWGraph1->setTrackMode(CWGraph::TrackCursors);
        return;
    }

    if (!switchOn(MarkerCheckBox, QStringLiteral("MARK1ON,1")))
        return;
    s.MarkerActive = true;
    // The instrument needs the time to place its marker; nothing may run
    // meanwhile.
    platform::sleepMs(1000);
    if (!ReadSingleTrace2(false, false, false, false, true))
        return;
    QString raw;
    const std::optional<MarkerReadout::Answer> a = MarkerDisplay::queryAnswer(QStringLiteral("MARK1"), &raw);
    if (!a)
        return;
    MarkerValue = vb::Val(raw);
    MarkerLevel = StringOp::ParseDouble(a->level);
    MarkerDisplay::showCursor(1, MarkerDisplay::kMarkerColor);
    if (CWCursor* c = MarkerDisplay::cursor(1)) {
        c->setXPosition(MarkerValue);
        c->setYPosition(MarkerLevel);
    }
    const QString text = MarkerReadout::markerText(*a, GetDimension());
    MarkerDisplay::setMarkerLabel(QStringLiteral("Marker: ") + text);
    MarkerDisplay::mirror(0, text);
    CWGraph1->setTrackMode(CWGraph::TrackCursorsMarker);
}

void ControllerForm::DeltaCheckBox_Click()
{
    if (!checkBoxGuards(*this, DeltaCheckBox, true))
        return;
    BusyAction busy(*this);
    InstrumentSettings& s = KVX3Variables::Settings;

    if (!DeltaCheckBox->isChecked()) {
        KVXBas::SendSetCommand(QStringLiteral("DELTA1ON,0"));
        s.DeltaActive = false;
        MarkerDisplay::hideCursor(2);
        MarkerDisplay::setDeltaLabel(QString(), MarkerDisplay::kDeltaColor);
        MarkerDisplay::mirror(1, QString());
        return;
    }

    if (!switchOn(DeltaCheckBox, QStringLiteral("DELTA1ON,1")))
        return;
    s.DeltaActive = true;
    platform::sleepMs(1000);
    QString raw;
    const std::optional<MarkerReadout::Answer> a = MarkerDisplay::queryAnswer(QStringLiteral("DELTA1"), &raw);
    if (!a)
        return;
    MarkerDisplay::showCursor(2, MarkerDisplay::kDeltaColor);
    if (CWCursor* c = MarkerDisplay::cursor(2)) {
        c->setXPosition(vb::Val(raw) + MarkerValue);
        c->setYPosition(StringOp::ParseDouble(a->level) + MarkerLevel);
    }
    const QString text = MarkerReadout::deltaText(*a, GetDimension());
    MarkerDisplay::setDeltaLabel(QStringLiteral("Delta: ") + text, MarkerDisplay::kDeltaColor);
    MarkerDisplay::mirror(1, text);
}

void ControllerForm::MarkPkButton_Click() { runMarkerKey(MarkPk); }
void ControllerForm::NextPeakButton_Click() { runMarkerKey(NextPeak); }
void ControllerForm::MinPeakButton_Click() { runMarkerKey(MinPeak); }
void ControllerForm::MarkToCentButton_Click() { runMarkerKey(MarkToCent); }
void ControllerForm::MarkToRefButton_Click() { runMarkerKey(MarkToRef); }

void ControllerForm::runMarkerKey(int key)
{
    if (!isConnected) {
        PanelMessages::showConnectFirst();
        return;
    }
    if (ContinuosLoopActive) {
        PanelMessages::showExitContinuousView();
        return;
    }
    if (PanelAction::nestedUserEvent())
        return;
    BusyAction busy(*this);
    const MarkerKey& k = kKeys[std::size_t(key)];
    if (!KVXBas::SendCmdCommand(QString::fromLatin1(k.command))) {
        platform::showMessageBox(QString::fromLatin1(k.failure), platform::MsgIcon::Information);
        return;
    }
    const std::array<QPushButton*, 5> keys{MarkPkButton, NextPeakButton, MinPeakButton, MarkToCentButton,
                                           MarkToRefButton};
    for (int i = 0; i < int(keys.size()); ++i)
        platform::setBackColor(keys[std::size_t(i)], i == key ? kRed : platform::ButtonFace);
    if (k.waitMs > 0)
        platform::sleepMs(k.waitMs);

    QString raw;
    const std::optional<MarkerReadout::Answer> a = MarkerDisplay::queryAnswer(QStringLiteral("MARK1"), &raw);
    if (!a)
        return;
    InstrumentSettings& s = KVX3Variables::Settings;
    // The key moves the marker along the trace: its level stays the one of
    // the last switch-on or drag.
    MarkerValue = vb::Val(raw);
    if (CWCursor* c = MarkerDisplay::cursor(1))
        c->setXPosition(MarkerValue);
    if (key == MarkToCent) {
        CFLabel->setText(QStringLiteral("Center: ")
                         + Numeric::FormatValueWithUnit(a->x, QStringLiteral("Hz"), QString(), true, false, 0));
        s.CenterFrequency = vb::Val(a->x);
    } else if (key == MarkToRef) {
        const QString field = a->level.section(QLatin1Char(','), 0, 0);
        s.ReferenceLevel = vb::Val(vb::Format(StringOp::ParseDouble(field), QStringLiteral("0")));
    }
    const QString text = MarkerReadout::markerText(*a, GetDimension());
    MarkerDisplay::setMarkerLabel(QStringLiteral("Marker: ") + text);
    MarkerDisplay::mirror(0, text);
    if (s.DeltaActive) {
        if (const std::optional<MarkerReadout::Answer> d = MarkerDisplay::queryAnswer(QStringLiteral("DELTA1"))) {
            const QString deltaText = MarkerReadout::deltaText(*d, GetDimension());
            MarkerDisplay::setDeltaLabel(QStringLiteral("Delta: ") + deltaText, MarkerDisplay::kDeltaColor);
            MarkerDisplay::mirror(1, deltaText);
        }
    }
    if (key == MarkToCent)
        ReadSingleTrace2(true, true, false, false, true);
    else if (key == MarkToRef)
        ReadSingleTrace2(false, false, true, true, true);
}

void ControllerForm::ShowCursorReadout(int cursorIndex, double x, double y, bool /*tracking*/)
{
    CWCursor* c = MarkerDisplay::cursor(cursorIndex);
    if (!c)
        return;
    c->setXPosition(x);
    c->setYPosition(y);
    c->setColor(cursorIndex == 1 ? MarkerDisplay::kMarkerColor : MarkerDisplay::kDeltaColor);
    const QString unit = GetDimension();
    const bool delta = KVX3Variables::Settings.DeltaActive;
    if (cursorIndex == 1) {
        MarkerValue = x;
        MarkerLevel = y;
        MarkerDisplay::setMarkerLabel(QStringLiteral("Marker:") + MarkerReadout::cursorText(x, y, unit));
        if (delta) {
            const CWCursor* d = MarkerDisplay::cursor(2);
            const double dx = d ? d->XPosition() : 0;
            const double dy = d ? d->YPosition() : 0;
            MarkerDisplay::setDeltaLabel(
                QStringLiteral("Delta:") + MarkerReadout::cursorText(dx - MarkerValue, dy - MarkerLevel, unit),
                MarkerDisplay::kDeltaColor);
        }
    } else if (!delta) {
        MarkerDisplay::setDeltaLabel(QStringLiteral("Cursor:") + MarkerReadout::cursorText(x, y, unit),
                                     MarkerDisplay::kMarkerColor);
    } else {
        MarkerDisplay::setDeltaLabel(
            QStringLiteral("Delta:") + MarkerReadout::cursorText(x - MarkerValue, y - MarkerLevel, unit),
            MarkerDisplay::kDeltaColor);
    }
}
