#ifndef KITWRIGHT_DIALOGS_H
#define KITWRIGHT_DIALOGS_H

#include <QMessageBox>
#include <QString>
#include <QStringList>

class QWidget;

// The one seam through which the window shows message boxes, file dialogs and input dialogs.
// The window owns one instance; tests replace it with a scripted one that records every call.
class Dialogs {
public:
    enum class Kind { Information, Warning, Question };

    virtual ~Dialogs() = default;

    // A message box of the given kind; returns the button the user pressed.
    virtual QMessageBox::StandardButton
    message(Kind kind, const QString &title, const QString &text,
            QMessageBox::StandardButtons buttons = QMessageBox::Ok,
            QMessageBox::StandardButton defaultButton = QMessageBox::NoButton) = 0;

    // A one-line text input; returns the text (empty when cancelled) and sets *ok.
    virtual QString getText(const QString &title, const QString &label,
                            const QString &initialText = QString(), bool *ok = nullptr) = 0;

    virtual QStringList getOpenFileNames(const QString &caption, const QString &dir,
                                         const QString &filter) = 0;
    virtual QString getOpenFileName(const QString &caption, const QString &dir,
                                    const QString &filter) = 0;
    virtual QString getSaveFileName(const QString &caption, const QString &dir,
                                    const QString &filter) = 0;
    virtual QString getExistingDirectory(const QString &caption, const QString &dir) = 0;

    // Shorthands for the common boxes.
    void information(const QString &title, const QString &text)
    {
        message(Kind::Information, title, text, QMessageBox::Ok);
    }
    void warning(const QString &title, const QString &text,
                 QMessageBox::StandardButtons buttons = QMessageBox::Ok)
    {
        message(Kind::Warning, title, text, buttons);
    }
};

// The real Qt dialogs, parented to the window.
class QtDialogs : public Dialogs {
public:
    explicit QtDialogs(QWidget *parent) : parent_(parent) {}

    QMessageBox::StandardButton message(Kind kind, const QString &title, const QString &text,
                                        QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton) override;
    QString getText(const QString &title, const QString &label, const QString &initialText,
                    bool *ok) override;
    QStringList getOpenFileNames(const QString &caption, const QString &dir,
                                 const QString &filter) override;
    QString getOpenFileName(const QString &caption, const QString &dir,
                            const QString &filter) override;
    QString getSaveFileName(const QString &caption, const QString &dir,
                            const QString &filter) override;
    QString getExistingDirectory(const QString &caption, const QString &dir) override;

private:
    QWidget *parent_;
};

#endif
