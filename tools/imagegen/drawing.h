// Shared pieces of kw-imagegen: the canvas, colours, the home-made lettering and the picture
// groups that each topic file draws.
#pragma once

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QRectF>
#include <QString>

#include <utility>
#include <vector>

class QPainter;

namespace imagegen {

using PictureList = std::vector<std::pair<QString, QImage>>;

// The window's own colours.
const QColor accent(0x4c, 0x85, 0xfb);
const QColor iconInk(0xec, 0xec, 0xec);

// A transparent ARGB canvas and a painter set up for smooth vector drawing.
QImage canvas(int width, int height);
void prepare(QPainter &painter);

QPainterPath roundedRect(const QRectF &rect, qreal radius);

// Outline of a word in the monoline lettering: baseline at y = 0, x-height 5 and cap height 7
// units, stroke weight in the same units. Only the letters the pictures need are drawn.
QPainterPath wordOutline(const QString &text, qreal weight);
// The outline scaled so that its cap height is capHeight pixels and centred in box.
QPainterPath wordInBox(const QString &text, qreal weight, qreal capHeight, const QRectF &box);

PictureList padPictures();
PictureList iconPictures();
PictureList logoPictures();

// The application icon, side pixels square.
QImage drawAppIcon(int side);

} // namespace imagegen
