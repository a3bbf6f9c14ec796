/*
 * Builds a SysSetup dialog over a fake scheme registry and lets a test drive its widgets by object
 * name. Schemes are named by plain text: guidOf() derives the GUID from the name, so the registry
 * and the profiles agree without a shared table. A test may change the profiles first, but must
 * call open() before using the widget helpers, which go through the dialog pointer.
 */
#pragma once

// The Setup dialog on a fake machine with five schemes, and the warnings it shows.

#include "fakeplatform.h"
#include "iconprovider.h"
#include "kelvostate.h"
#include "newmsgbox.h"
#include "platform.h"
#include "showmessage.h"
#include "syssetup.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QOperatingSystemVersion>
#include <QPushButton>

#include <memory>

// The fake machine's schemes, in the order the system lists them.
const QStringList kSchemeNames = { QStringLiteral("Power Saver"), QStringLiteral("quiet"),
    QStringLiteral("Balanced"), QStringLiteral("R&D"), QStringLiteral("Performance") };
const QUuid kGoneScheme(QStringLiteral("{99999999-9999-9999-9999-999999999999}"));

// A version 5 UUID is a hash of namespace and name, so "Balanced" gives the same GUID at each call
// and in each run.
inline QUuid guidOf(const QString &name)
{
    static const QUuid ns(QStringLiteral("{0e2c8f4a-51b7-4c1e-9d3a-6f0b2a7c9e15}"));
    return QUuid::createUuidV5(ns, name);
}

// A level's scheme as the settings hold it: "" none, "gone" a scheme the machine lost.
inline SchemeInfo profileOf(const QString &name)
{
    if (name.isEmpty())
        return SchemeInfo();
    if (name == QLatin1String("gone"))
        return { kGoneScheme, QString() };
    return { guidOf(name), name };
}

// The dialog's message, as the user saw it.
struct Warning
{
    // Counts the boxes answered; the other fields describe only the last one.
    int shown = 0;
    QString title;
    QString text;
    QString informative;
    QStringList buttons;
    bool pictures = false; // both buttons carry one
};

// The returned function keeps the pointer, so the Warning must outlive its use.
inline MessageAnswer answer(QMessageBox::StandardButton button, Warning *seen)
{
    return [button, seen](NewMsgBox *box) {
        ++seen->shown;
        seen->title = box->windowTitle();
        seen->text = box->text();
        seen->informative = box->informativeText();
        QAbstractButton *go = box->button(QMessageBox::Ok);
        QAbstractButton *stop = box->button(QMessageBox::Cancel);
        // A missing button gives an empty text, so the list has two entries, Ok first.
        seen->buttons = { go ? go->text() : QString(), stop ? stop->text() : QString() };
        seen->pictures = go && stop && !go->icon().isNull() && !stop->icon().isNull();
        return int(button);
    };
}

class SetupBench
{
public:
    Platform platform;
    KelvoState state;
    IconProvider icons { QOperatingSystemVersion::Windows10, QIcon() };
    QWidget parent;
    // Declared last and so destroyed first, before the parent widget, which would otherwise delete
    // its child while this pointer still owned it.
    std::unique_ptr<SysSetup> dialog;

    SetupBench()
    {
        auto registry = std::make_unique<FakeSchemeRegistry>();
        for (const QString &name : kSchemeNames)
            registry->add(SchemeRoot::User, guidOf(name).toString(QUuid::WithoutBraces), name);
        platform.schemes = std::move(registry);
        platform.resources = std::make_unique<FakeResourceStrings>();
        setProfiles({ "Power Saver", "Balanced", "Performance", "Performance" });
        icons.setTheme(IconTheme::Modern);
        icons.setIconsInButtons(true);
        parent.setFont(QFont(QStringLiteral("DejaVu Serif"), 13));
    }

    // Green, Blue, Orange, Red.
    void setProfiles(const QStringList &names)
    {
        // value() gives an empty string past the end, so a list of one name sets Green and clears
        // the other three levels.
        for (int level = 0; level < 4; ++level)
            state.profiles[level] = profileOf(names.value(level));
    }

    SysSetup *open()
    {
        dialog = std::make_unique<SysSetup>(&parent, state, icons, platform);
        dialog->show();
        return dialog.get();
    }

    template <typename T> T *child(const char *name) const
    {
        return dialog->findChild<T *>(QLatin1String(name));
    }
    QComboBox *levelBox(int level) const
    {
        // Levels run from 0 to 3 but the object names count from 1: level 0 is comboBox1.
        const char *names[] = { "comboBox1", "comboBox2", "comboBox3", "comboBox4" };
        return child<QComboBox>(names[level]);
    }
    QStringList shownSchemes() const
    {
        QStringList shown;
        for (int level = 0; level < 4; ++level)
            shown << levelBox(level)->currentText();
        return shown;
    }
    void choose(int level, const QString &text)
    {
        // A text not in the box gives index -1, which clears the selection.
        levelBox(level)->setCurrentIndex(levelBox(level)->findText(text, Qt::MatchExactly));
    }
    bool okCancelHavePictures() const
    {
        return !child<QPushButton>("okButton")->icon().isNull()
            && !child<QPushButton>("cancelButton")->icon().isNull();
    }
    void clickOk() { child<QPushButton>("okButton")->click(); }
};
