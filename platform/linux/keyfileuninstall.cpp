/*
 * Stores uninstall entries as small INI-like text files, one per key, in a folder below a given
 * root. createKey and openKey load a file into a list of name and value pairs and hand it to a
 * KeyFile, which answers query from memory and rewrites the whole file on each successful
 * setString. createKey writes no key file itself, so a new one appears only with its first value.
 * A link in place of the folder or of the key file is refused for reading and writing.
 */
#include "keyfileuninstall.h"

#include "posixfoldertree.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A key file of the installer is a few hundred bytes.
constexpr qint64 kMaxFileSize = 64 * 1024;

using Values = QList<QPair<QString, QString>>;

// The name becomes part of a path, so separators, "." and ".." must not lead out of the folder,
// and a NUL would end the path early.
bool isValidKeyName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
        && !name.contains(QChar(u'\0'));
}

// What lies at path, without following a link there.
enum class Entry { Missing, RegularFile, Other };

Entry entryAt(const QString &path)
{
    struct stat st;
    // Only ENOENT proves absence; after another error, such as a denied search, the answer is
    // Other, which callers refuse.
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return errno == ENOENT ? Entry::Missing : Entry::Other;
    return S_ISREG(st.st_mode) ? Entry::RegularFile : Entry::Other;
}

bool isRealFolder(const QString &path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The file's contents, read without following a link; false when it cannot be read.
bool readNoFollow(const QString &path, QByteArray *contents)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= kMaxFileSize;
    if (ok) {
        // One byte more than allowed: a file of exactly 65536 bytes still leaves room for the read
        // that returns 0 at its end, and a longer one shows as a total of 65537.
        contents->resize(kMaxFileSize + 1);
        qint64 total = 0;
        for (;;) {
            const ssize_t got
                = ::read(fd, contents->data() + total, size_t(contents->size() - total));
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0) {
                ok = got == 0;
                break;
            }
            total += got;
            if (total > kMaxFileSize) {
                ok = false; // it grew while being read
                break;
            }
        }
        contents->resize(total);
    }
    ::close(fd);
    return ok;
}

// Keeps a value on one line, because parse splits at line breaks and rejects a raw NUL. The
// backslash is doubled, so that C:\new is stored as C:\\new and does not come back with a line
// break in it.
QString escaped(const QString &value)
{
    QString out;
    out.reserve(value.size());
    for (const QChar c : value) {
        if (c == QLatin1Char('\\'))
            out += QLatin1String("\\\\");
        else if (c == QLatin1Char('\n'))
            out += QLatin1String("\\n");
        else if (c == QLatin1Char('\r'))
            out += QLatin1String("\\r");
        else if (c == QChar(u'\0'))
            out += QLatin1String("\\0");
        else
            out += c;
    }
    return out;
}

// Undoes escaped, taking both characters of a pair at once, so an escaped backslash followed by n
// stays a backslash and an n. An unknown pair such as \q gives just q, and a lone backslash at the
// end is kept.
QString unescaped(const QString &value)
{
    QString out;
    out.reserve(value.size());
    for (int i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c != QLatin1Char('\\') || i + 1 == value.size()) {
            out += c;
            continue;
        }
        const QChar n = value.at(++i);
        if (n == QLatin1Char('n'))
            out += QLatin1Char('\n');
        else if (n == QLatin1Char('r'))
            out += QLatin1Char('\r');
        else if (n == QLatin1Char('0'))
            out += QChar(u'\0');
        else
            out += n;
    }
    return out;
}

// The values of a key file; false when the text is no key file.
bool parse(const QByteArray &contents, Values *values)
{
    if (contents.contains('\0'))
        return false;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder(contents);
    if (decoder.hasError())
        return false;

    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines.at(i);
        // For files with CRLF line ends. A carriage return that belongs to a value is stored as an
        // escape, so none is lost here.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // Section headers are skipped, not compared, so the file name alone decides which key this
        // is.
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('['))
            || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        const int equals = int(line.indexOf(QLatin1Char('=')));
        if (equals <= 0) {
            // A file cut short inside the last name still holds the values before it.
            if (i == lines.size() - 1 && equals < 0)
                continue;
            return false;
        }
        const QString name = line.left(equals).trimmed();
        if (name.isEmpty())
            return false;
        // Only the name is trimmed; blanks around a value belong to it.
        const QString value = unescaped(line.mid(equals + 1));
        bool replaced = false;
        // A repeated name keeps its first position and takes the last value, so the list holds one
        // pair per name.
        for (auto &pair : *values) {
            if (pair.first == name) {
                pair.second = value;
                replaced = true;
            }
        }
        if (!replaced)
            values->append({ name, value });
    }
    return true;
}

class KeyFile : public UninstallKey
{
public:
    KeyFile(const QString &keyName, const QString &path, const Values &values)
        : m_keyName(keyName)
        , m_path(path)
        , m_values(values)
    {
    }

