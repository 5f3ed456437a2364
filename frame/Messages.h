#pragma once

#include <QString>

class QWidget;

namespace quendra {

// The four modal boxes of the suite. Every window shows its texts through here,
// so tests can install a responder that records each message and answers it.
class Messages
{
public:
    enum class Kind { Information, Warning, Error, Confirmation };

    class Responder
    {
    public:
        virtual ~Responder() = default;
        // Returns the answer to a confirmation (true = Yes); ignored otherwise.
        virtual bool respond(Kind kind, const QString &text) = 0;
    };

    static void information(QWidget *parent, const QString &text);
    static void warning(QWidget *parent, const QString &text);
    static void error(QWidget *parent, const QString &text);
    static bool confirm(QWidget *parent, const QString &text);

    // Not owned; nullptr restores the real boxes.
    static void setResponder(Responder *responder);

private:
    static bool show(QWidget *parent, Kind kind, const QString &text);
};

} // namespace quendra
