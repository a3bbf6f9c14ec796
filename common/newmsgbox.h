#pragma once

#include <QMessageBox>

// The message box of both programs: its buttons are at least 75 × 25 and its margins and the
// gap above the button row are 12, all multiplied by the display scale.
class NewMsgBox : public QMessageBox
{
    Q_OBJECT

public:
    explicit NewMsgBox(QWidget *parent);

    // The scale taken from the screen at construction.
    int displayScale() const { return m_displayScale; }

protected:
    // Sizes the buttons on every resize; margins and spacings only on the first.
    void resizeEvent(QResizeEvent *event) override;

private:
    void keepInformativeLinesWhole();

    int m_displayScale;
    bool m_adjusted = false;
};
