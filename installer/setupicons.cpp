/*
 * Maps installer button identifiers to the application's icon resources by casting their numeric
 * value.
 */
#include "setupicons.h"

#include "icontheme.h"

// Only the last shared value is compared, so the order of the earlier ones must be kept equal by
// hand.
static_assert(int(SetupIconId::Refresh) == int(IconId::Refresh),
    "the installer's button pictures share the application's identifiers");

QIcon setupIcon(SetupIconId id, bool classicIcons, const QIcon &explorerIcon)
{
    if (id == SetupIconId::ShellProgram)
        return explorerIcon;
    if (int(id) < int(SetupIconId::Ok) || int(id) > int(SetupIconId::Refresh))
        return QIcon();
    // The installer's first seven identifiers are the application's first seven.
    return QIcon(
        iconResourcePath(classicIcons ? IconTheme::Classic : IconTheme::Modern, IconId(int(id))));
}
