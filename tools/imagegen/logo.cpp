// The logo: a 3 x 3 pad emblem with the word mark for the window's logo label, and the emblem
// alone on a dark tile for the window icon and the desktop's application icons.
#include "drawing.h"

#include <QLinearGradient>
#include <QPainter>

namespace imagegen {

namespace {

// Nine small pads in box; the middle one lit in the accent colour.
void drawEmblem(QPainter &p, const QRectF &box)
{
    const qreal gap = box.width() * 0.09;
    const qreal cell = (box.width() - 2 * gap) / 3.0;
    const qreal radius = cell * 0.24;
    p.setPen(Qt::NoPen);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const QRectF pad(box.left() + column * (cell + gap), box.top() + row * (cell + gap),
                             cell, cell);
            QLinearGradient fill(pad.topLeft(), pad.bottomLeft());
            if (row == 1 && column == 1) {
                fill.setColorAt(0, accent.lighter(125));
                fill.setColorAt(1, accent);
            } else {
                fill.setColorAt(0, QColor(255, 255, 255));
                fill.setColorAt(1, QColor(214, 216, 222));
            }
            p.setBrush(fill);
            p.drawPath(roundedRect(pad, radius));
        }
    }
}

QImage drawLogo()
{
    const QSize size(240, 48);
    QImage image = canvas(size.width(), size.height());
    QPainter p(&image);
    prepare(p);
    drawEmblem(p, QRectF(6, 6, 36, 36));

    const qreal weight = 1.25;
    const QPainterPath word = wordOutline(QStringLiteral("Kitwright"), weight);
    const QRectF bounds = word.boundingRect();
    const QRectF room(54, 4, size.width() - 58, size.height() - 8);
    const qreal scale = qMin(room.width() / bounds.width(), room.height() / bounds.height());
    QTransform place;
    // Cap height and descender share the room; the word sits centred on it.
    place.translate(room.left() - bounds.left() * scale,
                    room.center().y() - (bounds.top() + bounds.height() / 2.0) * scale);
    place.scale(scale, scale);
    p.setBrush(Qt::white);
    p.drawPath(place.map(word));
    return image;
}

} // namespace

// The emblem on its dark tile, designed on a 128-pixel grid and scaled to side pixels.
QImage drawAppIcon(int side)
{
    QImage image = canvas(side, side);
    QPainter p(&image);
    prepare(p);
    const qreal grid = 128;
    p.scale(side / grid, side / grid);
    const QRectF tile(4, 4, grid - 8, grid - 8);
    QLinearGradient fill(tile.topLeft(), tile.bottomLeft());
    fill.setColorAt(0, QColor(64, 66, 72));
    fill.setColorAt(1, QColor(30, 31, 35));
    p.setPen(QPen(QColor(12, 12, 14), 2));
    p.setBrush(fill);
    p.drawPath(roundedRect(tile, 26));
    QLinearGradient bevel(tile.topLeft(), tile.bottomLeft());
    bevel.setColorAt(0, QColor(255, 255, 255, 60));
    bevel.setColorAt(0.4, QColor(255, 255, 255, 0));
    p.setPen(QPen(QBrush(bevel), 2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(roundedRect(tile.adjusted(3, 3, -3, -3), 23));
    drawEmblem(p, tile.adjusted(22, 22, -22, -22));
    return image;
}

PictureList logoPictures()
{
    return {
        {QStringLiteral("logo.png"), drawLogo()},
        {QStringLiteral("logo.ico"), drawAppIcon(128)},
    };
}

} // namespace imagegen
