// The waterfall window's two views, its camera memory and "3dgraph.ini".
#include "frontpanel/WaterfallForm.h"

#include "frontpanel/ControllerForm.h"
#include "frontpanel/Graph3dOps.h"
#include "link/common/StringOp.h"
#include "platform/graph/CWGraph3D.h"
#include "platform/programfolder.h"
#include "platform/runtime/VbRuntime.h"
#include "platform/store/ProfileFile.h"

#include <QAction>
#include <QFileInfo>

namespace {
constexpr int kLevelAxis = 3;
// The fixed waterfall angle. The reset uses it, and ViewWaterfall_Click turns the graph back to it
// on every switch.
constexpr double kWaterfallLatitude = 58;
constexpr double kWaterfallLongitude = -325;
constexpr double kResetDistance = 2.8;
// The spectrogram's distance after a reset, kept apart from the waterfall's 2.8.
constexpr double kResetSpectrogramDistance = 0.92;
constexpr double kResetTranslation[3] = {6.6149042722513, 5.32275199885264, 3.29047348804768};
// Taken off the distance on each switch to orthographic, so 2.8 becomes 1.0.
constexpr double kOrthographicStep = 1.8;

const char* const kTranslationKeys[3] = {"TransX", "TransY", "TransZ"};

// A number as the file holds it: the standard decimal text without blank.
QString numberText(double v) { return vb::Str(v).trimmed(); }

// A missing key returns current, so an incomplete file leaves the graph's present values in place.
double readNumber(const QString& file, const char* section, const char* key, double current)
{
    const std::optional<QString> text = ProfileFile::ReadString(file, QLatin1String(section), QLatin1String(key));
    return text ? StringOp::ParseDouble(*text) : current;
}

void writeNumber(const QString& file, const char* section, const char* key, double v)
{
    ProfileFile::WriteString(file, QLatin1String(section), QLatin1String(key), numberText(v));
}

// ViewSettings order: 0 latitude, 1 longitude, 2 distance, and 3 to 5 translation x, y, z.
Graph3dOps::ViewSettings cameraOf(const Graph3DModel& g)
{
    return {g.ViewLatitude(),     g.ViewLongitude(),    g.ViewDistance(),
            g.ViewTranslationX(), g.ViewTranslationY(), g.ViewTranslationZ()};
}

void setTranslation(Graph3DModel& g, const Graph3dOps::ViewSettings& s)
{
    g.setViewTranslationX(s[3]);
    g.setViewTranslationY(s[4]);
    g.setViewTranslationZ(s[5]);
}

// Distance is set last, after rotation and translation.
void setCamera(Graph3DModel& g, const Graph3dOps::ViewSettings& s)
{
    g.setViewLatitude(s[0]);
    g.setViewLongitude(s[1]);
    setTranslation(g, s);
    g.setViewDistance(s[2]);
}
}  // namespace

QString WaterfallForm::iniPath() { return platform::writableProgramFilePath(QStringLiteral("3dgraph.ini")); }

void WaterfallForm::Form_Load()
{
    // The checks start in waterfall view and move mode. The view switch below corrects them when
    // the file asks for the spectrogram.
    ActionMove->setChecked(true);
    ViewPerspective->setChecked(true);
    ViewWaterfall->setChecked(true);
    ActionMarkers->setChecked(false);
    ViewOrthographic->setChecked(false);
    ViewSpectrogram->setChecked(false);
    const QString file = iniPath();
    // Without a file, the reset installs defaults and writes the axes and both translations, so
    // the reads below find at least those.
    if (!QFileInfo::exists(file))
        ViewReset_Click();
    CWGraph3D& g = *Graph3D;
    const char* const axes[3] = {"Axis1", "Axis2", "Axis3"};
    // Each axis gets its limits from the file, keeping the graph's own where the file has none.
    for (int a = 1; a <= 3; ++a) {
        const double min = readNumber(file, axes[a - 1], "min", g.Axes(a).Minimum);
        const double max = readNumber(file, axes[a - 1], "max", g.Axes(a).Maximum);
        g.SetMinMax(a, min, max);
    }
    auto readSet = [&](const char* rotation, const char* translation, const char* distance) {
        Graph3dOps::ViewSettings s;
        s[0] = readNumber(file, rotation, "Latitude", g.ViewLatitude());
        s[1] = readNumber(file, rotation, "Longitude", g.ViewLongitude());
        s[3] = readNumber(file, translation, "TransX", g.ViewTranslationX());
        s[4] = readNumber(file, translation, "TransY", g.ViewTranslationY());
        s[5] = readNumber(file, translation, "TransZ", g.ViewTranslationZ());
        s[2] = readNumber(file, distance, "Zoom", g.ViewDistance());
        return s;
    };
    // Both views fall back to the same current camera, since nothing changes the graph between the
    // two reads.
    Graph3dOps::SpectrogramViewSettings = readSet("RotationS", "TranslationS", "DistanceS");
    Graph3dOps::WaterfallViewSettings = readSet("RotationW", "TranslationW", "DistanceW");
    // All flags are set so that the view switch restores the values just read instead of capturing
    // the graph's.
    RotationWSet = TranslationWSet = TranslationSSet = DistanceWSet = DistanceSSet = true;
    // Without a Mode key the current SpectrogramView flag decides. Any nonzero value selects the
    // spectrogram.
    const double view = readNumber(file, "Mode", "View", Graph3dOps::SpectrogramView ? 1 : 0);
    if (view != 0) {
        setCamera(g, Graph3dOps::SpectrogramViewSettings);
        ViewSpectrogram_Click();
    } else {
        setCamera(g, Graph3dOps::WaterfallViewSettings);
        ViewWaterfall_Click();
    }
    // A Zoom in the Distance section, when present, overrides the distance the view switch chose.
    g.setViewDistance(readNumber(file, "Distance", "Zoom", g.ViewDistance()));
    Graph3dOps::StoreViewSettings(g, false);
    showLevelLegend();
}

