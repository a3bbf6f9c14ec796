/*
 * Checks that the translation catalogues are found by locale and give the exact German texts.
 * Catalogues loads and installs a set of them for the length of one test and removes them again,
 * so each test starts from English. Two tests look at which catalogues load, a table compares
 * single texts straight from one catalogue, and the last test reads the buttons of real message
 * boxes while the German catalogues are installed.
 */
#include "msgboxclicker.h"
#include "showmessage.h"
#include "windialog.h"

#include <QTest>
#include <QTranslator>

namespace {

// Loads a catalogue the way both programs do: resource name plus the locale's name, which Qt
// shortens to the language when no catalogue for the country exists.
bool loadFor(QTranslator *translator, const QString &base, const QString &locale)
{
    // For kelvo_ and de_AT Qt tries kelvo_de_AT first, then kelvo_de, and goes on cutting at
    // underscores down to kelvo. A false result therefore means that none of these names exists as
    // a usable catalogue.
    return translator->load(QStringLiteral(":/translations/") + base + locale);
}

// Installs the given catalogues for one test.
class Catalogues
{
public:
    // A translator is installed and kept even when its load failed, so the results stay in step
    // with the given bases, one for each. Qt asks the translator installed last first, so on a
    // clash a later base wins over an earlier one.
    Catalogues(const QStringList &bases, const QString &locale)
    {
        for (const QString &base : bases) {
            auto *translator = new QTranslator;
            m_loaded << loadFor(translator, base, locale);
            QCoreApplication::installTranslator(translator);
            m_translators << translator;
        }
    }
    // The translators have no parent and belong to this object. Taking them out of the application
    // matters as much as freeing them: one left installed could answer in the tests that follow.
    ~Catalogues()
    {
        for (QTranslator *translator : m_translators) {
            QCoreApplication::removeTranslator(translator);
            delete translator;
        }
    }
    QList<bool> loaded() const { return m_loaded; }

private:
    QList<QTranslator *> m_translators;
    QList<bool> m_loaded;
};

} // namespace

