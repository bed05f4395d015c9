#pragma once
// The waterfall window: the history of drawn traces in the 3-D graph
// Graph3D, shown as a waterfall (perspective) or a spectrogram (from above,
// orthographic), with markers named by their row's time and a colour bar
// with the level range. Created hidden on first use, when it reads
// "3dgraph.ini" (the axes and each view's camera); the front panel's traces
// address its graph even while it is hidden, and the shutdown calls
// Form_Unload, which writes the file. The close box only hides it.
// GUI thread only.
#include <QMainWindow>

class CWGraph3D;
class QAction;
class QLabel;
class QMenu;

class WaterfallForm : public QMainWindow {
    Q_OBJECT
public:
    explicit WaterfallForm(QWidget* parent = nullptr);
    ~WaterfallForm() override;

    // Reads "3dgraph.ini" (writing a first one when there is none) and
    // opens the view it names. Run once, by the constructor.
    void Form_Load();
    // Called by the front panel's unload: clears the history and writes
    // "3dgraph.ini"; the window stays loaded.
    void Form_Unload();
    // F1 on the graph opens the waterfall's help topic.
    void Graph3D_KeyDown(int keyCode, int shift);
    // The colour bar's two ends.
    void setLegend(const QString& minimum, const QString& maximum);

    void ActionMove_Click();
    void ActionMarkers_Click();
    void MarkersDelete_Click();
    void ViewPerspective_Click();
    void ViewOrthographic_Click();
    void ViewWaterfall_Click();
    void ViewSpectrogram_Click();
    void VewClear_Click();
    void ViewReset_Click();
    void Graph3D_Click();
    void Graph3D_CursorChange(int cursorIndex, double x, double y, double z, int plotIndex);
    void PlaceMarker(double x, double y, double z);
    // Names the active marker after the time of row x.
    void setTimeStamps(bool flag, double x);
    void Graph3D_ViewRotated(double latitude, double longitude);
    void Graph3D_ViewTranslated(double x, double y, double z);
    void Graph3D_ViewZoomed(double distance);

    // The trace history (time, frequency, level).
    CWGraph3D* Graph3D = nullptr;
    QMenu* Action = nullptr;
    QAction* ActionMove = nullptr;
    QAction* ActionMarkers = nullptr;
    QMenu* Markers = nullptr;
    QAction* MarkersDelete = nullptr;
    QMenu* View = nullptr;
    QAction* ViewPerspective = nullptr;
    QAction* ViewOrthographic = nullptr;
    QAction* ViewWaterfall = nullptr;
    QAction* ViewSpectrogram = nullptr;
    QAction* VewClear = nullptr;
    QAction* ViewReset = nullptr;
    QLabel* picColors = nullptr;
    QLabel* lblMin = nullptr;
    QLabel* lblMAX = nullptr;

    // Whether each view's remembered camera part is valid.
    bool RotationWSet = false;
    bool TranslationWSet = false;
    bool TranslationSSet = false;
    bool DistanceWSet = false;
    bool DistanceSSet = false;
    // The marker the last cursor move placed (1-based; 0 none).
    int ActiveCursor = 0;

Q_SIGNALS:
    // Raised each time Form_Unload has run.
    void formUnloaded();

private:
    void buildMenus();
    void connectHandlers();
    // The legend from the level axis's range and format.
    void showLevelLegend();
    static QString iniPath();
};

WaterfallForm& waterfallForm();
bool waterfallFormExists();
