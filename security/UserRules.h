#pragma once

#include <QString>
#include <optional>

namespace quendra {

struct UserEditDecision;

// Which parts of a user record the logged-in user may change. Group 1 are the
// administrators; user 1 is the general administrator of the system.
struct UserRules
{
    static constexpr int AdministratorGroup = 1;
    static constexpr int AuditorGroup = 2;
    static constexpr int GeneralAdministrator = 1;
    // The group every user created by a non-administrator lands in.
    static constexpr int DefaultGroup = 2;
    static constexpr int MinPasswordLength = 8; // as its message says

    bool groupChoosable = false;
    bool restrictionsEnabled = true; // "Ventas Locales" / "Ventas Delivery"
    bool enabledEditable = true;     // "Habiltado"
    bool oldPasswordRequired = false;

    static UserRules forCreation(int actingGroup);
    // The rules for editing, or the message that refuses it.
    static UserEditDecision forEditing(int actingUser, int actingGroup, int targetUser,
                                       int targetGroup);
};

struct UserEditDecision
{
    std::optional<UserRules> rules;
    QString refusal;
};

} // namespace quendra