    bool setString(const QString &valueName, const QString &value) override
    {
        // save writes names unescaped, so a name with '=' or a line break would be read back as
        // something else.
        if (valueName.isEmpty() || valueName.contains(QLatin1Char('='))
            || valueName.contains(QLatin1Char('\n')) || valueName.contains(QLatin1Char('\r')))
            return false;
        // Changed in a copy, so that after a failed save m_values is still what it was before the
        // call.
        Values values = m_values;
        bool replaced = false;
        for (auto &pair : values) {
            if (pair.first == valueName) {
                pair.second = value;
                replaced = true;
            }
        }
        if (!replaced)
            values.append({ valueName, value });
        if (!save(values))
            return false;
        m_values = values;
        return true;
    }

    bool query(const QString &valueName, int budget, QByteArray *bytes) const override
    {
        for (const auto &pair : m_values) {
            if (pair.first != valueName)
                continue;
            // As the system stores a string: UTF-16 with its NUL.
            const qsizetype size = (pair.second.size() + 1) * 2;
            // "Ab" takes 3 units, so 6 bytes, written low byte first as 41 00 62 00 00 00; a
            // budget of 5 fails and leaves bytes untouched.
            if (size > budget)
                return false;
            bytes->resize(size);
            for (qsizetype i = 0; i < pair.second.size(); ++i) {
                const char16_t unit = pair.second.at(i).unicode();
                (*bytes)[2 * i] = char(unit & 0xff);
                (*bytes)[2 * i + 1] = char(unit >> 8);
            }
            (*bytes)[size - 2] = '\0';
            (*bytes)[size - 1] = '\0';
            return true;
        }
        return false;
    }

private:
    // The whole file anew; the old one stays whole until the new one is complete.
    bool save(const Values &values) const
    {
        // QSaveFile would write to the target of a link.
        if (entryAt(m_path) == Entry::Other)
            return false;
        QByteArray text = '[' + escaped(m_keyName).toUtf8() + "]\n";
        for (const auto &pair : values)
            text += pair.first.toUtf8() + '=' + escaped(pair.second).toUtf8() + '\n';
        QSaveFile file(m_path);
        // Unbuffered, so a short write shows in write's count: a buffered one would only
        // surface in commit, which lets it pass.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return false;
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner
            | QFileDevice::ReadGroup | QFileDevice::ReadOther);
        // After a short write commit is not reached, and QSaveFile drops its temporary file,
        // leaving the old key file in place.
        return file.write(text) == text.size() && file.commit();
    }

    QString m_keyName;
    QString m_path;
    Values m_values;
};

} // namespace

// root must end with '/', since the folder is appended as it stands: "/" gives
// /var/lib/uninstall/.
KeyFileUninstallRegistry::KeyFileUninstallRegistry(const QString &root)
    : m_root(root)
    , m_folder(root + QLatin1String("var/lib/uninstall/"))
{
}

std::unique_ptr<UninstallKey> KeyFileUninstallRegistry::createKey(const QString &keyName)
{
    if (!isValidKeyName(keyName))
        return nullptr;
    // Without the final slash, because lstat on a path ending in '/' would follow a link of that
    // name.
    const QString folder = m_folder.chopped(1);
    if (!isRealFolder(folder)) {
        if (entryAt(folder) != Entry::Missing || !PosixFolderTree(m_root).makeFolders(folder, 0755))
            return nullptr;
    }
    const QString path = m_folder + keyName + QLatin1String(".ini");
    Values values;
    switch (entryAt(path)) {
    case Entry::Missing:
        break;
    case Entry::Other:
        return nullptr;
    case Entry::RegularFile: {
        // Values this installer does not write stay; a file that is no key file is replaced.
        QByteArray contents;
        // parse may have added pairs before it failed, so they are cleared; after a failed read
        // the list is still empty.
        if (readNoFollow(path, &contents) && !parse(contents, &values))
            values.clear();
        break;
    }
    }
    return std::make_unique<KeyFile>(keyName, path, values);
}

std::unique_ptr<UninstallKey> KeyFileUninstallRegistry::openKey(const QString &keyName) const
{
    if (!isValidKeyName(keyName))
        return nullptr;
    const QString path = m_folder + keyName + QLatin1String(".ini");
    QByteArray contents;
    Values values;
    // Unlike in createKey, a missing, unreadable or malformed file means that there is no key.
    if (!isRealFolder(m_folder.chopped(1)) || !readNoFollow(path, &contents)
        || !parse(contents, &values))
        return nullptr;
    return std::make_unique<KeyFile>(keyName, path, values);
}

bool KeyFileUninstallRegistry::deleteKey(const QString &keyName)
{
    if (!isValidKeyName(keyName))
        return false;
    const QString folder = m_folder.chopped(1);
    // No folder means no key, which counts as deleted.
    if (entryAt(folder) == Entry::Missing)
        return true;
    if (!isRealFolder(folder))
        return false;
    // A link in the key file's place goes, never what it points to. Like the system's own
    // deletion, what remains is not examined.
    ::unlink(QFile::encodeName(m_folder + keyName + QLatin1String(".ini")).constData());
    return true;
}
