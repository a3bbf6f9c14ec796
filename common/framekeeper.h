#pragma once

class QFrame;

// At a fractional device pixel ratio (150 %) a scroll area's children, rounded outward to whole
// pixels, paint over the last row and column of its frame: the bottom and right lines vanish.
// This draws the frame once more above the children, at such ratios only.
void keepFrameAboveChildren(QFrame *frame);