class TestTranslations : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void germanCataloguesLoad()
    {
        // The object must live to the end of the function. As an unnamed temporary it would remove
        // the catalogues again before the translate call below.
        Catalogues de({ "qt_", "kelvo_", "kelvo_install_" }, QStringLiteral("de_DE"));
        QCOMPARE(de.loaded(), QList<bool>({ true, true, true }));
        // Qt's own catalogue: the texts of its standard dialogs.
        QCOMPARE(
            QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Abbrechen"));
    }

    void otherLanguagesStayEnglish()
    {
        Catalogues fr({ "qt_", "kelvo_", "kelvo_install_" }, QStringLiteral("fr_FR"));
        QCOMPARE(fr.loaded(), QList<bool>({ false, false, false }));
        // With no translation to be found, translate hands back the source text.
        QCOMPARE(QCoreApplication::translate("WinDialog", "Close"), QStringLiteral("Close"));
    }

    // Texts with the characters most easily lost: quotes, umlauts, line breaks, ampersands.
    void exactTexts_data()
    {
        // Catalogue, context and source together pick the entry. The source must match the
        // catalogue's key character for character, line breaks and curly quotes included.
        QTest::addColumn<QString>("catalogue");
        QTest::addColumn<QString>("context");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("german");
        // The %1 stays in the result, since nothing is filled in here. Only the quotes around it
        // change, from English to German style.
        QTest::newRow("manual error") << "kelvo_"
                                      << "MainWindow"
                                      << "System Error\n\nThe user's manual\n“%1”\nfailed to open."
                                      << "Systemfehler\n\nDas Benutzerhandbuch\n„%1“\nkonnte nicht "
                                         "geöffnet werden.";
        // The shortcut letter moves with the language, from P in the source to o in the German
        // text.
        QTest::newRow("power options") << "kelvo_"
                                       << "MainWindow"
                                       << "&Power Options..."
                                       << "Energie&optionen...";
        QTest::newRow("power settings")
            << "kelvo_"
            << "MainWindow"
            << "System Error\n\nThe power settings failed to open."
            << "Systemfehler\n\nDie Energieeinstellungen konnten nicht geöffnet werden.";
        QTest::newRow("recommended") << "kelvo_"
                                     << "winfuncs"
                                     << "(recommended)"
                                     << "(empfohlen)";
        QTest::newRow("green") << "kelvo_"
                               << "EditApp"
                               << "Green"
                               << "Grün";
        // The break falls elsewhere in German: after "EINER", where the source breaks after
        // "defined".
        QTest::newRow("setup rule")
            << "kelvo_"
            << "SysSetup"
            << "The DEFAULT power plan must be defined\nas well as at least ONE of the other "
               "plans."
            << "Der STANDARD Energiesparplan sowie mindestens EINER\nder anderen "
               "Energiesparpläne sind Pflicht.";
        QTest::newRow("add dialog") << "kelvo_"
                                    << "AddApp"
                                    << "Add Application"
                                    << "Anwendung hinzufügen";
        QTest::newRow("delete question") << "kelvo_"
                                         << "MainWindow"
                                         << "Do you want to delete this application from the list?"
                                         << "Möchten Sie den Eintrag für diese Anwendung löschen?";
        QTest::newRow("schemes changed")
            << "kelvo_"
            << "MainWindow"
            << "Power schemes have been changed.\nPlease check your setup."
            << "Die Energiesparpläne haben sich geändert.\nBitte überprüfen Sie Ihre "
               "Einstellungen.";
        // The source ends in a line break and the German text does not.
        QTest::newRow("close question")
            << "kelvo_install_"
            << "MyWizard"
            << "Are you sure you want to close the installer?\n"
            << "Sind Sie sicher, dass Sie das Installationsprogramm beenden möchten?";
        // The reverse case: the source is a single line, the German text has two.
        QTest::newRow("uninstall text")
            << "kelvo_install_"
            << "ActionPage"
            << "Click “Continue” to remove application from this computer."
            << "Klicken Sie „Fortsetzen“, um die Anwendung\nvon diesem Computer zu entfernen.";
        QTest::newRow("agreement") << "kelvo_install_"
                                   << "Page1"
                                   << "&Yes, I have read and agreed to the license agreement"
                                   << "&Ja, ich habe die Lizenzvereinbarung gelesen und stimme zu";
        QTest::newRow("next") << "kelvo_install_"
                              << "MyWizard"
                              << "&Next"
                              << "&Weiter";
    }
    void exactTexts()
    {
        QFETCH(QString, catalogue);
        QFETCH(QString, context);
        QFETCH(QString, source);
        QFETCH(QString, german);
        // This translator is asked directly and never installed. A missing entry then gives an
        // empty string, not the English source, and no other catalogue can step in.
        QTranslator translator;
        // The Austrian locale sends the lookup through the shortening to kelvo_de or
        // kelvo_install_de when there is no catalogue for the country.
        QVERIFY(loadFor(&translator, catalogue, QStringLiteral("de_AT")));
        QCOMPARE(translator.translate(context.toUtf8().constData(), source.toUtf8().constData()),
            german);
    }

    // Under the application's catalogue its message boxes read German.
    void applicationBoxesReadGerman()
    {
        Catalogues de({ "qt_", "kelvo_" }, QStringLiteral("de_DE"));
        WinDialog window(nullptr, false);
        // Declared before the answer object because its function writes to them by reference;
        // locals go in reverse order, so the lists outlive it.
        QStringList question, warning, critical;
        // The box's icon tells which of the three calls below it belongs to. If the function were
        // not called for one of them, that list would stay empty and its comparison fail.
        ScopedMessageAnswer answer([&](NewMsgBox *box) {
            if (box->icon() == QMessageBox::Question)
                question = buttonTexts(box, { QMessageBox::Yes, QMessageBox::No });
            else if (box->icon() == QMessageBox::Warning)
                warning = buttonTexts(box, { QMessageBox::Ok, QMessageBox::Cancel });
            else
                critical = buttonTexts(box, { QMessageBox::Close });
            // The value does not matter to this test, which ignores what showMessage returns.
            return 0;
        });
        window.showMessage(QMessageBox::Question, QStringLiteral("Exit?"));
        window.showMessage(QMessageBox::Warning, QStringLiteral("Incomplete"));
        window.showMessage(QMessageBox::Critical, QStringLiteral("System Error"));
        QCOMPARE(question, QStringList({ "&Ja", "&Nein" }));
        // The Ok button of a warning reads as "continue" in German, not as OK. An ampersand marks
        // the shortcut letter and is part of the compared text.
        QCOMPARE(warning, QStringList({ "&Weiter", "Abbrechen" }));
        QCOMPARE(critical, QStringList({ "Schließen" }));
    }
};

QTEST_MAIN(TestTranslations)
#include "tst_translations.moc"
