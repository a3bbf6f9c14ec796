/* A minimal X session manager for the session-end test: it takes clients over ICE, and on a
 * "shutdown" line on its standard input asks every client to save itself for a logout, then
 * tells it to die once it is done. It prints what happens, one line per event, and ends when
 * its standard input closes.
 *
 * First line printed: SESSION_MANAGER=<network ids>. */

#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>

#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

/* Runs a single-threaded poll loop over standard input, the ICE listening sockets and the open ICE
   connections, and lets SMlib callbacks do the session work. A connection first enters conns
   through watchConnection, and enters clients once newClient accepts it for session management. A
   "shutdown" line sets shuttingDown and sends a save request to each client; the answers come back
   later through IceProcessMessages, where saveYourselfDone sends the die message. Callbacks run
   while messages are being processed and may change both arrays, so the loop works on copies and
   checks them again. */
#define MAX_CLIENTS 16

static SmsConn clients[MAX_CLIENTS];
static int clientCount;
/* Every open ICE connection, including those not yet set up as a client. */
static IceConn conns[MAX_CLIENTS];
static int connCount;

/* ICElib calls this for both opening and closing, so conns follows IceCloseConnection without the
   callers touching it. Removal moves the last entry into the gap, so the order of conns is not
   kept. */
static void watchConnection(
    IceConn conn, IcePointer data, Bool opening, IcePointer *watchData)
{
    (void)data;
    (void)watchData;
    if (opening) {
        if (connCount < MAX_CLIENTS)
            conns[connCount++] = conn;
        return;
    }
    for (int i = 0; i < connCount; ++i) {
        if (conns[i] == conn) {
            conns[i] = conns[--connCount];
            return;
        }
    }
}

/* Must run before the ICE connection is closed, because SmsCleanUp still works on that connection.
   Does nothing for a connection that never became a client. The last client fills the gap, which
   is why the loop returns right after changing the array. */
static void dropClientOf(IceConn ice)
{
    for (int i = 0; i < clientCount; ++i) {
        if (SmsGetIceConnection(clients[i]) == ice) {
            SmsCleanUp(clients[i]);
            clients[i] = clients[--clientCount];
            return;
        }
    }
}

/* Flushes after each event, since output into a pipe is otherwise held back in a buffer and a
   reader waiting for the line would hang. */
static void say(const char *what)
{
    printf("%s\n", what);
    fflush(stdout);
}

static Status registerClient(SmsConn conn, SmPointer data, char *previousId)
{
    (void)data;
    (void)previousId;
    /* The ID is allocated by SMlib and belongs to the caller, so it is freed once the reply has
       been sent. */
    char *id = SmsGenerateClientID(conn);
    if (!id)
        return 0;
    SmsRegisterClientReply(conn, id);
    free(id);
    say("registered");
    return 1;
}

static void interactRequest(SmsConn conn, SmPointer data, int dialogType)
{
    (void)data;
    (void)dialogType;
    /* Grants the dialog at once; requests of several clients are not queued one after another. */
    SmsInteract(conn);
}

static void interactDone(SmsConn conn, SmPointer data, Bool cancelShutdown)
{
    (void)conn;
    (void)data;
    if (cancelShutdown)
        say("shutdown-cancelled");
}

static void saveYourselfRequest(SmsConn conn, SmPointer data, int saveType, Bool shutdown,
    int interactStyle, Bool fast, Bool global)
{
    (void)data;
    (void)global;
    /* Hands the requested save back to the client that asked, with the same settings. While
       shuttingDown is 0, the end of such a save is only reported and no die message follows. */
    SmsSaveYourself(conn, saveType, shutdown, interactStyle, fast);
}

static void phase2Request(SmsConn conn, SmPointer data)
{
    (void)data;
    SmsSaveYourselfPhase2(conn);
}

/* Set by the "shutdown" line and not cleared again; it separates a save before a logout from any
   other save. */
static int shuttingDown;

