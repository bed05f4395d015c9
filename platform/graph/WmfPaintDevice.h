#pragma once
// A paint device that records what a painter draws into a Windows metafile:
// lines, polygons, rectangles, paths (as polygons) and text (also turned),
// with their pens, brushes and fonts, cut to the painter's clip rectangle;
// pictures are left out. One pixel is one
// metafile unit (1/96 inch). GUI thread only.
#include "platform/graph/WmfWriter.h"

#include <QPaintDevice>
#include <memory>

class WmfPaintEngine;

class WmfPaintDevice : public QPaintDevice {
public:
    explicit WmfPaintDevice(const QSize& size);
    ~WmfPaintDevice() override;

    QPaintEngine* paintEngine() const override;
    // The metafile; call after the painter has ended.
    QByteArray finish();

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    QSize m_size;
    WmfWriter m_writer;
    std::unique_ptr<WmfPaintEngine> m_engine;
};
