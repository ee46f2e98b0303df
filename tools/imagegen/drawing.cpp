/*
 * Makes blank canvases, sets painters up for smooth drawing, and turns lettering outlines into
 * paths placed in pixel space.
 */
#include "drawing.h"

#include <QPainter>

namespace imagegen {

QImage canvas(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so the fill must come before any painting.
    image.fill(Qt::transparent);
    return image;
}

void prepare(QPainter &painter)
{
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
}

QPainterPath roundedRect(const QRectF &rect, qreal radius)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

QPainterPath wordInBox(const QString &text, qreal weight, qreal capHeight, const QRectF &box)
{
    const QPainterPath word = wordOutline(text, weight);
    // The lettering's cap height is 7 units, so a capHeight of 14 gives a scale of 2.
    const qreal scale = capHeight / 7.0;
    const QRectF bounds = word.boundingRect();
    // Centre on the cap height band, so that descenders do not push the word up.
    const qreal width = bounds.width() * scale;
    QTransform transform;
    transform.translate(box.center().x() - width / 2.0 - bounds.left() * scale,
                        box.center().y() + capHeight / 2.0);
    // The transform set last acts first: points are scaled, then moved, so the translation is in
    // pixels.
    transform.scale(scale, scale);
    return transform.map(word);
}

} // namespace imagegen