static void saveYourselfDone(SmsConn conn, SmPointer data, Bool success)
{
    (void)data;
    say(success ? "save-yourself-done" : "save-yourself-failed");
    if (shuttingDown) {
        SmsDie(conn);
        say("die-sent");
    }
}

static void closeConnection(SmsConn conn, SmPointer data, int count, char **reasons)
{
    (void)data;
    SmFreeReasons(count, reasons);
    /* The ICE connection is fetched first because dropClientOf frees conn. With shutdown
       negotiation off, the close happens at once instead of first asking the other side. */
    IceConn ice = SmsGetIceConnection(conn);
    dropClientOf(ice);
    IceSetShutdownNegotiation(ice, False);
    IceCloseConnection(ice);
    say("closed");
}

static void setProperties(SmsConn conn, SmPointer data, int count, SmProp **props)
{
    (void)conn;
    (void)data;
    /* The callback owns both the properties and the array that holds them. Nothing is stored,
       which is why getProperties answers with a count of 0. */
    for (int i = 0; i < count; ++i)
        SmFreeProperty(props[i]);
    free(props);
}

static void deleteProperties(SmsConn conn, SmPointer data, int count, char **names)
{
    (void)conn;
    (void)data;
    /* The names and their array also belong to the callback and are freed separately. */
    for (int i = 0; i < count; ++i)
        free(names[i]);
    free(names);
}

static void getProperties(SmsConn conn, SmPointer data)
{
    (void)data;
    SmsReturnProperties(conn, 0, NULL);
}

static Status newClient(SmsConn conn, SmPointer data, unsigned long *mask,
    SmsCallbacks *callbacks, char **failure)
{
    (void)data;
    /* With 16 clients present the next one is refused. The reason has to be heap memory, as SMlib
       frees it after sending it. */
    if (clientCount == MAX_CLIENTS) {
        *failure = strdup("too many clients");
        return 0;
    }
    /* The client is listed before it has registered, so a shutdown from here on addresses it too. */
    clients[clientCount++] = conn;
    /* Clearing the structure leaves each client_data pointer null. The mask below must name every
       callback set here: a new callback needs both its field and its bit. */
    memset(callbacks, 0, sizeof *callbacks);
    callbacks->register_client.callback = registerClient;
    callbacks->interact_request.callback = interactRequest;
    callbacks->interact_done.callback = interactDone;
    callbacks->save_yourself_request.callback = saveYourselfRequest;
    callbacks->save_yourself_phase2_request.callback = phase2Request;
    callbacks->save_yourself_done.callback = saveYourselfDone;
    callbacks->close_connection.callback = closeConnection;
    callbacks->set_properties.callback = setProperties;
    callbacks->delete_properties.callback = deleteProperties;
    callbacks->get_properties.callback = getProperties;
    *mask = SmsRegisterClientProcMask | SmsInteractRequestProcMask | SmsInteractDoneProcMask
        | SmsSaveYourselfRequestProcMask | SmsSaveYourselfP2RequestProcMask
        | SmsSaveYourselfDoneProcMask | SmsCloseConnectionProcMask | SmsSetPropertiesProcMask
        | SmsDeletePropertiesProcMask | SmsGetPropertiesProcMask;
    return 1;
}

/* Only this test's processes can reach the private socket; no cookie file is needed. */
static Bool anyHost(char *host)
{
    (void)host;
    return True;
}

#define MAX_FDS 64

