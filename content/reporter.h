#ifndef KITWRIGHT_REPORTER_H
#define KITWRIGHT_REPORTER_H

// How core operations (conversion, export, generation) tell the user something without showing
// a widget: the window implements this over its dialogs and progress dialog, kitwright-cli over
// standard error. Messages keep the kind, title, text and buttons the user sees.

#include <QString>
#include <QtGlobal>

class Reporter {
public:
    enum class Kind { Information, Warning, Question };

    // The buttons of a message; the values are those of QMessageBox::StandardButton, so the
    // window passes them through unchanged.
    enum Button : quint32 {
        NoButton = 0,
        Ok = 0x00000400,
        Yes = 0x00004000,
        No = 0x00010000,
        Retry = 0x00080000,
        Cancel = 0x00400000,
        Discard = 0x00800000,
    };

    virtual ~Reporter() = default;

    // Shows one message and returns the button chosen (a reporter that cannot ask returns the
    // first of `buttons`).
    virtual Button message(Kind kind, const QString &title, const QString &text,
                           quint32 buttons = Ok) = 0;

    // Progress of a long operation, from 1 to 100. The default ignores it.
    virtual void progress(int value) { Q_UNUSED(value); }
};

#endif
