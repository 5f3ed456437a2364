#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

namespace quendra {

// Which screen opened the customer or company window: the menu, or one of the
// three order screens that wait for the record to apply it to their order.
enum class PartyOrigin { Menu = 0, Local = 1, Delivery = 2, InProcess = 3 };

// Hands a saved customer's or company's id back to the order screen that
// asked for it. The screen may have closed meanwhile: then nothing is called.
class PartyHandback
{
public:
    using Callback = std::function<void(int id)>;

    PartyHandback() = default;
    // `screen` (may be null) is the order screen whose life the callback
    // depends on.
    PartyHandback(PartyOrigin origin, QObject *screen, Callback callback)
        : m_origin(origin), m_screen(screen), m_guarded(screen != nullptr),
          m_callback(std::move(callback))
    {
    }

    PartyOrigin origin() const { return m_origin; }
    bool pending() const { return m_origin != PartyOrigin::Menu; }
    // Calls back once (when the screen still lives) and returns to the menu origin.
    void deliver(int id)
    {
        const Callback callback = std::move(m_callback);
        const bool alive = !m_guarded || !m_screen.isNull();
        *this = {};
        if (callback && alive)
            callback(id);
    }

private:
    PartyOrigin m_origin = PartyOrigin::Menu;
    QPointer<QObject> m_screen;
    bool m_guarded = false;
    Callback m_callback;
};

} // namespace quendra
