#pragma once

class QObject;
class QString;

// Installs Qt's and kelvo's catalogues for a locale name such as "de_AT" from the embedded
// ":/translations/"; the translators belong to owner. A language without catalogues keeps the
// English texts, silently.
void installTranslators(const QString &localeName, QObject *owner);
