#pragma once

#include <QList>

class QAbstractButton;

// The display scale: an integer percentage (100, 125, 150 or 200) by which the kit multiplies
// every hand-made size, margin and spacing.

// The scale for a logical resolution in dots per inch: below 120 gives 100, 120 to 143 gives
// 125, 144 to 191 gives 150, 192 and above 200. Never fails.
int displayScaleForDpi(int dpi);

// The scale of the primary screen, from the larger of its logical horizontal and vertical
// resolutions; 100 when there is no screen (no GUI application).
int screenDisplayScale();

// value × scale / 100 in integers, truncating toward zero.
int scaledBy(int value, int scale);

// A spacing scaled; a negative spacing means "the style decides" and stays so.
int scaledSpacing(int spacing, int scale);

// Gives all buttons the same minimum size: at least 75 scaled wide, or the widest size hint,
// and 25 scaled high. Returns the common width.
int equalizeButtons(const QList<QAbstractButton *> &buttons, int scale);
