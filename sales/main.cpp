/*
 * Starts the sales program through runProgram, whose factory builds the main window with the sales
 * window openers and the party forms.
 */
#include "SalesMainWindow.h"
#include "app/AllSalesWindows.h"
#include "customers/MasterDataWindows.h"

#include "frame/ProgramRunner.h"

int main(int argc, char **argv)
{
    return quendra::runProgram(argc, argv, [] {
        auto *window = new quendra::SalesMainWindow;
        window->setWindowOpeners(quendra::allSalesWindows());
        window->setPartyForms(quendra::masterDataPartyForms());
        return window;
    });
}
