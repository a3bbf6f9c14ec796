// The launch's catalogues: German for every German locale, English for the rest.

#include "apptranslators.h"

#include <QCoreApplication>
#include <QTest>

class TestAppTranslators : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void languages_data();
    void languages();
};

void TestAppTranslators::languages_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("edit"); // ours
    QTest::addColumn<QString>("cancel"); // Qt's own
    QTest::newRow("de_DE") << "de_DE"
                           << "&Bearbeiten..."
                           << "Abbrechen";
    // The country makes no difference: Austria gets the same texts.
    QTest::newRow("de_AT") << "de_AT"
                           << "&Bearbeiten..."
                           << "Abbrechen";
    // A language without a catalogue here falls back to the source text.
    QTest::newRow("fr_FR") << "fr_FR"
                           << "&Edit..."
                           << "Cancel";
    QTest::newRow("C") << "C"
                       << "&Edit..."
                       << "Cancel";
}

void TestAppTranslators::languages()
{
    QFETCH(QString, locale);
    QFETCH(QString, edit);
    QFETCH(QString, cancel);
    {
        // A scope of its own, so that the owner is destroyed before the last check. For the German
        // rows that check shows that the translators were removed; the English rows would read the
        // same either way.
        QObject owner;
        installTranslators(locale, &owner);
        QCOMPARE(QCoreApplication::translate("MainWindow", "&Edit..."), edit);
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), cancel);
    }
    // The translators leave with their owner.
    QCOMPARE(QCoreApplication::translate("MainWindow", "&Edit..."), QStringLiteral("&Edit..."));
}

// Translators need no more than a QCoreApplication, so this runs without a display.
QTEST_GUILESS_MAIN(TestAppTranslators)
#include "tst_apptranslators.moc"
