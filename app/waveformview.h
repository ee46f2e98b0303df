#ifndef KITWRIGHT_WAVEFORMVIEW_H
#define KITWRIGHT_WAVEFORMVIEW_H

// The outline of the previewed sound under the play buttons, with the play position moving
// across it. A click asks to play from the clicked point.

#include "waveformpeaks.h"

#include <QWidget>

class WaveformView : public QWidget {
    Q_OBJECT
public:
    explicit WaveformView(QWidget *parent = nullptr);

    // Shows the outline (an unreadable one shows nothing) and puts the position at its start.
    void setPeaks(const WaveformPeaks &peaks);
    void clear();
    bool hasPeaks() const { return peaks_.ok; }
    const WaveformPeaks &peaks() const { return peaks_; }
    qint64 durationMs() const { return peaks_.durationMs(); }

    void setPosition(qint64 ms);
    qint64 position() const { return position_; }

    // The time shown at x, from 0 at the left edge to the duration at the right one.
    qint64 timeAt(int x) const;

signals:
    void seekRequested(qint64 ms);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    WaveformPeaks peaks_;
    qint64 position_ = 0;
};

#endif
