#pragma once
// What the program keeps between runs: the recent files, the folder of each
// file dialog's last choice, and the preferences (the window's place, the
// display switches, the analysis step counts and the printer setting). The
// section itself is never kept here: a section only comes back from a file.

#include <QPageSize>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <memory>
#include <optional>

#include "model/section_model.h"

class QMainWindow;
class QPrinter;
class QSettings;

namespace velt {

inline constexpr int MAX_RECENT_FILES = 8;

class SettingsStore {
public:
    // Keeps everything in memory: nothing outlives the store (windows built
    // by tests, and any window not given the user's settings).
    SettingsStore();
    // Keeps the settings in this INI file.
    explicit SettingsStore(const QString& file);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // The user's settings: velt-section/velt-section.conf in the user's
    // configuration folder ($XDG_CONFIG_HOME, else ~/.config).
    static std::unique_ptr<SettingsStore> forUser();

    QVariant value(const QString& key, const QVariant& fallback = {}) const;
    void setValue(const QString& key, const QVariant& value);
    // Removes a key, or a group with everything in it.
    void remove(const QString& key);
    // Writes what changed to the file now, and reads what another running
    // program wrote to it.
    void sync();

    // Files opened, saved or imported, newest first, at most
    // MAX_RECENT_FILES, each once.
    QStringList recentFiles() const;
    void addRecentFile(const QString& path);
    void removeRecentFile(const QString& path);
    void clearRecentFiles();

    // The folder of a file dialog's last choice, by the dialog's caption;
    // empty when it has none.
    QString lastFolder(const QString& dialog) const;
    void setLastFolder(const QString& dialog, const QString& folder);

    // Forgets the preferences; the recent files and the folders stay.
    void removePreferences();

private:
    std::unique_ptr<QSettings> file_;
    QVariantMap memory_;
};

// The display switches and the analysis step counts: settings the model
// carries that no section file holds. Stored values a step count may not
// take are left out, so the model keeps its own.
void storeModelSettings(SettingsStore& store, const SectionModel& model);
void restoreModelSettings(const SettingsStore& store, SectionModel& model);
// The model's settings as the program starts without any kept.
void defaultModelSettings(SectionModel& model);

// The printer chosen in "Printer Setting" with its paper, colour, duplex
// and resolution, and the paper of PDF reports. A printer that is no longer
// there is not restored: the default printer stays.
void storePrinterSettings(SettingsStore& store, const QPrinter& printer, QPageSize::PageSizeId pdfPaper);
// Restores the printer; returns the PDF paper kept, if any.
std::optional<QPageSize::PageSizeId> restorePrinterSettings(const SettingsStore& store, QPrinter& printer);
void defaultPrinterSettings(QPrinter& printer);

// The window's client geometry (unmaximised), whether it was maximised, and
// its tool bar state.
void storeWindowPlacement(SettingsStore& store, const QMainWindow& window);
// Puts the window where it was, on the screens there are now; false when no
// place was kept.
bool restoreWindowPlacement(const SettingsStore& store, QMainWindow& window);

}  // namespace velt
