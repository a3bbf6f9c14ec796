#include "aclfolderaccess.h"

#include <QByteArray>
#include <QFile>

#include <acl/libacl.h>
#include <fcntl.h>
#include <sys/acl.h>
#include <unistd.h>

namespace {

// Gives the entry of tag read, write and execute, adding the entry when the list lacks it.
bool openEntry(acl_t *acl, acl_tag_t tag)
{
    acl_entry_t entry = nullptr;
    bool found = false;
    for (int which = ACL_FIRST_ENTRY; acl_get_entry(*acl, which, &entry) == 1;
         which = ACL_NEXT_ENTRY) {
        acl_tag_t t;
        if (acl_get_tag_type(entry, &t) == 0 && t == tag) {
            found = true;
            break;
        }
    }
    if (!found && (acl_create_entry(acl, &entry) != 0 || acl_set_tag_type(entry, tag) != 0))
        return false;
    acl_permset_t perms;
    return acl_get_permset(entry, &perms) == 0 && acl_clear_perms(perms) == 0
        && acl_add_perm(perms, ACL_READ) == 0 && acl_add_perm(perms, ACL_WRITE) == 0
        && acl_add_perm(perms, ACL_EXECUTE) == 0 && acl_set_permset(entry, perms) == 0;
}

bool openAll(acl_t *acl)
{
    return openEntry(acl, ACL_USER_OBJ) && openEntry(acl, ACL_GROUP_OBJ)
        && openEntry(acl, ACL_OTHER) && openEntry(acl, ACL_MASK) && acl_valid(*acl) == 0;
}

struct Acl
{
    acl_t acl;
    ~Acl()
    {
        if (acl)
            acl_free(acl);
    }
};

} // namespace

bool AclFolderAccess::grantAll(const QString &folder, bool contentsOnly)
{
    // Opened without following a link, and changed through that handle only: a link swapped
    // in meanwhile cannot redirect the change. A final '/' would make the open follow one.
    QString path = folder;
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    const int fd = ::open(
        QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    const struct Closer
    {
        int fd;
        ~Closer() { ::close(fd); }
    } closer { fd };

    Acl access { acl_get_fd(fd) };
    if (!access.acl || !openAll(&access.acl) || acl_set_fd(fd, access.acl) != 0)
        return false;
    if (!contentsOnly)
        return true;

    // libacl sets a default list by path only; the handle's own entry in /proc names exactly
    // the opened folder.
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
    Acl inherited { acl_get_file(self.constData(), ACL_TYPE_DEFAULT) };
    if (inherited.acl && acl_entries(inherited.acl) == 0) {
        // No default list yet: it starts as a copy of the access list, named entries included.
        acl_free(inherited.acl);
        inherited.acl = acl_dup(access.acl);
    }
    return inherited.acl && openAll(&inherited.acl)
        && acl_set_file(self.constData(), ACL_TYPE_DEFAULT, inherited.acl) == 0;
}
