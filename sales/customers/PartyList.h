#pragma once

#include "PartyOrigin.h"
#include "SalesMainWindow.h"
#include "site/EditableList.h"

namespace quendra {

// The customer and company windows: besides the menu, an order screen opens
// them to add the record its order needs, and gets the saved record's id back.
class PartyList : public EditableList
{
    Q_OBJECT
public:
    struct OrderTexts
    {
        // Shown when an order screen asks while another edit is in progress.
        QString busy;
        // The window closes once it has handed the record back.
        bool closeAfterHandback = false;
    };

    PartyList(MainWindowBase *main, Options options, OrderTexts orderTexts,
              QWidget *parent = nullptr);

    PartyOrigin origin() const { return m_handback.origin(); }

protected:
    // The open window of this kind, or a new one tied to its menu entry; null
    // when the user's group may not open it.
    template <class Window>
    static Window *windowForOrder(SalesMainWindow &main, const QString &entryName)
    {
        if (!main.allowGroup(GroupLimit))
            return nullptr;
        auto *window = main.findChild<Window *>();
        if (window) {
            bringForward(window);
        } else {
            window = new Window(&main);
            main.openTied(main.entry(entryName), window);
        }
        return window;
    }
    // Starts adding a record for an order screen; false (the user told) while
    // another edit is in progress.
    bool startForOrder(PartyHandback handback);

    // Subclasses that override these call them too.
    void editEnded(bool saved) override;
    void afterCommit(const QVariant &key, bool created) override;

private:
    static constexpr int GroupLimit = 5;
    static void bringForward(QWidget *window);

    OrderTexts m_orderTexts;
    PartyHandback m_handback;
};

} // namespace quendra
