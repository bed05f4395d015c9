/*
 * Builds the waterfall window: first the 3-D graph, the colour bar and the two legend labels, then
 * the menus. It then wires the graph's signals and the menu actions to the handlers before
 * Form_Load reads the saved settings. That order matters, because Form_Load and the handlers use
 * the widgets and actions built first. Marker handling lives here. Move and Set Markers act as two
 * exclusive modes, and clicks in marker mode add cursors. Each cursor move repositions the
 * highest-numbered cursor and names it after its row's time. One instance is kept by the form
 * registry and is reached through waterfallForm().
 */
#include "frontpanel/WaterfallForm.h"

#include "frontpanel/ControllerForm.h"
#include "frontpanel/Graph3dOps.h"
#include "frontpanel/TraceScaling.h"
#include "platform/forminstance.h"
#include "platform/graph/CWGraph3D.h"
#include "platform/graph/Graph3DLevelColours.h"
#include "platform/keycodes.h"
#include "services/HelpContextIds.h"
#include "services/HelpFile.h"
#include "services/RoboHelp_CSH.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

namespace {
// Axis 3 of the 1-based axes is the level axis.
constexpr int kLevelAxis = 3;

// The spectrogram's colour scale, low levels at the left.
QPixmap colourBar(int width, int height)
{
    QPixmap pix(width, height);
    QPainter p(&pix);
    p.fillRect(pix.rect(), levelColourGradient(QPointF(0, 0), QPointF(width, 0)));
    return pix;
}
}  // namespace

WaterfallForm::WaterfallForm(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("WaterfallForm"));
    // Closing this window does not count toward quitting the application.
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(QStringLiteral("3D Representation (Use \"Shift\"+Left Mouse to move the graph)"));
    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    Graph3D = new CWGraph3D;
    Graph3D->setObjectName(QStringLiteral("Graph3D"));
    // The graph takes the stretch, so it grows with the window while the bar and legend keep their
    // size.
    layout->addWidget(Graph3D, 1);
    picColors = new QLabel;
    picColors->setObjectName(QStringLiteral("picColors"));
    // The bar is drawn once here and does not change with the level range; only the labels do.
    picColors->setPixmap(colourBar(300, 16));
    layout->addWidget(picColors, 0, Qt::AlignHCenter);
    auto* legend = new QHBoxLayout;
    // These are placeholder texts that Form_Load replaces through showLevelLegend.
    lblMin = new QLabel(QStringLiteral("0dBm"));
    lblMin->setObjectName(QStringLiteral("lblMin"));
    lblMAX = new QLabel(QStringLiteral("10dBm"));
    lblMAX->setObjectName(QStringLiteral("lblMAX"));
    legend->addStretch(1);
    legend->addWidget(lblMin);
    legend->addSpacing(240);
    legend->addWidget(lblMAX);
    legend->addStretch(1);
    layout->addLayout(legend);
    setCentralWidget(central);
    resize(800, 640);
    // The menus must exist before connectHandlers and Form_Load, both of which use the actions.
    buildMenus();
    connectHandlers();
    Form_Load();
}

