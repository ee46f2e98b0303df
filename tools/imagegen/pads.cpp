// The pad pictures (9 pads at 198 x 132, the six small pads of the external triggers and foot
// switches at 146 x 48) and the background of the pad area. Every pad is a dark housing rim
// around a rubber face; the face colour tells the state, white labels go on top of it.
#include "drawing.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

namespace imagegen {

namespace {

enum class Face { Idle, Empty, Assigned };

struct PadLook {
    QSize size;
    Face face;
    bool split;
    bool badge;
};

struct FaceColours {
    QColor top;
    QColor bottom;
};

FaceColours faceColours(Face face)
{
    switch (face) {
    case Face::Idle:
        return {QColor(63, 64, 68), QColor(49, 50, 54)};
    case Face::Empty:
        return {QColor(72, 73, 78), QColor(55, 56, 61)};
    case Face::Assigned:
        break;
    }
    return {QColor(60, 86, 134), QColor(36, 53, 88)};
}

void drawShadow(QPainter &p, const QRectF &rim, qreal radius)
{
    p.setPen(Qt::NoPen);
    for (int i = 3; i >= 1; --i) {
        const qreal grow = i * 0.8;
        p.setBrush(QColor(0, 0, 0, 28));
        p.drawPath(roundedRect(rim.adjusted(-grow, -grow + 1.5, grow, grow + 1.5), radius + grow));
    }
}

void drawRim(QPainter &p, const QRectF &rim, qreal radius)
{
    QLinearGradient body(rim.topLeft(), rim.bottomLeft());
    body.setColorAt(0, QColor(36, 36, 40));
    body.setColorAt(1, QColor(19, 19, 21));
    p.setPen(QPen(QColor(8, 8, 9, 220), 1.0));
    p.setBrush(body);
    p.drawPath(roundedRect(rim.adjusted(0.5, 0.5, -0.5, -0.5), radius));

    // A faint bevel light on the upper edge of the housing.
    QLinearGradient bevel(rim.topLeft(), rim.bottomLeft());
    bevel.setColorAt(0, QColor(255, 255, 255, 40));
    bevel.setColorAt(0.35, QColor(255, 255, 255, 0));
    p.setPen(QPen(QBrush(bevel), 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawPath(roundedRect(rim.adjusted(1.5, 1.5, -1.5, -1.5), radius - 1));
}

void drawFace(QPainter &p, const QRectF &face, qreal radius, Face kind)
{
    const FaceColours colours = faceColours(kind);
    const QPainterPath outline = roundedRect(face, radius);

    QLinearGradient body(face.topLeft(), face.bottomLeft());
    body.setColorAt(0, colours.top);
    body.setColorAt(1, colours.bottom);
    p.setPen(Qt::NoPen);
    p.setBrush(body);
    p.drawPath(outline);

    // Soft sheen from above, as on a matte rubber surface.
    p.save();
    p.setClipPath(outline);
    QRadialGradient sheen(QPointF(face.center().x(), face.top()), face.width() * 0.62);
    sheen.setColorAt(0, QColor(255, 255, 255, kind == Face::Assigned ? 34 : 26));
    sheen.setColorAt(1, QColor(255, 255, 255, 0));
    p.setBrush(sheen);
    p.drawRect(face);
    p.restore();

    // Light upper edge and darker lower edge give the face its raised look.
    QLinearGradient edge(face.topLeft(), face.bottomLeft());
    edge.setColorAt(0, QColor(255, 255, 255, 70));
    edge.setColorAt(0.45, QColor(255, 255, 255, 0));
    edge.setColorAt(0.7, QColor(0, 0, 0, 0));
    edge.setColorAt(1, QColor(0, 0, 0, 90));
    p.setPen(QPen(QBrush(edge), 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(roundedRect(face.adjusted(0.6, 0.6, -0.6, -0.6), radius - 0.6));

    if (kind == Face::Assigned) {
        QColor ring = accent;
        ring.setAlpha(150);
        p.setPen(QPen(ring, 1.4));
        p.drawPath(roundedRect(face.adjusted(-1.2, -1.2, 1.2, 1.2), radius + 1.2));
    }
}

// A groove across the middle of the face: the pad holds two sounds, one above and one below.
void drawSplit(QPainter &p, const QRectF &face)
{
    const qreal y = face.center().y();
    const qreal inset = face.width() * 0.07;
    const qreal left = face.left() + inset;
    const qreal right = face.right() - inset;
    QLinearGradient fade(QPointF(left, 0), QPointF(right, 0));
    auto line = [&](qreal at, const QColor &colour, qreal width) {
        QColor clear = colour;
        clear.setAlpha(0);
        fade.setStops({{0, clear}, {0.12, colour}, {0.88, colour}, {1, clear}});
        p.setPen(QPen(QBrush(fade), width, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(QPointF(left, at), QPointF(right, at));
    };
    line(y - 0.5, QColor(8, 12, 24, 215), 3.0);
    line(y + 1.6, QColor(170, 200, 255, 115), 1.0);
}

void drawBadge(QPainter &p, const QRectF &face)
{
    const qreal height = qRound(qMin(face.height() * 0.5, 26.0));
    const qreal width = qRound(height * 2.7);
    const QRectF badge(face.center().x() - width / 2.0, face.center().y() - height / 2.0, width,
                       height);
    p.setPen(QPen(QColor(255, 255, 255, 46), 1.0));
    p.setBrush(QColor(16, 16, 18, 120));
    // The word on the badge is the cell's label, so that it follows the window's language.
    p.drawPath(roundedRect(badge, height / 2.0));
}

QImage drawPad(const PadLook &look)
{
    QImage image = canvas(look.size.width(), look.size.height());
    QPainter p(&image);
    prepare(p);
    const bool small = look.size.height() < 80;
    const qreal radius = small ? 10 : 16;
    const qreal bezel = small ? 3 : 4;
    const QRectF rim(2, 1, look.size.width() - 4, look.size.height() - 4.5);
    const QRectF face = rim.adjusted(bezel, bezel, -bezel, -bezel);

    drawShadow(p, rim, radius);
    drawRim(p, rim, radius);
    drawFace(p, face, radius - bezel + 1, look.face);
    if (look.split)
        drawSplit(p, face);
    if (look.badge)
        drawBadge(p, face);
    return image;
}

// Stretched over the whole pad area, so only smooth gradients.
QImage drawBackground()
{
    const QSize size(320, 240);
    QImage image = canvas(size.width(), size.height());
    QPainter p(&image);
    prepare(p);
    const QRectF all(QPointF(0, 0), size);
    QLinearGradient base(all.topLeft(), all.bottomLeft());
    base.setColorAt(0, QColor(45, 46, 50));
    base.setColorAt(1, QColor(30, 31, 34));
    p.fillRect(all, base);
    QRadialGradient glow(QPointF(all.center().x(), all.height() * 0.3), all.width() * 0.7);
    glow.setColorAt(0, QColor(255, 255, 255, 14));
    glow.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillRect(all, glow);
    return image;
}

} // namespace

PictureList padPictures()
{
    const QSize pad(198, 132);
    const QSize smallPad(146, 48);
    return {
        {QStringLiteral("none.png"), drawPad({pad, Face::Idle, false, false})},
        {QStringLiteral("nNone.png"), drawPad({pad, Face::Empty, false, true})},
        {QStringLiteral("s4.png"), drawPad({pad, Face::Assigned, false, false})},
        {QStringLiteral("s3.png"), drawPad({pad, Face::Assigned, true, false})},
        {QStringLiteral("ex_none.png"), drawPad({smallPad, Face::Idle, false, false})},
        {QStringLiteral("exNone.png"), drawPad({smallPad, Face::Empty, false, true})},
        {QStringLiteral("exBlank.png"), drawPad({smallPad, Face::Assigned, false, false})},
        {QStringLiteral("backGround.png"), drawBackground()},
    };
}

} // namespace imagegen
