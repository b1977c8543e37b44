#pragma once
// A number typed into a field. A text that is not one is refused with the
// field's name in front of the reason, so the engineer knows which box to
// mend.

#include <QLineEdit>

#include <string>

#include "model/errors.h"
#include "model/number_text.h"

namespace velt {

inline double fieldNumber(const QLineEdit* edit, const QString& field)
{
    try {
        return StrToFloat(edit->text().toStdString());
    } catch (const ConversionError& e) {
        throw ConversionError(field.toStdString() + ": " + e.what());
    }
}

inline int fieldInteger(const QLineEdit* edit, const QString& field)
{
    try {
        return StrToInt(edit->text().toStdString());
    } catch (const ConversionError& e) {
        throw ConversionError(field.toStdString() + ": " + e.what());
    }
}

}  // namespace velt
