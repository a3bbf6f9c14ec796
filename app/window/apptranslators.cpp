#include "apptranslators.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

void installTranslators(const QString &localeName, QObject *owner)
{
    // Qt strips "de_AT" down to "de" when looking for a catalogue.
    for (const char *prefix : { ":/translations/qt_", ":/translations/kelvo_" }) {
        auto *translator = new QTranslator(owner);
        if (translator->load(QLatin1String(prefix) + localeName,
                QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            QCoreApplication::installTranslator(translator);
        else
            delete translator;
    }
}
