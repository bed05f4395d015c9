// The about dialog's controls, its load and its toggles.
#include "services/AboutForm.h"

#include "link/common/StringOp.h"
#include "platform/forminstance.h"
#include "platform/formregistry.h"
#include "platform/runtime/VbRuntime.h"
#include "services/AboutReport.h"
#include "services/RTFGen.h"
#include "services/SupportInfo.h"
#include "services/VersionInfo.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTextCursor>
#include <QTextEdit>
#include <QUrl>
#include <unistd.h>

namespace {

// Function-local statics are built on first use and live until the program ends. So setProfile and
// setSystem may run before the form exists, and the form reads whatever was stored last.
AboutProfile& profileSlot()
{
    static AboutProfile profile;
    return profile;
}

AboutSystem& systemSlot()
{
    // Starts as the real system functions until setSystem replaces them.
    static AboutSystem system = AboutSystem::system();
    return system;
}

// Twips to logical pixels.
int tw(int twips) { return twips / 15; }

// Position and height in twips, width in pixels (the form's own width for
// the labels that span it).
QLabel* label(QWidget* parent, const QString& text, int x, int y, int widthPx, int h, const QFont& font,
              Qt::Alignment align = Qt::AlignHCenter | Qt::AlignTop)
{
    auto* l = new QLabel(text, parent);
    // Texts from a command line must never render as markup.
    l->setTextFormat(Qt::PlainText);
    // x, y and h pass through tw but widthPx does not. Arguments 0, 960, formWidth, 675 place the
    // label at (0, 64), formWidth pixels wide and 45 pixels high.
    l->setGeometry(tw(x), tw(y), widthPx, tw(h));
    l->setFont(font);
    l->setAlignment(align);
    return l;
}

QFont times(double pt, bool bold = false, bool italic = false)
{
    QFont f(QStringLiteral("Times New Roman"));
    f.setPointSizeF(pt);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

// Across the form, ending a twip-pixel short of its right edge.
void line(QWidget* parent, int y, int formWidth)
{
    auto* f = new QFrame(parent);
    f->setFrameShape(QFrame::HLine);
    // tw(15) is one pixel, so a 537-pixel form gets a 536-pixel line.
    f->setGeometry(0, tw(y), formWidth - tw(15), 1);
}

// Push buttons never wrap their captions: one that does not fit the width
// the design gives it is broken into the two lines of most even width.
void fitCaption(QPushButton* button, int width)
{
    const QString caption = button->text();
    // A caption that already fits keeps its single line, and no accessible name is set.
    if (button->sizeHint().width() <= width)
        return;
    const QFontMetrics metrics(button->font());
    QString best;
    int bestWidth = 0;
    // Tries every blank as the break point and keeps the one whose wider half is narrowest. On
    // equal widths the earlier blank is kept, because the test is strict. A caption without blanks
    // stays unbroken and wider than its design width.
    for (qsizetype i = caption.indexOf(u' '); i >= 0; i = caption.indexOf(u' ', i + 1)) {
        const int w = qMax(metrics.horizontalAdvance(caption.left(i)), metrics.horizontalAdvance(caption.mid(i + 1)));
        if (best.isEmpty() || w < bestWidth) {
            bestWidth = w;
            best = caption.left(i) + u'\n' + caption.mid(i + 1);
        }
    }
    if (best.isEmpty())
        return;
    button->setText(best);
    // Read aloud as one caption.
    button->setAccessibleName(caption);
}

void clampCaret(QTextEdit* box, int position)
{
    QTextCursor c = box->textCursor();
    // characterCount includes the document's closing paragraph separator, so the last caret
    // position is one less. An empty box has a count of 1, which clamps position 1 to 0.
    c.setPosition(qMin(position, box->document()->characterCount() - 1));
    box->setTextCursor(c);
}

// Name of the dynamic property set on the three buttons that show a text box.
const char kTag[] = "Tag";

}  // namespace

AboutSystem AboutSystem::system()
{
    AboutSystem s;
    // These members are functions rather than stored values, so the file time and the user id are
    // read when Form_Load calls them, not when the system is built.
    s.programFileTime = [] { return QFileInfo(QCoreApplication::applicationFilePath()).lastModified(); };
    // An effective user id of 0 is root, which counts as administrator here.
    s.isAdmin = [] { return geteuid() == 0; };
    s.starter = ProcessStarter::system();
    // Raising another program's window and typing into it has no portable
    // form on this desktop.
    s.activate = [](qint64) { return Activation::Unsupported; };
    // Does nothing, in line with activate always answering Unsupported.
    s.sendKeys = [](qint64, const QString&) {};
    return s;
}

AboutForm& aboutForm() { return platform::FormInstance<AboutForm>::get(); }

void AboutForm::setProfile(const AboutProfile& profile) { profileSlot() = profile; }
void AboutForm::setSystem(const AboutSystem& system) { systemSlot() = system; }
const AboutProfile& AboutForm::profile() { return profileSlot(); }
const AboutSystem& AboutForm::machine() { return systemSlot(); }

AboutForm::AboutForm()
{
    buildControls();
    // The callback captures this, so the destructor unregisters it under the same name.
    platform::registerForm(QStringLiteral("AboutForm"), [this] { Form_Unload(); });
}

AboutForm::~AboutForm()
{
    platform::unregisterForm(QStringLiteral("AboutForm"));
    platform::FormInstance<AboutForm>::forget(this);
}

void AboutForm::buildControls()
{
    // Form_Load replaces this title with "Information about " and the product name.
    setWindowTitle(QStringLiteral("Info"));
    // The buttons first: their captions decide the form's size.
    const auto button = [this](const QString& caption, const QString& tip) {
        auto* b = new QPushButton(caption, this);
        b->setToolTip(tip);
        b->setAutoDefault(false);
        return b;
    };
    ShowLegalNotes = button(QStringLiteral("legal information"), QStringLiteral("Display legal information"));
    ShowDriverInfo = button(QStringLiteral("driver information"),
                            QStringLiteral("Display information on installed VD instrument drivers"));
    ShowSystemInfo = button(QStringLiteral("system information"), QStringLiteral("Display system information"));
    CreateSupportString = button(QStringLiteral("copy support information to clipboard"), QString());
    StartNISpy = button(QStringLiteral("start NI SPY"), QString());
    Close = button(QStringLiteral("OK"), QString());
    // Bold is set before the row is laid out, so fitCaption and the width come from the bold font.
    QFont bold = Close->font();
    bold.setBold(true);
    Close->setFont(bold);
    for (QPushButton* b : {ShowLegalNotes, ShowDriverInfo, ShowSystemInfo})
        b->setProperty(kTag, QStringLiteral("show"));
    // Design widths in twips: tw turns 975 into 65 pixels and 2055 into 137.
    const QSize row = layOutButtonRow({{ShowLegalNotes, 975},
                                       {ShowDriverInfo, 975},
                                       {ShowSystemInfo, 1095},
                                       {CreateSupportString, 2055},
                                       {StartNISpy, 1335},
                                       {Close, 1215}});
    // The design's margins right of and below the row.
    const int formWidth = qMax(tw(8055), row.width() + tw(120));
    // The design is 4995 twips high with a 495-twip row, so only the row's extra height is added.
    // A 33-pixel row gives 333 pixels, and a 40-pixel row gives 340.
    setFixedSize(formWidth, tw(4995) + row.height() - tw(495));

    line(this, 900, formWidth);
    AppName = label(this, QStringLiteral("AppName"), 0, 960, formWidth, 675, times(27.75, true));
    AppDesc = label(this, QStringLiteral("AppDesc"), 0, 1620, formWidth, 495, times(15.75));
    AppVersion = label(this, QStringLiteral("AppVersion"), 0, 2160, formWidth, 315, times(14.25, false, true));
    auto* shape = new QFrame(this);
    shape->setGeometry(0, tw(2520), formWidth, tw(735));
    shape->setStyleSheet(QStringLiteral("background-color: #E0E0E0;"));
    line(this, 2520, formWidth);
    AppUser = label(this, QStringLiteral("AppUser"), 0, 2580, formWidth, 315, times(12));
    AppCopy = label(this, QStringLiteral("AppCopy"), 0, 2880, formWidth, 315, times(12));
    line(this, 3240, formWidth);
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignTop;
    label(this, QStringLiteral("Company homepage:"), 60, 3480, tw(1755), 255, times(9.75, true), left);
    label(this, QStringLiteral("Product  homepage:"), 60, 3720, tw(1755), 255, times(9.75, true), left);
    label(this, QStringLiteral("Support mail:"), 60, 3960, tw(1755), 255, times(9.75, true), left);
    QFont linkFont = times(9.75);
    linkFont.setUnderline(true);
    // Only the host part of the home page address is shown.
    HomeLink = label(this, QUrl(SupportInfo::HomePage()).host(), 1800, 3480, tw(2055), 255, linkFont, left);
    ProductLink =
        label(this, QStringLiteral("click here to open product homepage"), 1800, 3720, tw(2955), 255, linkFont, left);
    SupportMail = label(this, SupportInfo::SupportMailAddress(), 1800, 3960, tw(4095), 255, linkFont, left);
    for (QLabel* link : {HomeLink, ProductLink, SupportMail}) {
        link->setStyleSheet(QStringLiteral("color: blue;"));
        link->setCursor(Qt::PointingHandCursor);
        // The form filters the events of all three link labels.
        link->installEventFilter(this);
    }
    line(this, 4260, formWidth);

    const auto box = [this] {
        auto* t = new QTextEdit(this);
        t->setReadOnly(true);
        QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        fixed.setPointSize(10);
        t->setFont(fixed);
        // Every box starts hidden, and Form_Load hides them again when it places them.
        t->hide();
        return t;
    };
    LizText = box();
    // Replaces the fixed font that box gives with Arial for the legal text.
    LizText->setFont(QFont(QStringLiteral("Arial"), 10));
    LizText->setHtml(
        QStringLiteral("<p align=center><b>Panelcast and Echobench are used under the Valdane terms of use.<br>"
                       "Read them at https://www.valdane.com/legal/terms</b></p>"));
    SysInfoValue = box();
    DriverInfoValue = box();

    connect(Close, &QPushButton::clicked, this, &AboutForm::Close_Click);
    connect(CreateSupportString, &QPushButton::clicked, this, &AboutForm::CreateSupportString_Click);
    connect(ShowLegalNotes, &QPushButton::clicked, this, &AboutForm::ShowLegalNotes_Click);
    connect(ShowSystemInfo, &QPushButton::clicked, this, &AboutForm::ShowSystemInfo_Click);
    connect(ShowDriverInfo, &QPushButton::clicked, this, &AboutForm::ShowDriverInfo_Click);
    connect(StartNISpy, &QPushButton::clicked, this, &AboutForm::StartNISpy_Click);
}

QSize AboutForm::layOutButtonRow(const QList<std::pair<QPushButton*, int>>& buttons)
{
    // The design's row, left to right with its gaps, where each caption
    // fits; a wider caption pushes the buttons after it to the right, and a
    // taller one makes the whole row taller.
    int height = tw(495);
    for (const auto& [b, widthTwips] : buttons) {
        fitCaption(b, tw(widthTwips));
        // The height is taken only after every caption is fitted, since a broken caption is
        // taller. All buttons then share the tallest height, which is at least 33 pixels.
        height = qMax(height, b->sizeHint().height());
    }
    int x = tw(60);
    for (const auto& [b, widthTwips] : buttons) {
        const int width = qMax(tw(widthTwips), b->sizeHint().width());
        b->setGeometry(x, tw(4320), width, height);
        // x advances by each width plus a 3-pixel gap (tw(45)). The first two 65-pixel buttons
        // start at 4 and 72.
        x += width + tw(45);
    }
    // The gap added after the last button is taken back, so the width returned is the row's right
    // edge.
    return {x - tw(45), height};
}

void AboutForm::ensureLoaded()
{
    if (m_loaded)
        return;
    // The flag is set before Form_Load runs, so a call made while Form_Load is still running
    // returns at once instead of loading twice.
    m_loaded = true;
    Form_Load();
}

QStringList AboutForm::CviFields(const QString& commandLine)
{
    if (!commandLine.startsWith(QLatin1String("CVI")))
        return {};
    // The word, a blank and the opening quote go, and the closing quote.
    QString body = commandLine.mid(5);
    body.chop(1);
    body = vb::Trim(body);
    // An empty body gives no fields, which applyCommandLine treats as too few.
    if (body.isEmpty())
        return {};
    QStringList fields = body.split(QStringLiteral("\",\""));
    for (QString& f : fields)
        f = vb::Trim(f);
    return fields;
}

void AboutForm::applyCommandLine(const QStringList& fields)
{
    // StandAlone is set even when the fields are too few; in that case every label keeps the text
    // it had.
    StandAlone = true;
    // Fields past the sixth are ignored.
    if (fields.size() < 6)
        return;
    ApplicName = fields[0];
    setWindowTitle(QStringLiteral("Information about ") + ApplicName);
    AppName->setText(ApplicName);
    AppDesc->setText(fields[1]);
    AppVersion->setText(fields[2]);
    AppUser->setText(fields[3]);
    AppCopy->setText(QStringLiteral("Copyright: ") + fields[4]);
    AppNoteID = fields[5];
}

void AboutForm::Form_Load()
{
    using AboutReport::InfoRow;
    const AboutProfile& p = profile();
    const AboutSystem& sys = machine();
    const AboutReport::Places places = AboutReport::ReadPlaces();
    // All three boxes share one rectangle, so only one of them can be seen at a time.
    const QRect box(0, tw(960), width() - tw(85), tw(3255));
    for (QTextEdit* t : {LizText, DriverInfoValue, SysInfoValue}) {
        t->setGeometry(box);
        t->hide();
    }

    const bool cvi = p.commandLine.startsWith(QLatin1String("CVI"));
    if (cvi) {
        applyCommandLine(CviFields(p.commandLine));
    } else {
        ApplicName = p.productName;
        setWindowTitle(QStringLiteral("Information about ") + ApplicName);
        RevisionSuffix = p.revision == 0 ? QString() : u'.' + QString::number(p.revision);
        const QDateTime fileTime = sys.programFileTime();
        // An invalid file time leaves the date empty. The format writes month and day without
        // leading zeros.
        ExeDateText = fileTime.isValid() ? fileTime.toString(QStringLiteral("M/d/yyyy")) : QString();
        AppName->setText(ApplicName);
        AppDesc->setText(p.comments);
        AppVersion->setText(VDStandard::GetAboutFormVersion(p.major, p.minor, p.revision, fileTime, p.versionStyle));
        AppUser->clear();
        AppCopy->setText(QStringLiteral("Copyright: ") + p.legalCopyright);
        AppNoteID = SupportInfo::AppNoteBase() + p.legalTrademarks;
        // Outside the CVI path, only the product name HELPMATE, in any case, makes the form
        // stand-alone.
        StandAlone = ApplicName.toUpper() == QLatin1String("HELPMATE");
    }

    const QString ownVersion = QStringLiteral("%1.%2").arg(p.major).arg(p.minor) + RevisionSuffix;
    // SS restarts on each load, and its lines end in CR LF.
    SS = QStringLiteral("*** GLOBAL SETUP ***\r\n");
    SS += AboutReport::SupportRow(QStringLiteral("Product:"), ApplicName);
    SS += AboutReport::SupportRow(QStringLiteral("Version:"),
                                  cvi && !p.ownVersionInCvi ? AppVersion->text() : ownVersion);
    SS += AboutReport::SupportRow(QStringLiteral("Date:"), ExeDateText);

    const QString fixedFamily = QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
    // Each box has its own RTF buffer, passed by reference to every RTFGen call for that box.
    RTFGen::InitRTFBox(SysInfoValue, SystemInfoRTF, fixedFamily, 20);
    RTFGen::AddRTFText(SysInfoValue, SystemInfoRTF, QStringLiteral("Operating system"), true, true, false, false, 0, 0,
                       RTFGen::NoHighlight, true);
    const QString os = VersionInfo::GetOSVersionText();
    // An empty text has no parts (splitting it would give one empty line).
    const QStringList parts = os.isEmpty() ? QStringList() : os.split(u',');
    // Each comma-separated part of the OS text gets its own line, trimmed and indented by 20
    // blanks.
    for (const QString& part : parts)
        RTFGen::AddRTFText(SysInfoValue, SystemInfoRTF, QString(20, u' ') + vb::Trim(part), true, false, false, false,
                           0, 0, RTFGen::NoHighlight, true);
    SS += AboutReport::SupportRow(QStringLiteral("Operating system:"), os);
    // isAdmin is called here, once per load.
    for (const InfoRow& r : AboutReport::SystemRows(places, sys.isAdmin()))
        AddInfoLine(SysInfoValue, SystemInfoRTF, r.label, r.value, r.kind == InfoRow::Header);
    clampCaret(SysInfoValue, 0);

    RTFGen::InitRTFBox(DriverInfoValue, DriverInfoRTF, fixedFamily, 20);
    for (const InfoRow& r : AboutReport::DriverRows(places))
        AddInfoLine(DriverInfoValue, DriverInfoRTF, r.label, r.value, r.kind == InfoRow::Header);
    // The driver box asks for position 1, which becomes 0 when that box is empty.
    clampCaret(DriverInfoValue, 1);
}

void AboutForm::AddInfoLine(QTextEdit* box, QByteArray& rtf, const QString& label, const QString& value, bool header)
{
    using AboutReport::InfoRow;
    // Labels go through PadString with width 20 and a blank, so each value follows a column of the
    // same width in the fixed font.
    const auto pad20 = [](const QString& t) { return StringOp::PadString(t, 20, 0, QStringLiteral(" ")); };
    // A blank row is a row with neither label nor value.
    const InfoRow row{header ? InfoRow::Header : InfoRow::Row, label, value};
    if (header) {
        RTFGen::AddRTFText(box, rtf, pad20(label), false, true, false, false, 0, 0, RTFGen::NoHighlight, true);
    } else {
        // A row differs from a header in its two-blank indent and in which of the leading flags it
        // sets.
        RTFGen::AddRTFText(box, rtf, pad20(QStringLiteral("  ") + label), false, false, true, false, 0, 0,
                           RTFGen::NoHighlight, true);
    }
    RTFGen::AddRTFText(box, rtf, value, true, false, false, false, 0, 0, RTFGen::NoHighlight, true);
    // Every line written to a box is also appended to SS, in the same order.
    SS += AboutReport::SupportLine(row);
}