void WaterfallForm::buildMenus()
{
    // Makes one menu item with its object name and checkability, and returns the action for the
    // member pointer.
    auto item = [this](QMenu* menu, const char* name, const QString& caption, bool checkable) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(QLatin1String(name));
        a->setCheckable(checkable);
        return a;
    };
    Action = menuBar()->addMenu(QStringLiteral("Action"));
    Action->setObjectName(QStringLiteral("Action"));
    ActionMove = item(Action, "ActionMove", QStringLiteral("Move Graph"), true);
    ActionMarkers = item(Action, "ActionMarkers", QStringLiteral("Set Markers"), true);
    Markers = menuBar()->addMenu(QStringLiteral("Markers"));
    Markers->setObjectName(QStringLiteral("Markers"));
    // Delete Markers, Clear Graph and Reset Graph are plain commands. The other items carry a
    // check mark that the handlers set.
    MarkersDelete = item(Markers, "MarkersDelete", QStringLiteral("Delete Markers"), false);
    View = menuBar()->addMenu(QStringLiteral("View"));
    View->setObjectName(QStringLiteral("View"));
    ViewPerspective = item(View, "ViewPerspective", QStringLiteral("Perspective"), true);
    ViewOrthographic = item(View, "ViewOrthographic", QStringLiteral("Orthographic"), true);
    View->addSeparator();
    ViewWaterfall = item(View, "ViewWaterfall", QStringLiteral("Waterfall"), true);
    ViewSpectrogram = item(View, "ViewSpectrogram", QStringLiteral("Spectrogram"), true);
    View->addSeparator();
    VewClear = item(View, "VewClear", QStringLiteral("Clear Graph"), false);
    ViewReset = item(View, "ViewReset", QStringLiteral("Reset Graph"), false);
}

void WaterfallForm::connectHandlers()
{
    // Graph signals go to the handlers of the same names. The three view signals keep each view's
    // remembered camera up to date.
    connect(Graph3D, &CWGraph3D::KeyDown, this, &WaterfallForm::Graph3D_KeyDown);
    connect(Graph3D, &CWGraph3D::Click, this, &WaterfallForm::Graph3D_Click);
    connect(Graph3D, &CWGraph3D::CursorChange, this, &WaterfallForm::Graph3D_CursorChange);
    connect(Graph3D, &CWGraph3D::ViewRotated, this, &WaterfallForm::Graph3D_ViewRotated);
    connect(Graph3D, &CWGraph3D::ViewTranslated, this, &WaterfallForm::Graph3D_ViewTranslated);
    connect(Graph3D, &CWGraph3D::ViewZoomed, this, &WaterfallForm::Graph3D_ViewZoomed);
    // The handlers set every check themselves (the action has flipped its
    // own mark before it reports the trigger).
    connect(ActionMove, &QAction::triggered, this, &WaterfallForm::ActionMove_Click);
    connect(ActionMarkers, &QAction::triggered, this, &WaterfallForm::ActionMarkers_Click);
    connect(MarkersDelete, &QAction::triggered, this, &WaterfallForm::MarkersDelete_Click);
    connect(ViewPerspective, &QAction::triggered, this, &WaterfallForm::ViewPerspective_Click);
    connect(ViewOrthographic, &QAction::triggered, this, &WaterfallForm::ViewOrthographic_Click);
    connect(ViewWaterfall, &QAction::triggered, this, &WaterfallForm::ViewWaterfall_Click);
    connect(ViewSpectrogram, &QAction::triggered, this, &WaterfallForm::ViewSpectrogram_Click);
    connect(VewClear, &QAction::triggered, this, &WaterfallForm::VewClear_Click);
    connect(ViewReset, &QAction::triggered, this, &WaterfallForm::ViewReset_Click);
}

void WaterfallForm::Graph3D_KeyDown(int keyCode, int /*shift*/)
{
    // Any key other than F1 is ignored.
    if (keyCode != platform::KeyF1)
        return;
    RoboHelp_CSH launcher;
    qint32 command = RoboHelp_CSH::HH_HELP_CONTEXT;
    launcher.RH_ShowHelp(this, HelpFile::PanelcastHelpFile(), command, HelpContextIds::Waterfall);
}

// The registry forgets the instance, so it is not handed out after deletion.
WaterfallForm::~WaterfallForm() { platform::FormInstance<WaterfallForm>::forget(this); }

void WaterfallForm::setLegend(const QString& minimum, const QString& maximum)
{
    lblMin->setText(minimum);
    lblMAX->setText(maximum);
}

