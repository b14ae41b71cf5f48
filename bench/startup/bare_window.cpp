// The least a Qt widget program does to show a phone-sized window: the start-up baseline.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(320, 568);
    window.show();
    return QApplication::exec();
}
