#pragma once

#include "foregroundwindow.h"

#include <QByteArray>

#include <cstdint>

struct xcb_connection_t;

// The EWMH answer: the root window's _NET_ACTIVE_WINDOW, then that window's _NET_WM_PID, or, for
// a window without one, the process of the client that made it (X-Resource). The X connection
// is opened on first use and opened again after it broke.
class EwmhForegroundWindow : public ForegroundWindow
{
public:
    // display: an X display name; empty means $DISPLAY.
    explicit EwmhForegroundWindow(const QByteArray &display = QByteArray());
    ~EwmhForegroundWindow() override;
    qint64 ownerPid() override;

private:
    bool connectDisplay();
    void disconnectDisplay();
    // 0 when there is no answer; *broken tells a lost connection from a missing property.
    qint64 ask(bool *broken);

    QByteArray m_display;
    xcb_connection_t *m_connection = nullptr;
    uint32_t m_root = 0;
    uint32_t m_activeWindowAtom = 0;
    uint32_t m_pidAtom = 0;
    bool m_clientIds = false;
};
