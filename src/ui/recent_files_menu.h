#pragma once
// "Recent Files" of the File menu: the files last opened, saved or imported,
// newest first, and "Clear". The list lives in the settings store, so that
// it outlives the run and every running program shows the same one.

#include <QMenu>

namespace velt {

class SettingsStore;

class RecentFilesMenu : public QMenu {
    Q_OBJECT
public:
    RecentFilesMenu(SettingsStore& store, QWidget* parent);

    // Fills the menu from the store (it does so too whenever it opens).
    void refresh();
    // The entries' files, in menu order.
    QStringList files() const;

signals:
    // An entry was chosen. Connect it queued: an entry refilled away from
    // under its own signal would be deleted while it runs.
    void fileChosen(const QString& path);

private:
    SettingsStore& store_;
};

}  // namespace velt
