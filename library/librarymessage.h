#ifndef KITWRIGHT_LIBRARYMESSAGE_H
#define KITWRIGHT_LIBRARYMESSAGE_H

#include <QString>

// A message the window shows for a library operation: box kind, title, text and buttons.
// Titles and texts are already translated (context "MainWindow").
struct LibraryMessage {
    enum class Kind { Information, Warning, Question };
    enum class Buttons { Ok, Yes, YesNo, OkNo };

    Kind kind = Kind::Information;
    QString title;
    QString text;
    Buttons buttons = Buttons::Ok;

    bool isNull() const { return title.isEmpty() && text.isEmpty(); }
};

// The text translated in the window's catalogue context.
QString libraryTr(const char *sourceText);

LibraryMessage libraryMessage(LibraryMessage::Kind kind, const char *title, const QString &text,
                              LibraryMessage::Buttons buttons);

#endif
