/*
 * The level colour scale is built once as a static stop list running from dark blue through light
 * blue, green and yellow to red.
 */
#include "platform/graph/Graph3DLevelColours.h"

const QGradientStops& levelColourStops()
{
    static const QGradientStops stops{
        {0.0, QColor(0, 0, 140)},
        {0.35, QColor(0, 180, 255)},
        {0.6, QColor(80, 230, 80)},
        {0.8, QColor(255, 255, 0)},
        {1.0, QColor(255, 0, 0)},
    };
    return stops;
}

QLinearGradient levelColourGradient(const QPointF& start, const QPointF& finalStop)
{
    QLinearGradient g(start, finalStop);
    // The shared stops are copied into each new gradient, so changing one gradient never alters
    // the scale.
    g.setStops(levelColourStops());
    return g;
}