void WaterfallForm::showLevelLegend()
{
    // The legend shows the level axis's current limits with its format's unit, e.g. -120 dBm and
    // -20 dBm.
    const Axis3D& level = Graph3D->Axes(kLevelAxis);
    setLegend(TraceScaling::legendText(level.Minimum, level.FormatString),
              TraceScaling::legendText(level.Maximum, level.FormatString));
}

void WaterfallForm::ActionMove_Click()
{
    // Both checks are set by hand so that exactly one mode is checked.
    ActionMove->setChecked(true);
    ActionMarkers->setChecked(false);
    // Leaving marker mode removes only the highest-numbered cursor, and only when there are at
    // least two, so a single cursor stays.
    if (Graph3D->CursorsCount() >= 2)
        Graph3D->CursorsRemove(Graph3D->CursorsCount());
    Graph3D->setTrackMode(Graph3DModel::TrackMove);
}

void WaterfallForm::ActionMarkers_Click()
{
    ActionMarkers->setChecked(true);
    ActionMove->setChecked(false);
    // Entering marker mode adds the cursor that later moves will place. Choosing the mode again
    // adds another cursor.
    Graph3D->CursorsAdd();
    Graph3D->setTrackMode(Graph3DModel::TrackMarkers);
}

void WaterfallForm::Graph3D_Click()
{
    // In move mode a click adds nothing.
    if (ActionMarkers->isChecked())
        Graph3D->CursorsAdd();
}

void WaterfallForm::MarkersDelete_Click()
{
    Graph3D->CursorsRemoveAll();
    // ActiveCursor goes back to none, so setTimeStamps won't address a removed cursor. Marker mode
    // also gets a fresh cursor to place.
    ActiveCursor = 0;
    if (ActionMarkers->isChecked())
        Graph3D->CursorsAdd();
}

void WaterfallForm::Graph3D_CursorChange(int /*cursorIndex*/, double x, double y, double z, int /*plotIndex*/)
{
    PlaceMarker(x, y, z);
}

void WaterfallForm::PlaceMarker(double x, double y, double z)
{
    // The reported cursor index is not used. The highest-numbered cursor is always the one placed,
    // and it becomes the active one.
    const int count = Graph3D->CursorsCount();
    if (count == 0)
        return;
    ActiveCursor = count;
    Cursor3D c = Graph3D->Cursors(count);
    c.X = x;
    c.Y = y;
    c.Z = z;
    // The position is written first, because setTimeStamps reads the cursor back and writes its
    // name.
    Graph3D->setCursorValues(count, c);
    setTimeStamps(true, x);
    // The cursor is re-read so that the name just set survives when the style is written.
    c = Graph3D->Cursors(count);
    c.Color = 0xFFFFFF;
    c.PointColor = 0xFFFFFF;
    c.Style = 0;
    c.PointStyle = 6;
    Graph3D->setCursorValues(count, c);
}

void WaterfallForm::setTimeStamps(bool flag, double x)
{
    // Nothing happens without the flag, or when the active cursor is outside 1..CursorsCount, as
    // after all markers were deleted.
    if (!flag || ActiveCursor < 1 || ActiveCursor > Graph3D->CursorsCount())
        return;
    Cursor3D c = Graph3D->Cursors(ActiveCursor);
    // Looked up by value: the pairs of rows that slid off the axis are gone.
    c.Name = Graph3dOps::rowTimeLabel(*Graph3D, x);
    c.NameVisible = true;
    Graph3D->setCursorValues(ActiveCursor, c);
}

void WaterfallForm::VewClear_Click()
{
    Graph3dOps::ClearWaterfall(*Graph3D);
    // The controller's YVectorVal is reset together with the history, as Form_Unload also does.
    controllerForm().YVectorVal = 0;
}

// Returns the registry's single window, which the front panel uses even while it is hidden.
WaterfallForm& waterfallForm() { return platform::FormInstance<WaterfallForm>::get(); }
bool waterfallFormExists() { return platform::FormInstance<WaterfallForm>::exists(); }
