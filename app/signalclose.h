#ifndef KITWRIGHT_SIGNALCLOSE_H
#define KITWRIGHT_SIGNALCLOSE_H

// SIGTERM (a desktop logging out), SIGINT and SIGHUP close a window the way the user's close
// does, so that its close and destruction run (the lists are saved, the temporary folder goes).
// The handler only writes the signal's number into a socket pair; the event loop reads it.

#include <QObject>
#include <QPointer>

class QSocketNotifier;
class QWidget;

class SignalClose : public QObject {
    Q_OBJECT

public:
    // Installs the handlers; a signal that arrives before the event loop runs waits in the
    // socket pair. At most one instance exists at a time.
    explicit SignalClose(QObject *parent = nullptr);
    // Gives the three signals back their default actions.
    ~SignalClose() override;

    // The window to close; a signal before there is one closes the next one set.
    void setWindow(QWidget *window);

private:
    void readSignals();
    void closeWindow();

    QPointer<QWidget> window_;
    QSocketNotifier *notifier_ = nullptr;
    bool pending_ = false;
};

#endif
