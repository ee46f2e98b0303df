/*
 * Draws the sound's outline with the played part in another colour, and turns clicks into seek
 * requests. Setters change peaks_ or position_ and schedule a repaint; paintEvent() works out
 * everything else from the current size, so resizing needs no extra state.
 */
#include "waveformview.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {

const QColor kPlayed(0x4C, 0x85, 0xFB); // the slider's colour for the part already played
const QColor kAhead(200, 200, 200);

} // namespace

WaveformView::WaveformView(QWidget *parent) : QWidget(parent)
{
    setMinimumHeight(40);
    setMaximumHeight(48);
    setCursor(Qt::PointingHandCursor);
    setToolTip(QCoreApplication::translate("MainWindow", "Click to play from here"));
}

void WaveformView::setPeaks(const WaveformPeaks &peaks)
{
    peaks_ = peaks;
    // Set directly, since setPosition(0) would return early when the position is already 0.
    position_ = 0;
    update();
}

void WaveformView::clear()
{
    setPeaks(WaveformPeaks());
}

void WaveformView::setPosition(qint64 ms)
{
    if (ms == position_)
        return;
    position_ = ms;
    update();
}

qint64 WaveformView::timeAt(int x) const
{
    if (width() <= 0)
        return 0;
    // Multiplied before dividing to keep precision: 2000 ms over 400 pixels gives 500 ms at x =
    // 100.
    return std::clamp<qint64>(durationMs() * x / width(), 0, durationMs());
}

void WaveformView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const int w = width();
    const int h = height();
    const qreal middle = h / 2.0;
    p.setPen(QColor(255, 255, 255, 60));
    p.drawLine(QPointF(0, middle), QPointF(w, middle));
    const int columns = peaks_.low.size();
    if (!peaks_.ok || columns == 0 || w <= 0)
        return;
    const qint64 duration = durationMs();
    const int playedX = duration > 0 ? int(position_ * w / duration) : 0;
    // The full 16-bit range fits the height less two pixels: at height 48, a sample of 32767
    // reaches about 23 pixels above the middle.
    const qreal scale = (h - 2) / 65536.0;
    // Each pixel column draws the lowest and highest sample of the stretches that it covers.
    for (int x = 0; x < w; ++x) {
        const int first = int(qint64(x) * columns / w);
        // At least one stretch per pixel, even when there are fewer stretches than pixels: 100
        // over 400 pixels gives x = 5 the range 1 to 2. With 1000, x = 1 covers 2 to 4.
        const int last = std::max(first + 1, int(qint64(x + 1) * columns / w));
        int lo = 32767, hi = -32768;
        for (int c = first; c < last && c < columns; ++c) {
            if (peaks_.high[c] < peaks_.low[c])
                continue;
            lo = std::min<int>(lo, peaks_.low[c]);
            hi = std::max<int>(hi, peaks_.high[c]);
        }
        // The inverted start values survive when no stretch held samples, so the column stays
        // blank.
        if (hi < lo)
            continue;
        p.setPen(x < playedX ? kPlayed : kAhead);
        p.drawLine(QPointF(x + 0.5, middle - hi * scale), QPointF(x + 0.5, middle - lo * scale));
    }
    p.setPen(Qt::white);
    p.drawLine(QPointF(playedX + 0.5, 0), QPointF(playedX + 0.5, h));
}

void WaveformView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !peaks_.ok) {
        QWidget::mousePressEvent(event);
        return;
    }
    const qint64 ms = timeAt(event->pos().x());
    // The marker jumps at once, without waiting for whoever handles the signal.
    setPosition(ms);
    emit seekRequested(ms);
}
