/*
 * Keeps a menu in step with the recent files held in the settings store. The menu has no list of
 * its own: refresh throws all entries away and builds them again from the store, at construction,
 * on each opening and after "Clear". Choosing an entry only emits fileChosen with its path;
 * opening the file is left to the receiver.
 */
#include "ui/recent_files_menu.h"

#include <QDir>
#include <QFileInfo>

#include "ui/settings_store.h"

namespace velt {

RecentFilesMenu::RecentFilesMenu(SettingsStore& store, QWidget* parent) : QMenu("Recent &Files", parent), store_(store)
{
    setObjectName("RecentFilesMenu");
    setToolTipsVisible(true);
    // Another running program may have added to the list.
    connect(this, &QMenu::aboutToShow, this, [this] {
        // The sync must come first, or refresh would list what this process last knew.
        store_.sync();
        refresh();
    });
    refresh();
}

void RecentFilesMenu::refresh()
{
    clear();
    const QStringList paths = store_.recentFiles();
    QStringList names;
    // All names are collected before any entry is made, since the test for duplicates below has to
    // see the whole list.
    for (const QString& path : paths)
        names << QFileInfo(path).fileName();
    for (int i = 0; i < paths.size(); ++i) {
        // Two files of one name are told apart by their folders.
        QString text = names[i];
        if (names.count(names[i]) > 1)
            text += QString("  (%1)").arg(QDir::toNativeSeparators(QFileInfo(paths[i]).absolutePath()));
        // The digit after "&" is the entry's shortcut key, and doubling each "&" in the text makes
        // it show as a character. The text goes in last, so a "%1" in a file name is not taken for
        // a placeholder.
        QAction* entry = addAction(QString("&%1 %2").arg(i + 1).arg(text.replace('&', "&&")));
        // The data also marks the action as a file: files() skips the separator and "Clear"
        // because they carry none.
        entry->setData(paths[i]);
        entry->setToolTip(QDir::toNativeSeparators(paths[i]));
        // The path is captured by value because the local list is gone by the time the entry is
        // triggered.
        connect(entry, &QAction::triggered, this, [this, path = paths[i]] { emit fileChosen(path); });
    }
    if (!paths.isEmpty())
        addSeparator();
    QAction* clearList = addAction("Clear");
    clearList->setObjectName("ClearRecentFiles");
    clearList->setEnabled(!paths.isEmpty());
    connect(clearList, &QAction::triggered, this, [this] {
        store_.clearRecentFiles();
        // Not from inside the entry's own signal: refilling deletes it.
        QMetaObject::invokeMethod(this, &RecentFilesMenu::refresh, Qt::QueuedConnection);
    });
}

QStringList RecentFilesMenu::files() const
{
    QStringList out;
    for (const QAction* a : actions())
        if (a->data().isValid())
            out << a->data().toString();
    return out;
}

}  // namespace velt
