/*
 * Keeps preferences, recent files and last folders under string keys, either in an INI file
 * through QSettings or, for a store built without a file, in a map in memory. The methods value,
 * setValue, remove and sync hide which of the two is in use, and everything else is built on them.
 * The free functions below copy the settings of the model, the printer and the main window into a
 * store and back; a value missing from the store leaves its target as it is.
 */
#include "ui/settings_store.h"

#include <QDir>
#include <QGuiApplication>
#include <QMainWindow>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QScreen>
#include <QSettings>

#include "model/model_commands.h"
#include "ui/window_fit.h"

namespace velt {

namespace {

const char* const kRecentFiles = "recentFiles";
// The groups of the preferences; "Restore Defaults" removes them.
const char* const kPreferenceGroups[] = {"window", "display", "analysis", "printer"};

// A caption as a key of its own: QSettings takes '/' for a group.
QString folderKey(const QString& dialog)
{
    // Each run of other characters becomes one underscore: "Save PNG/PDF" gives
    // "folders/Save_PNG_PDF". Captions that differ just in such characters therefore share a
    // folder.
    static const QRegularExpression other("[^A-Za-z0-9]+");
    return "folders/" + QString(dialog).replace(other, "_");
}

// The part before the slash must stay one of kPreferenceGroups, or removePreferences would no
// longer reach the flags.
QString displayKey(int flag) { return QString("display/flag%1").arg(flag); }

}  // namespace

// Leaves file_ null, which is what sends each access to memory_; such a store is lost with the
// object.
SettingsStore::SettingsStore() = default;

SettingsStore::SettingsStore(const QString& file) : file_(std::make_unique<QSettings>(file, QSettings::IniFormat)) {}

SettingsStore::~SettingsStore() = default;

std::unique_ptr<SettingsStore> SettingsStore::forUser()
{
    // QSettings' own user folder honours XDG_CONFIG_HOME; its native format
    // here is INI in a .conf file.
    const QSettings user(QSettings::NativeFormat, QSettings::UserScope, "velt-section", "velt-section");
    // Just the path is taken from the object above. The store opens that one file itself, so the
    // system-wide fallbacks of a user-scope QSettings play no part.
    return std::make_unique<SettingsStore>(user.fileName());
}

QVariant SettingsStore::value(const QString& key, const QVariant& fallback) const
{
    return file_ ? file_->value(key, fallback) : memory_.value(key, fallback);
}

void SettingsStore::setValue(const QString& key, const QVariant& value)
{
    if (file_)
        file_->setValue(key, value);
    else
        memory_.insert(key, value);
}

// Removes a key together with everything below it, as QSettings does, so that both kinds of store
// behave alike.
void SettingsStore::remove(const QString& key)
{
    if (file_) {
        file_->remove(key);
        return;
    }
    memory_.remove(key);
    // The slash keeps the match to whole group names: removing "window" takes "window/state" but
    // would spare "windows/state".
    const QString group = key + "/";
    for (auto it = memory_.begin(); it != memory_.end();)
        it = it.key().startsWith(group) ? memory_.erase(it) : std::next(it);
}

void SettingsStore::sync()
{
    if (file_)
        file_->sync();
}

// Cleans the list on reading too, since the file may hold blanks, duplicates or more entries than
// the limit. A missing key gives an empty list.
QStringList SettingsStore::recentFiles() const
{
    QStringList files = value(kRecentFiles).toStringList();
    files.removeAll(QString());
    files.removeDuplicates();
    return files.mid(0, MAX_RECENT_FILES);
}

void SettingsStore::addRecentFile(const QString& path)
{
    // Another running program may have changed the list meanwhile.
    sync();
    // An absolute, cleaned path gives a file one spelling, so that "a/../b" and "b" don't become
    // two entries.
    const QString file = QDir::cleanPath(QDir().absoluteFilePath(path));
    QStringList files = recentFiles();
    // Taking the file out before prepending moves a known one to the front: A, B, C becomes C, A,
    // B. Beyond the limit the oldest entry drops out.
    files.removeAll(file);
    files.prepend(file);
    setValue(kRecentFiles, files.mid(0, MAX_RECENT_FILES));
    sync();
}

void SettingsStore::removeRecentFile(const QString& path)
{
    sync();
    QStringList files = recentFiles();
    // The path is compared as given, without the cleaning done in addRecentFile, so pass it as
    // recentFiles returned it.
    files.removeAll(path);
    setValue(kRecentFiles, files);
    sync();
}

void SettingsStore::clearRecentFiles()
{
    remove(kRecentFiles);
    sync();
}

QString SettingsStore::lastFolder(const QString& dialog) const { return value(folderKey(dialog)).toString(); }

void SettingsStore::setLastFolder(const QString& dialog, const QString& folder)
{
    setValue(folderKey(dialog), QDir::cleanPath(folder));
}

// Recent files and dialog folders lie outside these groups and survive. Objects already running
// keep their values; the default functions below reset those.
void SettingsStore::removePreferences()
{
    for (const char* group : kPreferenceGroups)
        remove(group);
    sync();
}

// ---------------------------------------------------------------- model

void storeModelSettings(SettingsStore& store, const SectionModel& model)
{
    // The flags count from 1 in the model and in the keys; element 0 is not stored.
    for (int k = 1; k <= NUM_DISPLAY_FLAGS; ++k)
        store.setValue(displayKey(k), model.DISPLAY_FLAGS[static_cast<std::size_t>(k)]);
    store.setValue("analysis/pmSteps", model.PM_STEPS);
    store.setValue("analysis/mmSteps", model.MM_STEPS);
}

void restoreModelSettings(const SettingsStore& store, SectionModel& model)
{
    for (int k = 1; k <= NUM_DISPLAY_FLAGS; ++k) {
        const QVariant kept = store.value(displayKey(k));
        if (kept.isValid())
            model.DISPLAY_FLAGS[static_cast<std::size_t>(k)] = kept.toBool();
    }
    bool pmOk = false, mmOk = false;
    const int pm = store.value("analysis/pmSteps").toInt(&pmOk);
    const int mm = store.value("analysis/mmSteps").toInt(&mmOk);
    // The two counts are applied together or not at all: if one is missing or no number, both
    // stay. The display flags have been restored by then.
    if (!pmOk || !mmOk)
        return;
    try {
        applyGeneralSetting(model, pm, mm);
    } catch (const std::exception&) {
        // A file edited by hand: the built-in counts stay.
    }
}

void defaultModelSettings(SectionModel& model)
{
    // The defaults are read from a newly created model, so they need no second list here.
    const SectionModel defaults = FormCreate();
    model.DISPLAY_FLAGS = defaults.DISPLAY_FLAGS;
    model.PM_STEPS = defaults.PM_STEPS;
    model.MM_STEPS = defaults.MM_STEPS;
}

// ---------------------------------------------------------------- printer

void storePrinterSettings(SettingsStore& store, const QPrinter& printer, QPageSize::PageSizeId pdfPaper)
{
    store.setValue("printer/name", printer.printerName());
    store.setValue("printer/resolution", printer.resolution());
    store.setValue("printer/paper", QPageSize::key(printer.pageLayout().pageSize().id()));
    store.setValue("printer/colour", printer.colorMode() == QPrinter::Color);
    store.setValue("printer/duplex", int(printer.duplex()));
    store.setValue("printer/pdfPaper", QPageSize::key(pdfPaper));
}

// Changes the printer in place and returns just the PDF paper, which QPrinter doesn't hold. The
// result is empty unless A4 or Letter was kept.
std::optional<QPageSize::PageSizeId> restorePrinterSettings(const SettingsStore& store, QPrinter& printer)
{
    const QString name = store.value("printer/name").toString();
    // A printer that is no longer installed is passed over and the current one stays; the settings
    // below then apply to that one.
    if (!name.isEmpty() && QPrinterInfo::availablePrinterNames().contains(name))
        printer.setPrinterName(name);
    bool ok = false;
    const int resolution = store.value("printer/resolution").toInt(&ok);
    if (ok && resolution > 0 && resolution != printer.resolution())
        printer.setResolution(resolution);
    // Paper sizes are kept by name: the numbering is Qt's.
    auto paperOf = [&store](const char* key) -> std::optional<QPageSize::PageSizeId> {
        const QString kept = store.value(key).toString();
        for (int id = 0; id <= QPageSize::LastPageSize; ++id)
            if (!kept.isEmpty() && QPageSize::key(QPageSize::PageSizeId(id)) == kept)
                return QPageSize::PageSizeId(id);
        return std::nullopt;
    };
    // Custom is a name without dimensions, from which no page size can be built.
    if (const auto paper = paperOf("printer/paper"); paper && *paper != QPageSize::Custom)
        printer.setPageSize(QPageSize(*paper));
    if (const QVariant colour = store.value("printer/colour"); colour.isValid())
        printer.setColorMode(colour.toBool() ? QPrinter::Color : QPrinter::GrayScale);
    // The fallback -1 lies below DuplexNone, so a missing key fails the range check, which also
    // keeps the cast within the enum.
    const int duplex = store.value("printer/duplex", -1).toInt(&ok);
    if (ok && duplex >= QPrinter::DuplexNone && duplex <= QPrinter::DuplexShortSide)
        printer.setDuplex(QPrinter::DuplexMode(duplex));
    const auto pdf = paperOf("printer/pdfPaper");
    if (pdf && (*pdf == QPageSize::A4 || *pdf == QPageSize::Letter))
        return pdf;
    return std::nullopt;
}

void defaultPrinterSettings(QPrinter& printer)
{
    const QPrinter fresh(QPrinter::HighResolution);
    printer.setPrinterName(fresh.printerName());
    printer.setResolution(fresh.resolution());
    printer.setPageSize(fresh.pageLayout().pageSize());
    printer.setColorMode(fresh.colorMode());
    printer.setDuplex(fresh.duplex());
}

// ---------------------------------------------------------------- window

void storeWindowPlacement(SettingsStore& store, const QMainWindow& window)
{
    // The normal geometry is the one the window has when not maximized. With the maximized flag
    // kept apart, a restored window can still return to its former size.
    store.setValue("window/geometry", window.normalGeometry());
    store.setValue("window/maximized", window.isMaximized());
    // Qt finds toolbars and docks in this state by their object names, so renaming one loses its
    // kept place.
    store.setValue("window/state", window.saveState());
}

// Returns false, with the window untouched, if no valid geometry was kept or there is no screen.
bool restoreWindowPlacement(const SettingsStore& store, QMainWindow& window)
{
    const QRect kept = store.value("window/geometry").toRect();
    if (!kept.isValid())
        return false;
    QList<QRect> screens;
    if (const QScreen* primary = QGuiApplication::primaryScreen())
        screens << primary->availableGeometry();
    // The primary screen is already first in the list and is skipped here, so that it appears
    // once.
    for (const QScreen* screen : QGuiApplication::screens())
        if (screen != QGuiApplication::primaryScreen())
            screens << screen->availableGeometry();
    if (screens.isEmpty())
        return false;
    // The geometry is set before maximizing, so that it becomes the size to which the window
    // returns.
    window.setGeometry(placedWindowGeometry(kept, screens, kAssumedWindowFrame));
    window.restoreState(store.value("window/state").toByteArray());
    if (store.value("window/maximized").toBool())
        window.setWindowState(window.windowState() | Qt::WindowMaximized);
    return true;
}

}  // namespace velt
