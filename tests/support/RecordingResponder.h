/*
 * Captures every message as a kind-and-text pair in shown while it is alive. Construction installs
 * it as the Messages responder and destruction sets that back to null.
 */
#pragma once

#include "frame/Messages.h"

#include <QList>
#include <QPair>
#include <QStringList>

// Records every message a window shows and answers confirmations from a script.
class RecordingResponder : public quendra::Messages::Responder
{
public:
    RecordingResponder() { quendra::Messages::setResponder(this); }
    ~RecordingResponder() override { quendra::Messages::setResponder(nullptr); }

    bool respond(quendra::Messages::Kind kind, const QString &text) override
    {
        shown.append({kind, text});
        // Scripted answers are used first in, first out; once they run out, every confirmation
        // gets defaultAnswer.
        return answers.isEmpty() ? defaultAnswer : answers.takeFirst();
    }

    QStringList texts() const
    {
        QStringList out;
        for (const auto &m : shown)
            out << m.second;
        return out;
    }
    bool saw(quendra::Messages::Kind kind, const QString &text) const
    {
        // Needs an exact match of both kind and whole text.
        return shown.contains({kind, text});
    }
    void clear() { shown.clear(); }

    QList<QPair<quendra::Messages::Kind, QString>> shown;
    QList<bool> answers;
    bool defaultAnswer = true;
};