void WaterfallForm::Form_Unload()
{
    // The history is cleared and YVectorVal reset, as in VewClear_Click, before the settings are
    // saved.
    Graph3dOps::ClearWaterfall(*Graph3D);
    controllerForm().YVectorVal = 0;
    const QString file = iniPath();
    const Graph3dOps::ViewSettings& w = Graph3dOps::WaterfallViewSettings;
    const Graph3dOps::ViewSettings& s = Graph3dOps::SpectrogramViewSettings;
    // The mode is saved as 1 or 0, which Form_Load compares against 0.
    ProfileFile::WriteString(file, QStringLiteral("Mode"), QStringLiteral("View"),
                             Graph3dOps::SpectrogramView ? QStringLiteral("1") : QStringLiteral("0"));
    writeNumber(file, "DistanceW", "Zoom", w[2]);
    writeNumber(file, "DistanceS", "Zoom", s[2]);
    writeNumber(file, "RotationW", "Latitude", w[0]);
    writeNumber(file, "RotationW", "Longitude", w[1]);
    writeNumber(file, "RotationS", "Latitude", s[0]);
    writeNumber(file, "RotationS", "Longitude", s[1]);
    // Translation slots 3 to 5 go to TransX, TransY and TransZ.
    for (int i = 0; i < 3; ++i)
        writeNumber(file, "TranslationW", kTranslationKeys[i], w[std::size_t(3 + i)]);
    for (int i = 0; i < 3; ++i)
        writeNumber(file, "TranslationS", kTranslationKeys[i], s[std::size_t(3 + i)]);
    const char* const axes[3] = {"Axis1", "Axis2", "Axis3"};
    for (int a = 1; a <= 3; ++a) {
        writeNumber(file, axes[a - 1], "Max", Graph3D->Axes(a).Maximum);
        writeNumber(file, axes[a - 1], "Min", Graph3D->Axes(a).Minimum);
    }
    // Listeners learn that the file has been written; the window itself stays loaded.
    Q_EMIT formUnloaded();
}

void WaterfallForm::ViewReset_Click()
{
    CWGraph3D& g = *Graph3D;
    // Reset limits are 0..12 for axis 1 and 0..10 for axes 2 and 3. The same values are written to
    // the file below.
    g.SetMinMax(1, 0, 12);
    g.SetMinMax(2, 0, 10);
    g.SetMinMax(3, 0, 10);
    g.setViewLatitude(kWaterfallLatitude);
    g.setViewLongitude(kWaterfallLongitude);
    g.setViewDistance(kResetDistance);
    g.setViewTranslationX(kResetTranslation[0]);
    g.setViewTranslationY(kResetTranslation[1]);
    g.setViewTranslationZ(kResetTranslation[2]);
    g.setProjection(Graph3DModel::Perspective);
    // Both views start from the reset camera; only the spectrogram's distance differs.
    Graph3dOps::SpectrogramViewSettings = cameraOf(g);
    Graph3dOps::SpectrogramViewSettings[2] = kResetSpectrogramDistance;
    Graph3dOps::WaterfallViewSettings = cameraOf(g);
    Graph3dOps::SpectrogramView = false;
    const QString file = iniPath();
    writeNumber(file, "Axis1", "Max", 12);
    writeNumber(file, "Axis1", "Min", 0);
    writeNumber(file, "Axis2", "Max", 10);
    writeNumber(file, "Axis2", "Min", 0);
    writeNumber(file, "Axis3", "Max", 10);
    writeNumber(file, "Axis3", "Min", 0);
    // No rotation or distance keys are written here, so a following Form_Load reads those from the
    // graph's reset camera.
    for (const char* section : {"TranslationW", "TranslationS"})
        for (int i = 0; i < 3; ++i)
            writeNumber(file, section, kTranslationKeys[i], kResetTranslation[i]);
    // Only the checks change here. The view handlers are not run, and the Set flags keep their
    // values.
    ViewWaterfall->setChecked(true);
    ViewPerspective->setChecked(true);
    ViewSpectrogram->setChecked(false);
    ViewOrthographic->setChecked(false);
}

