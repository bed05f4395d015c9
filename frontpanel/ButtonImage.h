#pragma once
// The pictures of the hard keys, by the image list's key names: "freq_y",
// "span_y", "ampl_y", "band_y", "sweep_y", "trace_y", "meas_y", "track_y",
// "marker_y" for a key at rest, the same names ending "_b" for the key of the
// open menu. Drawn by the program; an unknown key gives an empty picture.
// GUI thread only.
#include <QPixmap>
#include <QString>

QPixmap ButtonImage(const QString& key);
