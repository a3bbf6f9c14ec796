// Times a program's start on an X display: from its exec until a window of the given title is
// mapped (viewable), then ends the program with SIGTERM and waits for it.
//   kelvaro_mapwait TITLE TIMEOUT_MS PROGRAM [ARGS...]
// Prints the milliseconds on stdout; exit status 1 when no such window came in time.
#include <xcb/xcb.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>

extern char **environ;

namespace {

// The 0 asks the server to create the atom if no client has used the name yet. XCB_ATOM_NONE
// therefore means that the request itself failed.
xcb_atom_t atom(xcb_connection_t *c, const char *name)
{
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return result;
}

// Empty when the window is gone, lacks the property, or holds it in another type, for which the
// server sends no data. The length of 256 counts 32-bit units, so at most 1024 bytes of a title
// are compared.
std::string title(xcb_connection_t *c, xcb_window_t w, xcb_atom_t property, xcb_atom_t type)
{
    xcb_get_property_reply_t *reply
        = xcb_get_property_reply(c, xcb_get_property(c, 0, w, property, type, 0, 256), nullptr);
    std::string result;
    if (reply && reply->type != XCB_ATOM_NONE)
        result.assign(static_cast<const char *>(xcb_get_property_value(reply)),
            size_t(xcb_get_property_value_length(reply)));
    std::free(reply);
    return result;
}

// Whether w or a window below it has the title and is viewable.
bool shown(xcb_connection_t *c, xcb_window_t w, const std::string &wanted, xcb_atom_t netName,
    xcb_atom_t utf8)
{
    // Searches depth first, because a window manager may put the program's window inside a frame
    // of its own. The UTF-8 name is tried first, then the older WM_NAME.
    if (title(c, w, netName, utf8) == wanted
        || title(c, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING) == wanted) {
        xcb_get_window_attributes_reply_t *attributes
            = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr);
        // Viewable means that the window and all its ancestors are mapped. A window with the right
        // title that is not viewable yet does not end the search; its children are still tried.
        const bool viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(attributes);
        if (viewable)
            return true;
    }
    // A window can vanish during the walk. Its reply is then null, and it counts as not shown.
    xcb_query_tree_reply_t *tree = xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr);
    if (!tree)
        return false;
    const xcb_window_t *children = xcb_query_tree_children(tree);
    bool found = false;
    for (int i = 0; i < xcb_query_tree_children_length(tree) && !found; ++i)
        found = shown(c, children[i], wanted, netName, utf8);
    std::free(tree);
    return found;
}

} // namespace

int main(int argc, char *argv[])
{
    // Status 2 means that the measurement never started, 1 that it ran without finding the window.
    if (argc < 4) {
        std::fprintf(stderr, "usage: kelvaro_mapwait TITLE TIMEOUT_MS PROGRAM [ARGS...]\n");
        return 2;
    }
    const std::string wanted = argv[1];
    const auto timeout = std::chrono::milliseconds(std::atoi(argv[2]));
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "mapwait: no X display\n");
        return 2;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const xcb_atom_t netName = atom(c, "_NET_WM_NAME");
    const xcb_atom_t utf8 = atom(c, "UTF8_STRING");
    // Every window a window manager frames, or a client maps at the top, is announced here.
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    // Selected and flushed before the program starts, so that even its first mapping is reported.
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);

    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    if (posix_spawnp(&child, argv[3], nullptr, nullptr, argv + 3, environ) != 0) {
        std::fprintf(stderr, "mapwait: cannot start %s\n", argv[3]);
        return 2;
    }
    bool found = false;
    auto elapsed = std::chrono::steady_clock::duration();
    pollfd fd { xcb_get_file_descriptor(c), POLLIN, 0 };
    while (!found) {
        elapsed = std::chrono::steady_clock::now() - start;
        if (elapsed > timeout)
            break;
        // Wakes after 20 ms without events, so the timeout is checked even on a quiet display. A
        // signal that interrupts the wait is no reason to stop.
        if (poll(&fd, 1, 20) < 0 && errno != EINTR)
            break;
        // Empties the whole queue before looking, so a burst of map events costs one walk of the
        // window tree.
        bool mapped = false;
        while (xcb_generic_event_t *event = xcb_poll_for_event(c)) {
            // The top bit of the type only marks events sent by another client, so it is masked
            // off.
            mapped = mapped || (event->response_type & 0x7f) == XCB_MAP_NOTIFY;
            std::free(event);
        }
        if (xcb_connection_has_error(c))
            break;
        if (mapped && shown(c, root, wanted, netName, utf8)) {
            // Taken again after the walk, so the printed time includes the search that found the
            // window.
            elapsed = std::chrono::steady_clock::now() - start;
            found = true;
        }
    }
    // Reached whether or not the window came, so the program is ended and reaped in both cases.
    kill(child, SIGTERM);
    int status = 0;
    waitpid(child, &status, 0);
    xcb_disconnect(c);
    if (!found) {
        std::fprintf(stderr, "mapwait: no window \"%s\" within %s ms\n", argv[1], argv[2]);
        return 1;
    }
    std::printf("%.1f\n", std::chrono::duration<double, std::milli>(elapsed).count());
    return 0;
}
