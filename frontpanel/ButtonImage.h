#pragma once
// The pictures of the hard keys, by the image list's key names: "freq_y",
// "span_y", "ampl_y", "band_y", "sweep_y", "trace_y", "meas_y", "track_y",
// "marker_y" for a key at rest, the same names ending "_b" for the key of the
// open menu. Drawn by the program; an unknown key gives an empty picture.
// GUI thread only.
#include <QPixmap>
#include <QString>

class QAbstractButton;

QPixmap ButtonImage(const QString& key);

// Shows the picture of that key on a button and keeps the key's name on it,
// so the picture shown can be told by name.
void setButtonPicture(QAbstractButton* button, const QString& key);
QString buttonPicture(const QAbstractButton* button);
