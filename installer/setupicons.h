#pragma once

#include <QIcon>

// The installer's icon table: identifiers in the order its wizard asks for them.
enum class SetupIconId { Ok, Cancel, Close, Exit, Prev, Next, Refresh, ShellProgram };

// The picture for identifier id: the first seven from the classic set when classicIcons is
// true, else from the modern set; ShellProgram gives explorerIcon. A value outside the
// enumeration gives an empty icon.
QIcon setupIcon(SetupIconId id, bool classicIcons, const QIcon &explorerIcon);
