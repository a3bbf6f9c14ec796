#pragma once

#include <QIcon>
#include <QString>

// The Qt style both programs use: the native Vista style where Qt has it (Windows), Fusion
// elsewhere.
QString appStyleName();

// Sets the application's style; call before the first window is created. False when Qt could
// not create the style (the platform default stays).
bool selectAppStyle();

// The program's own icon in every size the program embeds (each program embeds its own
// under the same resource folder); empty when none is embedded.
QIcon programIcon();
