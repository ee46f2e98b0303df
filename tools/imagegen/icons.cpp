// The icons of the buttons, the branch marks of the trees and the song icons of the pad labels.
// Line icons are drawn on a 24-unit grid with a 2-unit stroke and scaled to their canvas, so
// that all of them share one stroke weight.
#include "drawing.h"

#include <QLinearGradient>
#include <QPainter>
#include <QtMath>

namespace imagegen {

namespace {

// Measured in grid units: on a 64-pixel canvas with a 24-unit grid it becomes about 5.3 pixels.
const qreal stroke = 2.0;

using Draw = void (*)(QPainter &);

// Renders a drawing made on a grid of gridWidth units across the canvas.
QImage render(QSize size, qreal gridWidth, Draw draw)
{
    QImage image = canvas(size.width(), size.height());
    QPainter p(&image);
    prepare(p);
    // Only the width sets the scale, so shapes keep their proportions and a taller canvas gains
    // units downwards: 60 x 100 on a 24-unit grid scales by 2.5 and is 40 units high.
    const qreal scale = size.width() / gridWidth;
    p.scale(scale, scale);
    // Every drawing starts with this pen and no brush, so closed shapes stay outlines unless the
    // drawing sets a brush itself.
    p.setPen(QPen(iconInk, stroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    draw(p);
    return image;
}

void polyline(QPainter &p, std::initializer_list<QPointF> points)
{
    p.drawPolyline(points.begin(), int(points.size()));
}

// The arm is half the length of a bar, and the round caps add half the stroke at each end: with
// arm 3.6 and stroke 2 the sign spans 9.2 units.
void plus(QPainter &p, QPointF centre, qreal arm)
{
    p.drawLine(centre - QPointF(0, arm), centre + QPointF(0, arm));
    p.drawLine(centre - QPointF(arm, 0), centre + QPointF(arm, 0));
}

// The magnifier sits on the white search field, so it is drawn in mid grey.
void drawFind(QPainter &p)
{
    // Changing a copy of the current pen keeps its width and round caps.
    QPen pen = p.pen();
    pen.setColor(QColor(0x86, 0x86, 0x86));
    p.setPen(pen);
    p.drawEllipse(QPointF(10.5, 10.5), 6.5, 6.5);
    // The handle starts about 6.9 units from the lens centre, inside the ring's stroke (5.5 to
    // 7.5), so that the two join without a gap or a stub inside the lens.
    p.drawLine(QPointF(15.4, 15.4), QPointF(20.5, 20.5));
}

void drawNewKit(QPainter &p)
{
    p.drawRoundedRect(QRectF(3.5, 3.5, 17, 17), 4, 4);
    plus(p, QPointF(12, 12), 3.6);
}

void drawAddGroup(QPainter &p)
{
    QPainterPath folder;
    folder.moveTo(2.5, 6.5);
    folder.quadTo(2.5, 4.5, 4.5, 4.5);
    folder.lineTo(9, 4.5);
    folder.lineTo(11, 7);
    folder.lineTo(19.5, 7);
    folder.quadTo(21.5, 7, 21.5, 9);
    folder.lineTo(21.5, 17.5);
    folder.quadTo(21.5, 19.5, 19.5, 19.5);
    folder.lineTo(4.5, 19.5);
    folder.quadTo(2.5, 19.5, 2.5, 17.5);
    folder.closeSubpath();
    p.drawPath(folder);
    // The plus is centred on the folder's body, midway between y = 7 and y = 19.5, and not on the
    // whole outline with its tab.
    plus(p, QPointF(12, 13.25), 3.2);
}

void drawAddFiles(QPainter &p)
{
    QPainterPath page;
    page.moveTo(14, 2.5);
    page.lineTo(6.5, 2.5);
    page.quadTo(4.5, 2.5, 4.5, 4.5);
    page.lineTo(4.5, 19.5);
    page.quadTo(4.5, 21.5, 6.5, 21.5);
    page.lineTo(17.5, 21.5);
    page.quadTo(19.5, 21.5, 19.5, 19.5);
    page.lineTo(19.5, 8);
    // Closing the path draws the slanted edge from (19.5, 8) back to (14, 2.5). The polyline below
    // adds the two inner edges of the folded corner.
    page.closeSubpath();
    p.drawPath(page);
    polyline(p, {{14, 2.5}, {14, 8}, {19.5, 8}});
    plus(p, QPointF(12, 14.5), 3.2);
}

// The handle and the can are open paths that end on the lid line at y = 6.5, so moving the lid
// means moving their end points too.
void drawDelete(QPainter &p)
{
    p.drawLine(QPointF(3.5, 6.5), QPointF(20.5, 6.5));
    QPainterPath handle;
    handle.moveTo(9, 6.5);
    handle.lineTo(9, 4.5);
    handle.quadTo(9, 3, 10.5, 3);
    handle.lineTo(13.5, 3);
    handle.quadTo(15, 3, 15, 4.5);
    handle.lineTo(15, 6.5);
    p.drawPath(handle);
    QPainterPath can;
    can.moveTo(5.5, 6.5);
    can.lineTo(6.5, 19.5);
    can.quadTo(6.6, 21, 8.1, 21);
    can.lineTo(15.9, 21);
    can.quadTo(17.4, 21, 17.5, 19.5);
    can.lineTo(18.5, 6.5);
    p.drawPath(can);
    p.drawLine(QPointF(10, 10.5), QPointF(10, 17));
    p.drawLine(QPointF(14, 10.5), QPointF(14, 17));
}

// A tall key with an arrow; the form shows it at 30 x 50.
void drawMove(QPainter &p, bool up)
{
    QColor frame = iconInk;
    frame.setAlpha(110);
    // The thin, half-transparent pen is for the frame alone; restoring brings back the full stroke
    // for the arrow.
    p.save();
    p.setPen(QPen(frame, 1.6));
    p.drawRoundedRect(QRectF(2, 2, 20, 36), 6, 6);
    p.restore();
    if (!up) {
        // Together these map y to 40 - y, so the tip at 11.5 lands at 28.5. The 40 is the canvas
        // height in units and holds only for a 60 x 100 canvas on a 24-unit grid.
        p.translate(0, 40);
        p.scale(1, -1);
    }
    p.drawLine(QPointF(12, 29), QPointF(12, 11.5));
    polyline(p, {{6.5, 17}, {12, 11.5}, {17.5, 17}});
}

// Draw is a plain function pointer that takes just the painter, so the direction needs a wrapper
// for each value.
void drawUp(QPainter &p)
{
    drawMove(p, true);
}

void drawDown(QPainter &p)
{
    drawMove(p, false);
}

void drawReset(QPainter &p)
{
    const QPointF centre(12, 12.5);
    const qreal radius = 8;
    const qreal start = 90;
    // Qt measures angles counter-clockwise from three o'clock, so a negative sweep from 90 runs
    // clockwise from the top and leaves a gap of 65 degrees.
    const qreal sweep = -295;
    QPainterPath arc;
    const QRectF box(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    // Without this move arcTo would first draw a line from the path's origin to the arc.
    arc.arcMoveTo(box, start);
    arc.arcTo(box, start, sweep);
    p.drawPath(arc);

    // Arrowhead at the end of the arc, along its clockwise tangent.
    const qreal end = qDegreesToRadians(start + sweep);
    // The sine is subtracted because y grows downwards. The end angle of -205 degrees puts the tip
    // near (4.7, 9.1), at the upper left.
    const QPointF tip(centre.x() + radius * qCos(end), centre.y() - radius * qSin(end));
    const QPointF along(qSin(end), qCos(end));
    // A unit vector at right angles to the tangent. Equal steps of 4.2 back and sideways put each
    // barb at 45 degrees to it.
    const QPointF across(-along.y(), along.x());
    const QPointF head = tip + along * 0.8;
    polyline(p, {head - along * 4.2 + across * 4.2, head, head - along * 4.2 - across * 4.2});
}

void drawExport(QPainter &p)
{
    QPainterPath tray;
    tray.moveTo(4, 14.5);
    tray.lineTo(4, 18.5);
    tray.quadTo(4, 20.5, 6, 20.5);
    tray.lineTo(18, 20.5);
    tray.quadTo(20, 20.5, 20, 18.5);
    tray.lineTo(20, 14.5);
    p.drawPath(tray);
    p.drawLine(QPointF(12, 15.5), QPointF(12, 3.5));
    polyline(p, {{7.5, 8}, {12, 3.5}, {16.5, 8}});
}

void drawPrevious(QPainter &p)
{
    p.drawEllipse(QPointF(12, 12), 9.5, 9.5);
    polyline(p, {{8, 13.8}, {12, 9.8}, {16, 13.8}});
}

void drawNext(QPainter &p)
{
    p.drawEllipse(QPointF(12, 12), 9.5, 9.5);
    // The chevron of drawPrevious mirrored about y = 12: 13.8 becomes 10.2 and 9.8 becomes 14.2.
    polyline(p, {{8, 10.2}, {12, 14.2}, {16, 10.2}});
}

// Round player button: accent for play and pause, neutral grey for stop.
void playerDisc(QPainter &p, bool primary)
{
    const QRectF disc(1, 1, 22, 22);
    QLinearGradient fill(disc.topLeft(), disc.bottomLeft());
    if (primary) {
        fill.setColorAt(0, accent.lighter(118));
        fill.setColorAt(1, accent.darker(128));
    } else {
        fill.setColorAt(0, QColor(92, 92, 98));
        fill.setColorAt(1, QColor(60, 60, 65));
    }
    p.setPen(QPen(QColor(0, 0, 0, 110), 0.5));
    p.setBrush(fill);
    p.drawEllipse(disc);
    QLinearGradient rim(disc.topLeft(), disc.bottomLeft());
    rim.setColorAt(0, QColor(255, 255, 255, 90));
    // The last stop's colour carries on past it, so the lower half of the rim stays clear.
    rim.setColorAt(0.5, QColor(255, 255, 255, 0));
    p.setPen(QPen(QBrush(rim), 0.6));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(disc.adjusted(0.6, 0.6, -0.6, -0.6));
    // The white pen and brush are left set for the symbol that the caller draws next. The pen also
    // rounds and slightly enlarges a shape, so drawPause and drawStop switch it off.
    p.setPen(QPen(Qt::white, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::white);
}

void drawPlay(QPainter &p)
{
    playerDisc(p, true);
    // The corners average to (12, 12), the disc's centre. Centring the bounding box instead would
    // shift the triangle to the left.
    const QPointF triangle[] = {{9.6, 7.6}, {9.6, 16.4}, {16.8, 12}};
    p.drawPolygon(triangle, 3);
}

void drawPause(QPainter &p)
{
    playerDisc(p, true);
    p.setPen(Qt::NoPen);
    // The bars span 8.1 to 10.9 and 13.1 to 15.9, symmetric about x = 12.
    p.drawRoundedRect(QRectF(8.1, 7.5, 2.8, 9), 0.9, 0.9);
    p.drawRoundedRect(QRectF(13.1, 7.5, 2.8, 9), 0.9, 0.9);
}

void drawStop(QPainter &p)
{
    playerDisc(p, false);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(8.4, 8.4, 7.2, 7.2), 1.2, 1.2);
}

void branchPen(QPainter &p)
{
    p.setPen(QPen(QColor(214, 214, 218), 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

void drawBranchOpen(QPainter &p)
{
    branchPen(p);
    polyline(p, {{11, 13.5}, {16, 18.5}, {21, 13.5}});
}

void drawBranchClosed(QPainter &p)
{
    branchPen(p);
    // The open mark with x and y swapped, so both have the same size and centre at (16, 16).
    polyline(p, {{13.5, 11}, {18.5, 16}, {13.5, 21}});
}

// Two beamed notes, laid out in whole pixels for each size so that the stems stay crisp even
// at 8 pixels.
QImage drawSong(int size)
{
    QImage image = canvas(size, size);
    QPainter p(&image);
    prepare(p);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(170, 200, 255));

    const qreal s = size;
    const qreal radiusX = s * 0.175;
    const qreal radiusY = s * 0.13;
    // Sizes 8, 10 and 12 get a one-pixel stem, 14 and 16 a two-pixel one.
    const qreal stemWidth = size >= 14 ? 2 : 1;
    const qreal beam = qRound(s * 0.19);
    const QPointF heads[] = {{s * 0.28, s * 0.76}, {s * 0.74, s * 0.66}};
    // Adding 0.0 turns qRound's int into a floating-point value, since a braced list rejects the
    // narrowing from int to qreal.
    const qreal tops[] = {qRound(s * 0.17) + 0.0, qRound(s * 0.06) + 0.0};
    QPointF stemTops[2];
    for (int i = 0; i < 2; ++i) {
        const QPointF head = heads[i];
        // The tilt applies to the note head alone; the stem after the restore must stay upright.
        p.save();
        p.translate(head);
        p.rotate(-22);
        p.drawEllipse(QPointF(0, 0), radiusX, radiusY);
        p.restore();
        // Rounding puts the stem's right edge on a whole pixel: at size 8 the first head gives
        // 3.54, so the stem covers x = 3 to 4.
        const qreal right = qRound(head.x() + radiusX * 0.93);
        p.drawRect(QRectF(right - stemWidth, tops[i], stemWidth, head.y() - tops[i]));
        // The beam runs from the outer edge of the left stem to the outer edge of the right one,
        // covering both: x = 3 to 7 at size 8.
        stemTops[i] = QPointF(i == 0 ? right - stemWidth : right, tops[i]);
    }
    const QPointF bar[] = {stemTops[0], stemTops[1], stemTops[1] + QPointF(0, beam),
                           stemTops[0] + QPointF(0, beam)};
    p.drawPolygon(bar, 4);
    return image;
}

} // namespace

// The first item of each pair is the file name that the picture is saved under, so changing it
// renames the output.
PictureList iconPictures()
{
    const QSize button(64, 64);
    const QSize player(70, 70);
    PictureList pictures = {
        {QStringLiteral("find.png"), render(button, 24, drawFind)},
        {QStringLiteral("newGroup.png"), render(button, 24, drawNewKit)},
        {QStringLiteral("addGroup.png"), render(button, 24, drawAddGroup)},
        {QStringLiteral("new.png"), render(button, 24, drawAddFiles)},
        {QStringLiteral("delete.png"), render(button, 24, drawDelete)},
        {QStringLiteral("up.png"), render(QSize(60, 100), 24, drawUp)},
        {QStringLiteral("down.png"), render(QSize(60, 100), 24, drawDown)},
        {QStringLiteral("reset.png"), render(button, 24, drawReset)},
        {QStringLiteral("export1.png"), render(button, 24, drawExport)},
        {QStringLiteral("previous.png"), render(button, 24, drawPrevious)},
        {QStringLiteral("next.png"), render(button, 24, drawNext)},
        {QStringLiteral("play4.png"), render(player, 24, drawPlay)},
        {QStringLiteral("pause2.png"), render(player, 24, drawPause)},
        {QStringLiteral("stop.png"), render(player, 24, drawStop)},
        {QStringLiteral("bt_expand.png"), render(QSize(32, 32), 32, drawBranchOpen)},
        {QStringLiteral("bt_close.png"), render(QSize(32, 32), 32, drawBranchClosed)},
    };
    // A single arg call replaces both %1 marks, so 8 gives song8x8.png.
    for (int size : {8, 10, 12, 14, 16})
        pictures.emplace_back(QStringLiteral("song%1x%1.png").arg(size), drawSong(size));
    return pictures;
}

} // namespace imagegen