void WaterfallForm::ViewPerspective_Click()
{
    ViewPerspective->setChecked(true);
    ViewOrthographic->setChecked(false);
    Graph3dOps::SetGraphProjection(*Graph3D, true);
}

void WaterfallForm::ViewOrthographic_Click()
{
    ViewPerspective->setChecked(false);
    ViewOrthographic->setChecked(true);
    // The step is applied on every call, even when the view is already orthographic, so each call
    // moves the camera in again.
    Graph3D->setViewDistance(Graph3D->ViewDistance() - kOrthographicStep);
    Graph3dOps::SetGraphProjection(*Graph3D, false);
}

void WaterfallForm::ViewSpectrogram_Click()
{
    CWGraph3D& g = *Graph3D;
    Graph3dOps::ViewSettings& s = Graph3dOps::SpectrogramViewSettings;
    ViewWaterfall->setChecked(false);
    ViewSpectrogram->setChecked(true);
    Graph3dOps::SpectrogramView = true;
    ViewOrthographic_Click();
    // The spectrogram is viewed with latitude and longitude 0, whatever rotation was remembered.
    g.setViewLatitude(0);
    g.setViewLongitude(0);
    // A remembered distance overrides the orthographic step. Otherwise the stepped distance
    // becomes the remembered one, e.g. 2.8 - 1.8 = 1.0.
    if (DistanceSSet) {
        g.setViewDistance(s[2]);
    } else {
        s[2] = g.ViewDistance();
        DistanceSSet = true;
    }
    if (TranslationSSet)
        setTranslation(g, s);
    // The whole current camera, including the 0,0 rotation, becomes the spectrogram's settings.
    s = cameraOf(g);
    for (int i = 1; i <= g.PlotsCount(); ++i)
        g.setPlotStyle(i, 4);
    // Clearing the waterfall's translation flag makes the next waterfall switch keep and capture
    // the graph's current translation.
    TranslationWSet = false;
    g.setAxisTicks(kLevelAxis, false, false);
}

void WaterfallForm::ViewWaterfall_Click()
{
    CWGraph3D& g = *Graph3D;
    Graph3dOps::ViewSettings& w = Graph3dOps::WaterfallViewSettings;
    ViewWaterfall->setChecked(true);
    ViewSpectrogram->setChecked(false);
    Graph3dOps::SpectrogramView = false;
    ViewPerspective_Click();
    // Each camera part is restored when remembered and otherwise captured from the graph. Rotation
    // and distance count as remembered from then on.
    if (RotationWSet) {
        g.setViewLatitude(w[0]);
        g.setViewLongitude(w[1]);
    } else {
        w[0] = g.ViewLatitude();
        w[1] = g.ViewLongitude();
    }
    RotationWSet = true;
    if (DistanceWSet)
        g.setViewDistance(w[2]);
    else
        w[2] = g.ViewDistance();
    DistanceWSet = true;
    if (TranslationWSet)
        setTranslation(g, w);
    // The settings are stored before the fixed angle is applied, so w keeps the remembered
    // rotation while the graph shows 58, -325.
    w = cameraOf(g);
    g.setViewLatitude(kWaterfallLatitude);
    g.setViewLongitude(kWaterfallLongitude);
    for (int i = 1; i <= g.PlotsCount(); ++i)
        g.setPlotStyle(i, 1);
    // As in the spectrogram switch, the other view takes its translation from the graph on its
    // next switch.
    TranslationSSet = false;
}

// Rotations go to the settings of the view in use. Only the waterfall has a rotation flag, because
// the spectrogram switch always sets 0,0 itself.
void WaterfallForm::Graph3D_ViewRotated(double latitude, double longitude)
{
    if (Graph3dOps::SpectrogramView) {
        Graph3dOps::SpectrogramViewSettings[0] = latitude;
        Graph3dOps::SpectrogramViewSettings[1] = longitude;
    } else {
        Graph3dOps::WaterfallViewSettings[0] = latitude;
        Graph3dOps::WaterfallViewSettings[1] = longitude;
        RotationWSet = true;
    }
}

void WaterfallForm::Graph3D_ViewTranslated(double x, double y, double z)
{
    Graph3dOps::ViewSettings& s =
        Graph3dOps::SpectrogramView ? Graph3dOps::SpectrogramViewSettings : Graph3dOps::WaterfallViewSettings;
    s[3] = x;
    s[4] = y;
    s[5] = z;
    (Graph3dOps::SpectrogramView ? TranslationSSet : TranslationWSet) = true;
}

// A zoom marks the active view's distance as remembered, so the next switch to that view restores
// it.
void WaterfallForm::Graph3D_ViewZoomed(double distance)
{
    (Graph3dOps::SpectrogramView ? Graph3dOps::SpectrogramViewSettings : Graph3dOps::WaterfallViewSettings)[2] =
        distance;
    (Graph3dOps::SpectrogramView ? DistanceSSet : DistanceWSet) = true;
}
