/*
 * Decides which fields of a user record the acting user may change when creating or editing one.
 * forCreation builds rules from the acting group alone. forEditing first refuses two cases: anyone
 * else editing the general administrator, and a non-administrator editing an administrator;
 * otherwise it returns rules with an empty refusal.
 */
#include "UserRules.h"

using namespace Qt::StringLiterals;

namespace quendra {

UserRules UserRules::forCreation(int actingGroup)
{
    UserRules rules;
    rules.enabledEditable = true;
    if (actingGroup == AdministratorGroup) {
        rules.groupChoosable = true;
        rules.restrictionsEnabled = true;
    } else if (actingGroup == AuditorGroup) {
        // An auditor creates users with the restriction fields locked, while any other
        // non-administrator group keeps the default true.
        rules.restrictionsEnabled = false;
    }
    return rules;
}

UserEditDecision UserRules::forEditing(int actingUser, int actingGroup, int targetUser,
                                       int targetGroup)
{
    if (targetUser == GeneralAdministrator && actingUser != GeneralAdministrator)
        return {std::nullopt,
                u"Solo el Administrador General del Sistema Puede EDITARSE a si Mismo"_s};
    UserRules rules;
    if (actingGroup == AdministratorGroup) {
        // The general administrator editing itself gets group, enabled and restriction fields all
        // locked.
        const bool general = targetUser == GeneralAdministrator;
        rules.groupChoosable = !general;
        rules.enabledEditable = !general;
        rules.restrictionsEnabled = !general;
        return {rules, {}};
    }
    if (targetGroup == AdministratorGroup)
        return {std::nullopt, u"Solo un Administrador Puede EDITAR a Otro"_s};
    // A non-administrator editing another non-administrator changes none of these fields and must
    // give the old password.
    rules.groupChoosable = false;
    rules.enabledEditable = false;
    rules.restrictionsEnabled = false;
    rules.oldPasswordRequired = true;
    return {rules, {}};
}

} // namespace quendra
