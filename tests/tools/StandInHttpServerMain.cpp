// A stand-in for the picture sources' servers for the end-to-end tests: serves the canned
// responses of a folder (tests/support/net/StandInRoutes.h) on 127.0.0.1 and prints the port
// it listens on, alone on the first line of its output, once it listens. It runs until it is
// ended by a signal.
//
//   stand_in_http_server FOLDER [PORT]

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

#include "tests/support/net/StandInHttpServer.h"
#include "tests/support/net/StandInRoutes.h"

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 2 || arguments.size() > 3) {
        std::fprintf(stderr, "usage: stand_in_http_server FOLDER [PORT]\n");
        return 2;
    }
    uint port = 0;
    if (arguments.size() == 3) {
        bool valid = false;
        port = arguments[2].toUInt(&valid);
        if (!valid || port > 65535) {
            std::fprintf(stderr, "stand_in_http_server: bad port %s\n", qPrintable(arguments[2]));
            return 2;
        }
    }
    StandInHttpServer server;
    if (!server.Listen(static_cast<quint16>(port))) {
        std::fprintf(stderr, "stand_in_http_server: cannot listen on 127.0.0.1\n");
        return 1;
    }
    QString error;
    const auto routes = ReadStandInRoutes(arguments[1], server.Address(), error);
    if (!routes) {
        std::fprintf(stderr, "stand_in_http_server: %s\n", qPrintable(error));
        return 2;
    }
    for (const StandInRoute& route : *routes) server.Serve(route);
    std::printf("%u\n", static_cast<unsigned>(server.Port()));
    std::fflush(stdout);
    return application.exec();
}
