#pragma once

class QLabel;
class QWidget;

// The product heading both pages carry: name and version large, bold and italic, and
// "<name> Installation" below it, both sized from the page's font.
void setPageTitles(const QWidget &page, QLabel *title, QLabel *title2);

// The maker's logo in the page's corner, at the display scale (percent).
void setPageLogo(QLabel *logo, int displayScale);
