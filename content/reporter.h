#ifndef KITWRIGHT_REPORTER_H
#define KITWRIGHT_REPORTER_H

// The messages of the program and how core operations (conversion, export, generation) tell the
// user something without showing a widget: the window implements Reporter over its dialogs,
// kitwright-cli over standard error. Library operations return the same messages for the window
// to show. Messages keep the kind, title, text and buttons the user sees.

#include <QCoreApplication>
#include <QString>
#include <QtGlobal>

// One message box: its kind, title, text and buttons. Title and text are already translated.
struct UserMessage {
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

    Kind kind = Kind::Information;
    QString title;
    QString text;
    quint32 buttons = Ok; // Button values or-ed together

    // No message: nothing to show.
    bool isNull() const { return title.isEmpty() && text.isEmpty(); }
};

// The answer of whatever cannot ask: the first of `buttons` (the lowest value), NoButton for
// none.
inline UserMessage::Button firstButton(quint32 buttons)
{
    return UserMessage::Button(buttons & (~buttons + 1u));
}

// A text translated in the window's catalogue context. Callers mark a source text that is not
// passed literally with QT_TRANSLATE_NOOP("MainWindow", ...) so that lupdate finds it.
inline QString mainWindowTr(const char *sourceText)
{
    return QCoreApplication::translate("MainWindow", sourceText);
}

class Reporter {
public:
    virtual ~Reporter() = default;

    // Shows one message and returns the button chosen (a reporter that cannot ask returns
    // firstButton of the message's buttons).
    virtual UserMessage::Button message(const UserMessage &message) = 0;

    // Progress of a long operation, from 1 to 100. The default ignores it.
    virtual void progress(int value) { Q_UNUSED(value); }

    // Whether the user has asked the operation to stop (a Cancel, a close of the window); asked
    // on the thread that runs the operation. The default never stops.
    virtual bool cancelled() { return false; }
};

#endif
