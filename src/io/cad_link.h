#pragma once
// What the CAD import needs of a running CAD application, and nothing more:
// its selection sets, a prompt on its command line, picking on its screen,
// and a few properties of the picked objects. An adapter implements it over
// the application's automation interface; tests drive the import with a
// scripted stand-in. Any call that fails throws CadError with the
// application's message.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/errors.h"

namespace velt {

class CadError : public VeltError {
public:
    using VeltError::VeltError;
};

// A picked drawing object.
class CadObject {
public:
    virtual ~CadObject() = default;
    // The class name, e.g. "AcDbPolyline", "AcDbCircle", "AcDbLine".
    virtual std::string objectName() = 0;
    virtual std::string layer() = 0;
    // A lightweight polyline's vertices as x0, y0, x1, y1, …
    virtual std::vector<double> coordinates() = 0;
    // A circle's centre: x, y (and z).
    virtual std::vector<double> center() = 0;
    virtual double diameter() = 0;
};

// A named selection set of the active drawing.
class CadSelectionSet {
public:
    virtual ~CadSelectionSet() = default;
    virtual void erase() = 0;  // deletes the set from the drawing
    virtual void clear() = 0;
    // Returns when the user has finished picking.
    virtual void selectOnScreen() = 0;
    virtual int count() = 0;
    virtual std::unique_ptr<CadObject> item(int index) = 0;  // 0-based
};

// The application's active drawing.
class CadDocument {
public:
    virtual ~CadDocument() = default;
    virtual int selectionSetCount() = 0;
    virtual std::unique_ptr<CadSelectionSet> selectionSet(int index) = 0;  // 0-based
    virtual std::unique_ptr<CadSelectionSet> addSelectionSet(const std::string& name) = 0;
    // Shows the text on the application's command line.
    virtual void prompt(const std::string& text) = 0;
};

// Reaches the running application registered under a programmatic
// identifier and returns its active drawing. Throws CadError when there is
// no such application (or, on a platform without one, says so).
using CadConnector = std::function<std::unique_ptr<CadDocument>(const std::string& progId)>;

// The connector where no CAD application can be reached: it always throws
// CadError saying so.
CadConnector unreachableCadConnector();

}  // namespace velt
