#pragma once

// A session bus of the test's own: dbus-daemon with a configuration that activates no services,
// so no real portal or desktop service ever starts on it, and on it, when asked, the stand-in
// portal (StandInPortal.cpp) answering as the test chooses. The test owns both processes and
// ends them; nothing else ever talks to this bus.

#include <QByteArray>
#include <QDBusConnection>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <vector>

namespace desktop_test {

class PrivateSessionBus {
public:
    // Starts the daemon; IsUp() says whether it runs, Problem() why not.
    PrivateSessionBus()
    {
        QDir(folder_.path()).mkpath(QStringLiteral("records"));
        const QString config = folder_.filePath(QStringLiteral("bus.conf"));
        QFile file(config);
        if (!file.open(QIODevice::WriteOnly)) {
            problem_ = QStringLiteral("cannot write ") + config;
            return;
        }
        file.write(QStringLiteral(
                       "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-BUS Bus Configuration "
                       "1.0//EN\"\n"
                       " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                       "<busconfig>\n"
                       "  <type>session</type>\n"
                       "  <listen>unix:dir=%1</listen>\n"
                       "  <auth>EXTERNAL</auth>\n"
                       "  <policy context=\"default\">\n"
                       "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
                       "    <allow eavesdrop=\"true\"/>\n"
                       "    <allow own=\"*\"/>\n"
                       "  </policy>\n"
                       "</busconfig>\n")
                       .arg(folder_.path())
                       .toUtf8());
        file.close();
        daemon_.setProgram(QStringLiteral("dbus-daemon"));
        daemon_.setArguments({QStringLiteral("--config-file=") + config,
                              QStringLiteral("--nofork"), QStringLiteral("--print-address")});
        daemon_.setProcessChannelMode(QProcess::SeparateChannels);
        daemon_.start();
        // The address is the first line the daemon prints.
        const QByteArray line = FirstLine(daemon_);
        if (line.isEmpty()) {
            problem_ = QStringLiteral("dbus-daemon gave no address: ") +
                       QString::fromLocal8Bit(daemon_.readAllStandardError());
            return;
        }
        address_ = QString::fromUtf8(line);
    }

    ~PrivateSessionBus()
    {
        for (const QString& name : connections_) QDBusConnection::disconnectFromBus(name);
        End(portal_);
        End(daemon_);
    }

    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

    bool IsUp() const { return !address_.isEmpty(); }
    QString Problem() const { return problem_; }
    QString Address() const { return address_; }

    // A connection of this process to the bus, open until the bus ends.
    QDBusConnection Connect()
    {
        const QString name = QStringLiteral("dovrin-test-bus-%1").arg(NextNumber());
        connections_.push_back(name);
        return QDBusConnection::connectToBus(address_, name);
    }

    // Starts the stand-in portal with this answer ("success", "refuse", "fail", "error",
    // "silent"); true once it owns the portal's name.
    bool StartPortal(const QString& answer)
    {
        portal_.setProgram(QStringLiteral(STAND_IN_PORTAL));
        portal_.setArguments({address_, RecordFolder(), answer});
        portal_.setProcessChannelMode(QProcess::SeparateChannels);
        portal_.start();
        if (FirstLine(portal_) == "ready") return true;
        problem_ = QStringLiteral("the stand-in portal did not start: ") +
                   QString::fromLocal8Bit(portal_.readAllStandardError());
        return false;
    }

    QString RecordFolder() const { return folder_.filePath(QStringLiteral("records")); }
    int RecordedCalls() const
    {
        return static_cast<int>(
            QDir(RecordFolder()).entryList({QStringLiteral("*.call")}, QDir::Files).size());
    }
    // What the portal's call n (from 1) was given: the bytes behind the descriptor, and the
    // parent window and options as "key=value" lines, sorted.
    QByteArray RecordedBytes(int call) const { return Read(call, ".bytes"); }
    QStringList RecordedCall(int call) const
    {
        QStringList lines = QString::fromUtf8(Read(call, ".call")).split(u'\n', Qt::SkipEmptyParts);
        lines.sort();
        return lines;
    }

private:
    static int NextNumber()
    {
        static int number = 0;
        return ++number;
    }

    // Waits for the process's first line of output (the condition), for at most half a minute
    // in case it hangs.
    static QByteArray FirstLine(QProcess& process)
    {
        if (!process.waitForStarted(30000)) return {};
        while (!process.canReadLine()) {
            if (process.state() != QProcess::Running || !process.waitForReadyRead(30000)) {
                return {};
            }
        }
        return process.readLine().trimmed();
    }

    static void End(QProcess& process)
    {
        if (process.state() == QProcess::NotRunning) return;
        process.terminate();
        if (!process.waitForFinished(10000)) {
            process.kill();
            process.waitForFinished();
        }
    }

    QByteArray Read(int call, const char* extension) const
    {
        QFile file(QDir(RecordFolder()).filePath(QString::number(call) +
                                                 QLatin1String(extension)));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir folder_;
    QProcess daemon_;
    QProcess portal_;
    QString address_;
    QString problem_;
    std::vector<QString> connections_;
};

}  // namespace desktop_test
