#pragma once

// How a second start of the calendar reaches the copy that runs: a local socket beside the
// single-instance lock. The running copy listens; a second start connects, asks for the window
// and goes, without waiting for an answer. The request carries the second start's activation
// token, if the desktop gave it one: under Wayland only a window that shows such a token may
// take the focus, and the desktop gave it to the start the user made, not to the running copy.

#include <QLocalServer>
#include <QObject>
#include <QString>

class QLocalSocket;

class RunningCopyChannel : public QObject {
    Q_OBJECT
public:
    explicit RunningCopyChannel(QObject* parent = nullptr);

    // The socket beside the lock file of the program in the lock folder.
    static QString PathIn(const QString& lockFolder, const QString& programName);

    // Listens at path, for the copy that holds the lock: a socket a crashed run left there is
    // removed first. False when the socket cannot be made (the calendar then runs without it).
    bool Listen(const QString& path);

    // A second start: asks the copy listening at path to bring its window forward. False when
    // no copy listens there. Never waits for the running copy to act.
    static bool AskToShowWindow(const QString& path, const QString& activationToken = {});

signals:
    // A second start asked for the window, with its activation token (empty for none).
    void showWindowRequested(const QString& activationToken);

private:
    void AcceptConnections();
    void ReadRequest(QLocalSocket& socket);

    QLocalServer server_;
};
