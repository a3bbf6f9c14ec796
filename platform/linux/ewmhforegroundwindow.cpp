#include "ewmhforegroundwindow.h"

#include <xcb/res.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace {

xcb_atom_t internAtom(xcb_connection_t *connection, const char *name)
{
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, uint16_t(strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(reply);
    return atom;
}

// The first 32-bit value of a window's property of the given type; false when there is none,
// the window is gone (*gone, when given, says so) or the connection broke.
bool readCardinal(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t property,
    xcb_atom_t type, uint32_t *value, bool *gone = nullptr)
{
    xcb_generic_error_t *error = nullptr;
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, property, type, 0, 1), &error);
    if (gone)
        *gone = error && error->error_code == XCB_WINDOW;
    free(error);
    const bool found = reply && reply->type == type && reply->format == 32
        && xcb_get_property_value_length(reply) >= 4;
    if (found)
        memcpy(value, xcb_get_property_value(reply), 4);
    free(reply);
    return found;
}

// Whether the server speaks X-Resource 1.2, which names a client's process.
bool hasClientIds(xcb_connection_t *connection)
{
    const xcb_query_extension_reply_t *extension = xcb_get_extension_data(connection, &xcb_res_id);
    if (!extension || !extension->present)
        return false;
    xcb_res_query_version_reply_t *reply
        = xcb_res_query_version_reply(connection, xcb_res_query_version(connection, 1, 2), nullptr);
    const bool enough = reply
        && (reply->server_major > 1 || (reply->server_major == 1 && reply->server_minor >= 2));
    free(reply);
    return enough;
}

// The process of the local client that made the window, as the server saw it connect; 0 when
// it cannot tell (a remote client, or the window is gone).
uint32_t clientPid(xcb_connection_t *connection, xcb_window_t window)
{
    xcb_res_client_id_spec_t wanted { window, XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID };
    xcb_generic_error_t *error = nullptr;
    xcb_res_query_client_ids_reply_t *reply = xcb_res_query_client_ids_reply(
        connection, xcb_res_query_client_ids(connection, 1, &wanted), &error);
    free(error);
    uint32_t pid = 0;
    if (reply) {
        for (auto it = xcb_res_query_client_ids_ids_iterator(reply); it.rem && !pid;
             xcb_res_client_id_value_next(&it)) {
            if ((it.data->spec.mask & XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID)
                && xcb_res_client_id_value_value_length(it.data) >= 1)
                pid = *xcb_res_client_id_value_value(it.data);
        }
    }
    free(reply);
    return pid;
}

} // namespace

EwmhForegroundWindow::EwmhForegroundWindow(const QByteArray &display)
    : m_display(display)
{
}

EwmhForegroundWindow::~EwmhForegroundWindow() { disconnectDisplay(); }

qint64 EwmhForegroundWindow::ownerPid()
{
    if (!m_connection && !connectDisplay())
        return 0;
    bool broken = false;
    const qint64 pid = ask(&broken);
    if (!broken)
        return pid;
    // The server went away since the last question (it may have been restarted): once more
    // on a new connection.
    disconnectDisplay();
    if (!connectDisplay())
        return 0;
    const qint64 again = ask(&broken);
    if (broken)
        disconnectDisplay();
    return again;
}

bool EwmhForegroundWindow::connectDisplay()
{
    int screenNumber = 0;
    m_connection
        = xcb_connect(m_display.isEmpty() ? nullptr : m_display.constData(), &screenNumber);
    if (xcb_connection_has_error(m_connection)) {
        disconnectDisplay();
        return false;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
    for (int i = 0; i < screenNumber && screens.rem; ++i)
        xcb_screen_next(&screens);
    if (!screens.rem) {
        disconnectDisplay();
        return false;
    }
    m_root = screens.data->root;
    m_activeWindowAtom = internAtom(m_connection, "_NET_ACTIVE_WINDOW");
    m_pidAtom = internAtom(m_connection, "_NET_WM_PID");
    if (m_activeWindowAtom == XCB_ATOM_NONE || m_pidAtom == XCB_ATOM_NONE) {
        disconnectDisplay();
        return false;
    }
    m_clientIds = hasClientIds(m_connection);
    return true;
}

void EwmhForegroundWindow::disconnectDisplay()
{
    if (m_connection)
        xcb_disconnect(m_connection);
    m_connection = nullptr;
}

qint64 EwmhForegroundWindow::ask(bool *broken)
{
    uint32_t window = XCB_WINDOW_NONE;
    uint32_t pid = 0;
    bool gone = false;
    if (readCardinal(m_connection, m_root, m_activeWindowAtom, XCB_ATOM_WINDOW, &window)
        && window != XCB_WINDOW_NONE
        && !readCardinal(m_connection, window, m_pidAtom, XCB_ATOM_CARDINAL, &pid, &gone) && !gone
        && m_clientIds) {
        // Programs that set no _NET_WM_PID (xmessage, some games and toolkits): the server
        // knows which local process made the window. It answers by the id alone, so only for
        // a window that still exists.
        pid = clientPid(m_connection, window);
    }
    *broken = xcb_connection_has_error(m_connection) != 0;
    return *broken ? 0 : qint64(pid);
}
