#pragma once
// The colour scale of the level axis, low level at 0 to high level at 1.
// The spectrogram colours its surface with it and the waterfall window
// paints its colour bar with it, so the bar always reads the surface.
// GUI thread only.
#include <QGradientStops>
#include <QLinearGradient>

// The scale's stops, from 0 (axis minimum) to 1 (axis maximum).
const QGradientStops& levelColourStops();

// The scale laid out from start (axis minimum) to finalStop (maximum).
QLinearGradient levelColourGradient(const QPointF& start, const QPointF& finalStop);
