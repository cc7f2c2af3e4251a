#include <QApplication>

#include "adder/CPictureAdderApp.h"

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Fotavel"));
    CPictureAdderApp adder(QApplication::applicationDirPath());
    return adder.InitInstance();
}
