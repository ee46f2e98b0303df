#ifndef KITWRIGHT_DIALOGREPORTER_H
#define KITWRIGHT_DIALOGREPORTER_H

#include "dialogs.h"
#include "reporter.h"

// The window's reporter: core messages become message boxes of the dialog seam.
class DialogReporter : public Reporter {
public:
    explicit DialogReporter(Dialogs &dialogs) : dialogs_(dialogs) {}

    Button message(Kind kind, const QString &title, const QString &text, quint32 buttons) override
    {
        static const Dialogs::Kind kinds[] = {Dialogs::Kind::Information, Dialogs::Kind::Warning,
                                              Dialogs::Kind::Question};
        return Button(quint32(dialogs_.message(kinds[int(kind)], title, text,
                                               QMessageBox::StandardButtons(int(buttons)))));
    }

private:
    Dialogs &dialogs_;
};

#endif
