// The yardstick of the tray and start benchmarks: the least a one-window Qt 6 Widgets program
// costs on the same display, with the same Qt and style.
//   kelvaro_refwindow [TITLE]    shows one small window titled TITLE (default "Reference")
#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    const QStringList args = QCoreApplication::arguments();
    QWidget window;
    window.setWindowTitle(args.size() > 1 ? args[1] : QStringLiteral("Reference"));
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("One window")));
    window.show();
    return QApplication::exec();
}
