/*
 * Holds the soft-key menus and the hard keys as two static lists, each built on the first call
 * that reaches it; C++ makes that first construction thread-safe. The helpers below fill Column in
 * its field order: content, frame, locked, entries, key. layoutFor and hardKeyFor scan their list
 * from the start and return a pointer into it. Because the lists never change after construction,
 * such a pointer stays valid for the rest of the program.
 */
#include "menus/MenuLayouts.h"

#include "frontpanel/ControllerFormState.h"

namespace MenuLayouts {
namespace {

using S = ControllerFormState;

// An editable value box; the frame caption comes in as UTF-8.
Column box(const char* frame, KeyMark key = KeyMark::None)
{
    return {Content::Box, QString::fromUtf8(frame), false, {}, key};
}

// Same as box, but read-only, for values the panel only shows.
Column lockedBox(const char* frame, KeyMark key = KeyMark::None)
{
    return {Content::Box, QString::fromUtf8(frame), true, {}, key};
}

// The only helper that takes entries; locked is passed true only for the SWEEP menu's "Auto Swp"
// list.
Column list(const char* frame, QStringList entries, KeyMark key = KeyMark::None, bool locked = false)
{
    return {Content::List, QString::fromUtf8(frame), locked, std::move(entries), key};
}

// A hidden column keeps an empty frame, but can still carry a KeyMark, as the BW, MEAS and POWER
// rows use.
Column hidden(KeyMark key = KeyMark::None) { return {Content::Hidden, QString(), false, {}, key}; }

// Joins two caption lines, e.g. two("CENTER", "FREQ") gives "CENTER\r\nFREQ".
QString two(const char* first, const char* second)
{
    return QString::fromUtf8(first) + QStringLiteral("\r\n") + QString::fromUtf8(second);
}

// Built afresh on each call and shared by the CHNPOWER and OCCBW standard lists.
QStringList standards()
{
    // "cmdaOne" is the instrument's spelling on its own screen.
    return {QStringLiteral("User"), QStringLiteral("3GPP WCDMA"), QStringLiteral("cmdaOne"),
            QStringLiteral("cdma2000 1x")};
}

// Each menu id appears in one row only, so the first match in layoutFor is the only one.
struct Entry {
    qint16 id;
    Layout layout;
};

const QList<Entry>& table()
{
    // Every row spells out five columns; a shorter row would leave its trailing columns
    // value-initialised, that is hidden with no caption and no key mark.
    static const QList<Entry> rows{
        {S::Freq, {box("Frequency"), box("Span"), box("Start Freq"), box("Stop Freq"), box("Freq Offset")}},
        {S::SPAN, {box("Span"), hidden(), hidden(), hidden(), hidden()}},
        {S::AMPT,
         {box("Ref Level"),
          list("Range", {"10dB/DIV", "5dB/DIV", "2dB/DIV", "1dB/DIV", "LIN 0-100%", "VSWR 1-6", "VSWR 1-2"}),
          list("Unit", {QStringLiteral("dBm"), QStringLiteral("dBmV"), QStringLiteral("dB\u00B5V"),
                        QStringLiteral("dB\u00B5V/m"), QStringLiteral("dB\u00B5A/m"), QStringLiteral("dB"),
                        QStringLiteral("Volt"), QStringLiteral("Watt")}),
          box("Ref Level Offset"), list("RF Input", {"50 Ohm", "75 Ohm"})}},
        {S::BW,
         {list("Res Bandwidth",
               {"Auto", "100 Hz", "300 Hz", "1 kHz", "3 kHz", "10 kHz", "30 kHz", "100 kHz", "300 kHz", "1 MHz"},
               KeyMark::Face),
          lockedBox("Value", KeyMark::Green),
          list("Vid Bandwidth", {"Auto", "10 Hz", "30 Hz", "100 Hz", "300 Hz", "1 kHz", "3 kHz", "10 kHz", "30 kHz",
                                 "100 kHz", "300 kHz", "1 MHz", "3 MHz"}),
          lockedBox("Value", KeyMark::Green), hidden(KeyMark::Hidden)}},
        {S::SWEEP,
         {box("Swp Time"), list("Auto Swp", {"On", "Off"}, KeyMark::None, true),
          list("Swp Mode", {"Single", "Continuous"}),
          list("Trigger", {"Free Run", "Video", "Ext - Rise", "Ext - Fall", "Delay"}), box("Lev/Del")}},
        {S::TRACE,
         {list("Trace Mode", {"Clear Write", "Average", "Max Hold", "Min Hold", "View"}),
          list("Detector", {"Auto Peak", "Min Peak", "Max Peak", "Sample", "RMS"}), hidden(), hidden(), hidden()}},
        {S::Marker,
         {box("Marker"), box("Delta"), list("Mark Mode", {"Normal", "Noise", "Freq Count"}), hidden(), hidden()}},
        {S::MEAS,
         {list("Meas Mode", {"Off", "Analyzer", "Tracking Gen", "Pwr Sensor", "Chn Power", "Occ Bandwidth", "TDMA Pwr",
                             "Dist to Fault", "Receiver"}),
          lockedBox("Transducer"), lockedBox("Limit Lines"), hidden(KeyMark::Disabled), hidden()}},
        {S::TRACKINGGEN,
         {lockedBox("Transm Calibr"), lockedBox("Refl Calibr"), lockedBox("TrVector Calibr"),
          lockedBox("TrReflVector Calibr"), lockedBox("TrackingGen Lvl")}},
        {S::POWER,
         {lockedBox("Pwr Level"), box("Frequency"), hidden(KeyMark::Disabled),
          list("Meas Time", {"Short", "Normal", "Long"}), lockedBox("Refl Lvl")}},
        {S::CHNPOWER,
         {lockedBox("Chn Power"), list("ChnPwr Std", standards()),
          list("ChnPwr Unit", {QStringLiteral("dBm"), QStringLiteral("dBmV"), QStringLiteral("dB\u00B5V")}),
          lockedBox("ChnPwr BW"), hidden()}},
        {S::OCCBW, {lockedBox("Occ BW"), list("Occ Bw Std", standards()), box("OccBw ChnBw"), hidden(), hidden()}},
        {S::TDMA,
         {lockedBox("TDMA Pwr"), list("TDMA Standard", {"User", "GSM/EDGE"}), box("Meas Time"), hidden(), hidden()}},
        {S::DISTFAULT,
         {box("Cable Model"), box("Cable Length"), list("DTF Power", {"DTF", "Reflection", "Spectrum"}),
          box("Unit Length"), hidden()}},
    };
    return rows;
}

}  // namespace

// Linear scan over the fourteen rows; e.g. S::Marker gives boxes "Marker" and "Delta", the "Mark
// Mode" list and two hidden columns.
const Layout* layoutFor(qint16 menuId)
{
    for (const Entry& e : table())
        if (e.id == menuId)
            return &e.layout;
    // Callers must test for nullptr before using the layout.
    return nullptr;
}

const QList<HardKey>& hardKeys()
{
    // Keys that hide soft keys carry empty captions: SPAN's fifth, TRACE's last three, MARKER's
    // last two and MEAS's fifth. BW's fifth is kUntouched, so its handler leaves that key as it
    // is.
    static const QList<HardKey> keys{
        {S::Freq,
         QStringLiteral("freq"),
         QStringLiteral("FREQ"),
         {two("CENTER", "FREQ"), two("MANUAL", "SPAN"), two("START", "FREQ"), two("STOP", "FREQ"),
          two("FREQ", "OFFSET")}},
        {S::SPAN,
         QStringLiteral("span"),
         QStringLiteral("SPAN"),
         {two("MANUAL", "SPAN"), two("FULL", "SPAN"), two("ZERO", "SPAN"), two("LAST", "SPAN"), QString()}},
        {S::AMPT,
         QStringLiteral("ampl"),
         QStringLiteral("AMPT"),
         {two("REF", "LEVEL"), QStringLiteral("RANGE"), QStringLiteral("UNIT"), two("REF", "OFFSET"),
          QStringLiteral("RF INPUT")}},
        {S::BW,
         QStringLiteral("band"),
         QStringLiteral("BW"),
         {two("MANUAL", "RES BW"), two("AUTO", "RES  BW"), two("MANUAL", "VID BW"), two("AUTO", "VID BW"), kUntouched}},
        {S::SWEEP,
         QStringLiteral("sweep"),
         QStringLiteral("SWEEP"),
         {two("MANUAL", "SWPTIME"), two("AUTO", "SWPTIME"), two("SWEEP", "MODE"), QStringLiteral("TRIGGER"),
          two("TRIGGER", "DELAY")}},
        {S::TRACE,
         QStringLiteral("trace"),
         QStringLiteral("TRACE"),
         {two("TRACE", "MODE"), QStringLiteral("DETECTOR"), QString(), QString(), QString()}},
        {S::Marker,
         QStringLiteral("marker"),
         QStringLiteral("MARKER"),
         {QStringLiteral("MARKER"), QStringLiteral("DELTA"), two("MARKER", "MODE"), QString(), QString()}},
        {S::MEAS,
         QStringLiteral("meas"),
         QStringLiteral("MEAS"),
         {QStringLiteral("MEASURE"), two("TRANS", "DUCER"), two("LIMIT", "LINES"), two("DISPLAY", "LINE"), QString()}},
    };
    return keys;
}

// Only the eight hard-key menus match; S::POWER, for instance, has a layout but yields nullptr
// here.
const HardKey* hardKeyFor(qint16 menuId)
{
    for (const HardKey& k : hardKeys())
        if (k.menuId == menuId)
            return &k;
    return nullptr;
}

}  // namespace MenuLayouts
