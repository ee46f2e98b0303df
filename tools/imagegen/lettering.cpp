// A small monoline sans drawn from lines and arcs, so that the pictures never depend on the
// fonts installed on the build machine. Coordinates: y grows downwards, baseline at 0,
// x-height at -5, cap height at -7, ascender at -7.4.
#include "drawing.h"

#include <QPainterPathStroker>

#include <vector>

namespace imagegen {

namespace {

struct Glyph {
    QPainterPath strokes;
    std::vector<QPointF> dots;
    qreal width = 0;
};

// The shoulder of n, h and r: an arc from the stem over the x-height.
const QRectF shoulder(0, -5, 4.4, 4.8);

Glyph glyph(QChar c)
{
    Glyph g;
    QPainterPath &s = g.strokes;
    switch (c.unicode()) {
    case 'N':
        s.moveTo(0, 0);
        s.lineTo(0, -7);
        s.lineTo(5, 0);
        s.lineTo(5, -7);
        g.width = 5;
        break;
    case 'K':
        s.moveTo(0, 0);
        s.lineTo(0, -7);
        s.moveTo(4.7, -7);
        s.lineTo(0.1, -2.5);
        s.moveTo(1.75, -4.1);
        s.lineTo(4.9, 0);
        g.width = 4.9;
        break;
    case 'o':
        s.addEllipse(QRectF(0, -5, 5, 5));
        g.width = 5;
        break;
    case 'n':
    case 'h':
        s.moveTo(0, 0);
        s.lineTo(0, c == 'h' ? -7.4 : -5);
        s.moveTo(0, -2.6);
        s.arcTo(shoulder, 180, -180);
        s.lineTo(4.4, 0);
        g.width = 4.4;
        break;
    case 'r':
        s.moveTo(0, 0);
        s.lineTo(0, -5);
        s.moveTo(0, -2.6);
        s.arcTo(shoulder, 180, -120);
        g.width = 3.3;
        break;
    case 'e':
        s.moveTo(0, -2.5);
        s.lineTo(5, -2.5);
        s.arcTo(QRectF(0, -5, 5, 5), 0, 312);
        g.width = 5;
        break;
    case 'i':
        s.moveTo(0, 0);
        s.lineTo(0, -5);
        g.dots.push_back(QPointF(0, -6.9));
        g.width = 0;
        break;
    case 't':
        s.moveTo(0.9, -6.6);
        s.lineTo(0.9, -1.2);
        s.quadTo(0.9, 0, 2.3, 0);
        s.moveTo(0, -5);
        s.lineTo(2.6, -5);
        g.width = 2.5;
        break;
    case 'w':
        s.moveTo(0, -5);
        s.lineTo(1.35, 0);
        s.lineTo(2.7, -5);
        s.lineTo(4.05, 0);
        s.lineTo(5.4, -5);
        g.width = 5.4;
        break;
    case 'g':
        s.addEllipse(QRectF(0, -5, 5, 5));
        s.moveTo(5, -5);
        s.lineTo(5, 0.3);
        s.arcTo(QRectF(0, -2.0, 5, 4.6), 0, -150);
        g.width = 5;
        break;
    default:
        g.width = 3;
        break;
    }
    return g;
}

} // namespace

QPainterPath wordOutline(const QString &text, qreal weight)
{
    QPainterPathStroker stroker;
    stroker.setWidth(weight);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    const qreal gap = 1.45 + weight;

    QPainterPath outline;
    outline.setFillRule(Qt::WindingFill);
    qreal x = 0;
    for (const QChar c : text) {
        Glyph g = glyph(c);
        g.strokes.translate(x, 0);
        outline.addPath(stroker.createStroke(g.strokes));
        // The dot of i is a little larger than the stroke so that it reads at small sizes.
        for (const QPointF &dot : g.dots)
            outline.addEllipse(dot + QPointF(x, 0), 0.62 * weight, 0.62 * weight);
        x += g.width + gap;
    }
    return outline.simplified();
}

} // namespace imagegen
