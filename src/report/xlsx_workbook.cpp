/*
 * Builds an .xlsx file with libxlsxwriter from a list of data tables. writeWorkbook reserves a
 * temporary file, lets a Workbook fill and close it, then reads the bytes back and hands them to
 * writeFileBytes, so a failure while building never touches the destination. Sheets have to be
 * added before close(), which gives the book up. Errors the library reports become FileError with
 * the caller's path, not the temporary one.
 */
#include "report/xlsx_workbook.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>

#include <unistd.h>

#include "io/text_file.h"
#include "model/errors.h"

namespace velt {

namespace {

// Column widths in characters: the longest text of the column and a little
// room, within sensible bounds.
constexpr double kMinWidth = 6, kMaxWidth = 60, kPadding = 2;

class Workbook {
public:
    Workbook(const std::string& path, const std::string& reported) : reported_(reported)
    {
        book_ = workbook_new(path.c_str());
        if (!book_)
            throw FileError(reported_ + ": cannot write the workbook: it cannot be created");
        heading_ = workbook_add_format(book_);
        format_set_bold(heading_);
    }
    ~Workbook()
    {
        if (book_)
            workbook_close(book_);  // only after a failure: the caller removes the file
    }

    void addSheet(const WorkbookSheet& sheet)
    {
        lxw_worksheet* ws = workbook_add_worksheet(book_, sheet.name.c_str());
        if (!ws)
            throw FileError(reported_ + ": the sheet name '" + sheet.name + "' is not allowed in a workbook");
        const DataTable& t = sheet.table;
        std::vector<double> widths(static_cast<std::size_t>(t.columnCount()), kMinWidth);
        const std::vector<double> largest = columnLargest(t);
        for (int r = 0; r < t.rowCount(); ++r) {
            const auto& row = t.rows[static_cast<std::size_t>(r)];
            for (std::size_t c = 0; c < row.size(); ++c) {
                const TableCell& cell = row[c];
                lxw_error e = LXW_NO_ERROR;
                const auto R = static_cast<lxw_row_t>(r);
                const auto C = static_cast<lxw_col_t>(c);
                // Row 0 is the heading and is written as bold text. A number cell cannot hold NaN
                // or infinity, so such a value goes in as the cell's text.
                if (r == 0)
                    e = worksheet_write_string(ws, R, C, cell.text.c_str(), heading_);
                else if (cell.number && std::isfinite(cell.value))
                    e = worksheet_write_number(ws, R, C,
                                               workbookNumber(cell.value, c < largest.size() ? largest[c] : 0),
                                               numberFormat(cell.decimals));
                else
                    e = worksheet_write_string(ws, R, C, cell.text.c_str(), nullptr);
                check(e);
                // Length is counted in bytes: 10 give a width of 12, while 70 give 72, cut to 60
                // below. Cells beyond the table's column count are written but set no width.
                if (c < widths.size())
                    widths[c] = std::max(widths[c], static_cast<double>(cell.text.size()) + kPadding);
            }
        }
        for (std::size_t c = 0; c < widths.size(); ++c)
            check(worksheet_set_column(ws, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c),
                                       std::min(widths[c], kMaxWidth), nullptr));
        worksheet_freeze_panes(ws, 1, 0);
    }

    void close()
    {
        lxw_workbook* book = book_;
        // Cleared before closing because workbook_close frees the book even when it fails; if
        // check then throws, the destructor must not close it again.
        book_ = nullptr;
        check(workbook_close(book));
    }

private:
    // "0", "0.0", "0.000", … : the decimals the grid shows.
    lxw_format* numberFormat(int decimals)
    {
        // One format is kept per number of decimals and shared by all sheets. The book owns the
        // formats and frees them on closing. 3 decimals give "0.000"; zero or fewer give "0".
        auto [it, added] = formats_.try_emplace(decimals, nullptr);
        if (added) {
            it->second = workbook_add_format(book_);
            const std::string pattern =
                decimals > 0 ? "0." + std::string(static_cast<std::size_t>(decimals), '0') : "0";
            format_set_num_format(it->second, pattern.c_str());
        }
        return it->second;
    }

    void check(lxw_error e) const
    {
        if (e != LXW_NO_ERROR)
            throw FileError(reported_ + ": cannot write the workbook: " + lxw_strerror(e));
    }

    std::string reported_;
    lxw_workbook* book_ = nullptr;
    lxw_format* heading_ = nullptr;
    std::map<int, lxw_format*> formats_;
};

}  // namespace

void writeWorkbook(const std::string& path, const std::vector<WorkbookSheet>& sheets)
{
    // The library writes only to a path of its own choosing: a private file
    // in the temporary folder, whose bytes the one file writer then places.
    std::string temp = (std::filesystem::temp_directory_path() / "velt-workbook-XXXXXX").string();
    // mkstemp creates the file and replaces the X's inside temp itself, so temp holds the real
    // name from here on. The descriptor is not needed, as the library opens the file by path.
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        throw FileError(path + ": cannot write the workbook: no temporary file: " + std::strerror(errno));
    ::close(fd);
    std::string bytes;
    try {
        // Declared inside the try so that, on an exception, its destructor closes the book before
        // the handler removes the file.
        Workbook book(temp, path);
        for (const WorkbookSheet& s : sheets)
            book.addSheet(s);
        book.close();
        // The library assembles the file on closing, so the bytes can only be read after close().
        bytes = readFileBytes(temp);
    } catch (...) {
        std::remove(temp.c_str());
        throw;
    }
    std::remove(temp.c_str());
    writeFileBytes(path, bytes);
}

}  // namespace velt