int main(void)
{
    char error[256];
    /* Host-based access is decided at two levels: this anyHost covers the session protocol, the
       one set on each listener covers the ICE connection itself. */
    if (!SmsInitialize("kelvo-test", "1.0", newClient, NULL, anyHost, sizeof error, error)) {
        fprintf(stderr, "SmsInitialize: %s\n", error);
        return 1;
    }
    /* Registered before listening starts, so that no connection can open without being entered in
       conns. */
    IceAddConnectionWatch(watchConnection, NULL);
    int listenCount = 0;
    IceListenObj *listeners = NULL;
    if (!IceListenForConnections(&listenCount, &listeners, sizeof error, error)) {
        fprintf(stderr, "IceListenForConnections: %s\n", error);
        return 1;
    }
    for (int i = 0; i < listenCount; ++i)
        IceSetHostBasedAuthProc(listeners[i], anyHost);
    char *ids = IceComposeNetworkIdList(listenCount, listeners);
    printf("SESSION_MANAGER=%s\n", ids);
    /* The reader needs the address before any client can connect, so it must not wait in the
       buffer. */
    fflush(stdout);
    free(ids);

    for (;;) {
        struct pollfd fds[MAX_FDS];
        int n = 0;
        /* The set is rebuilt on each round: slot 0 is standard input, then the listeners, then the
           connections from firstConn on. With two listeners and one connection, firstConn is 3 and
           n is 4. */
        fds[n].fd = STDIN_FILENO;
        fds[n++].events = POLLIN;
        for (int i = 0; i < listenCount && n < MAX_FDS; ++i) {
            fds[n].fd = IceGetListenConnectionNumber(listeners[i]);
            fds[n++].events = POLLIN;
        }
        const int firstConn = n;
        for (int i = 0; i < connCount && n < MAX_FDS; ++i) {
            fds[n].fd = IceConnectionNumber(conns[i]);
            fds[n++].events = POLLIN;
        }
        if (poll(fds, (nfds_t)n, -1) < 0)
            continue;

        /* Any event counts, not just POLLIN: a closed pipe may report only a hang-up, and fgets
           then returns null and ends the loop. */
        if (fds[0].revents) {
            char line[64];
            if (!fgets(line, sizeof line, stdin))
                break;
            /* Compares the 8 letters only, so the line break that fgets keeps does not matter. */
            if (strncmp(line, "shutdown", 8) == 0) {
                shuttingDown = 1;
                for (int i = 0; i < clientCount; ++i)
                    SmsSaveYourself(clients[i], SmSaveBoth, True, SmInteractStyleAny, False);
                say("save-yourself-sent");
            }
        }
        for (int i = 1; i < firstConn; ++i) {
            if (!(fds[i].revents & POLLIN))
                continue;
            IceAcceptStatus status;
            IceConn ice = IceAcceptConnection(listeners[i - 1], &status);
            if (!ice)
                continue;
            IceConnectStatus state;
            /* The handshake needs several messages, so they are processed here until the state is
               settled. After an I/O error the state is still pending, which the check below treats
               like a refusal. */
            while ((state = IceConnectionStatus(ice)) == IceConnectPending) {
                if (IceProcessMessages(ice, NULL, NULL) == IceProcessMessagesIOError)
                    break;
            }
            if (state != IceConnectAccepted) {
                IceSetShutdownNegotiation(ice, False);
                IceCloseConnection(ice);
            }
        }
        /* Messages of the connections polled above; the list may change while processing. */
        IceConn ready[MAX_FDS];
        int readyCount = 0;
        for (int i = firstConn; i < n; ++i) {
            if (!fds[i].revents)
                continue;
            /* Looks connections up by descriptor rather than by position, because accepting above
               may already have changed conns. */
            for (int c = 0; c < connCount; ++c) {
                if (IceConnectionNumber(conns[c]) == fds[i].fd)
                    ready[readyCount++] = conns[c];
            }
        }
        for (int i = 0; i < readyCount; ++i) {
            /* An earlier pass may have closed this connection and freed it. The pointer is
               therefore only compared with conns and not used unless it is still listed. */
            int known = 0;
            for (int c = 0; c < connCount; ++c)
                known |= conns[c] == ready[i];
            if (!known)
                continue;
            /* On a broken connection no close message arrives, so closeConnection does not run and
               its cleanup is repeated here in the same order. */
            if (IceProcessMessages(ready[i], NULL, NULL) == IceProcessMessagesIOError) {
                dropClientOf(ready[i]);
                IceSetShutdownNegotiation(ready[i], False);
                IceCloseConnection(ready[i]);
                say("connection-lost");
            }
        }
    }
    IceFreeListenObjs(listenCount, listeners);
    return 0;
}
