// Shows a Question, a Warning and a Critical message through the real showMessage path and
// saves each box as PNG: msgbox_screenshots <folder> [de]. The logical resolution comes from
// the environment (QT_FONT_DPI with QT_ENABLE_HIGHDPI_SCALING=0).
#include "newmsgbox.h"
#include "windialog.h"

#include <QApplication>
#include <QDir>
#include <QStyle>
#include <QTimer>
#include <QTranslator>

#include <cstdio>

namespace {

// The least owner a message box needs here: a title and button icons, so that showMessage() can be
// called without the program's main window.
class ShotWindow : public WinDialog
{
public:
    ShotWindow()
        : WinDialog(nullptr, false)
    {
        setWindowTitle(QStringLiteral("Kelvaro"));
    }
    bool showButtonIcons() const override { return true; }
    // Buttons without a case of their own, No and Cancel among them, get the cancel icon.
    QIcon buttonIcon(QMessageBox::StandardButton button) const override
    {
        switch (button) {
        case QMessageBox::Yes:
            return style()->standardIcon(QStyle::SP_DialogOkButton);
        case QMessageBox::Retry:
            return style()->standardIcon(QStyle::SP_BrowserReload);
        case QMessageBox::Close:
            return style()->standardIcon(QStyle::SP_DialogCloseButton);
        default:
            return style()->standardIcon(QStyle::SP_DialogCancelButton);
        }
    }
};

} // namespace

// Returns 0 when every picture was saved, 1 when a catalogue or a picture failed, and 2 when the
// folder argument is missing.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: msgbox_screenshots <folder> [de]\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const bool german = argc > 2 && qstrcmp(argv[2], "de") == 0;
    QDir().mkpath(folder);
    // Installing does not hand over ownership, so both must live until main() ends.
    QTranslator qt, kelvo;
    if (german) {
        if (!qt.load(QStringLiteral(":/translations/qt_de"))
            || !kelvo.load(QStringLiteral(":/translations/kelvo_de"))) {
            std::fprintf(stderr, "German catalogues missing\n");
            return 1;
        }
        // Qt searches the translator installed last first, so the program's own catalogue takes
        // precedence over Qt's.
        QCoreApplication::installTranslator(&qt);
        QCoreApplication::installTranslator(&kelvo);
    }

    ShotWindow window;
    // Looks the text up when called, so the list of shots has to be built after the translators
    // are installed.
    const auto tr
        = [](const char *text) { return QCoreApplication::translate("MainWindow", text); };
    struct Shot
    {
        const char *name;
        QMessageBox::Icon icon;
        QString text, informative;
    };
    const QList<Shot> shots = {
        { "question", QMessageBox::Question, tr("Do you want to exit this application?"),
            tr("Power plans will not be managed anymore.") },
        { "warning", QMessageBox::Warning,
            QCoreApplication::translate("SysSetup", "Setup of power plans is incomplete."),
            QCoreApplication::translate("SysSetup",
                "The DEFAULT power plan must be defined\nas well as at "
                "least ONE of the other plans.") },
        { "critical", QMessageBox::Critical,
            tr("System Error\n\nThe Windows Power Options failed to open."), QString() },
    };
    int failures = 0;
    for (const Shot &shot : shots) {
        // For the folder "out" at scale 125 in German, the first file is
        // "out/question_125_de.png".
        const QString file = QStringLiteral("%1/%2_%3%4.png")
                                 .arg(folder, QLatin1String(shot.name))
                                 .arg(window.displayScale())
                                 .arg(german ? QStringLiteral("_de") : QString());
        // Give the window system time to map and paint the box, then grab and close it.
        QTimer::singleShot(500, [&] {
            // Runs inside the event loop of showMessage() below, which is why the timer is started
            // before that call. The captured references stay valid because the call does not
            // return until the box is closed.
            auto *box = qobject_cast<NewMsgBox *>(QApplication::activeModalWidget());
            if (!box) {
                ++failures;
                return;
            }
            // A failed save is counted but the box is still closed, so the remaining shots are
            // taken.
            if (!box->grab().save(file))
                ++failures;
            std::printf("%s: %dx%d\n", qPrintable(file), box->width(), box->height());
            // Ends the box's event loop; without it showMessage() would wait for a user.
            box->done(0);
        });
        window.showMessage(shot.icon, shot.text, shot.informative);
    }
    return failures == 0 ? 0 : 1;
}
