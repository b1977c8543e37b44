/*
 * Implements the CAD interfaces on top of one CadScript, which the test owns and which must
 * outlive everything made from it. The connector gives a document, the document gives selection
 * sets and a set gives the picked objects, each holding a reference to the same script. Their
 * methods report to CadScript::call before they answer or change anything, so a scripted failure
 * takes effect before the call does.
 */
#pragma once
// A scripted stand-in for a running CAD application: a drawing with some
// selection sets, the objects the user will pick, a log of every call in the
// order made, and optionally a call that fails.

#include <memory>
#include <string>
#include <vector>

#include "io/cad_link.h"

namespace velt::test {

// One pickable object, with nothing checked, so that a test can describe a malformed one such as a
// circle whose centre has a single coordinate.
struct CadPick {
    std::string objectName;
    std::string layer;
    // Flat x, y pairs: 0, 0, 100, 0 is two vertices.
    std::vector<double> coordinates;
    std::vector<double> center;
    double diameter = 0;
};

struct CadScript {
    int existingSets = 0;
    std::vector<CadPick> picks;
    // Compared with the whole entry, index included, as in "Center 1"; left empty, it matches none
    // of the entries made here.
    std::string failingCall;  // the log entry at which the application raises an error
    std::vector<std::string> log;

    void call(const std::string& entry)
    {
        // Logged before the throw, so a refused call is the last entry.
        log.push_back(entry);
        if (entry == failingCall)
            throw CadError("The CAD application refused '" + entry + "'.");
    }
};

class StandInObject : public CadObject {
public:
    // Copies the pick but keeps a reference to the script. The index is not checked and must lie
    // within picks.
    StandInObject(CadScript& s, int index)
        : s_(s), pick_(s.picks[static_cast<std::size_t>(index)]), tag_(std::to_string(index))
    {
    }
    // The comma operator logs first and then yields the value; if the call throws, no value is
    // returned.
    std::string objectName() override { return s_.call("objectname " + tag_), pick_.objectName; }
    std::string layer() override { return s_.call("LAYER " + tag_), pick_.layer; }
    std::vector<double> coordinates() override { return s_.call("Coordinates " + tag_), pick_.coordinates; }
    std::vector<double> center() override { return s_.call("Center " + tag_), pick_.center; }
    double diameter() override { return s_.call("Diameter " + tag_), pick_.diameter; }

private:
    CadScript& s_;
    CadPick pick_;
    std::string tag_;
};

class StandInSet : public CadSelectionSet {
public:
    StandInSet(CadScript& s, std::string name) : s_(s), name_(std::move(name)) {}
    void erase() override { s_.call("Delete " + name_); }
    void clear() override { s_.call("clear " + name_); }
    void selectOnScreen() override { s_.call("SelectOnScreen " + name_); }
    int count() override { return s_.call("count " + name_), static_cast<int>(s_.picks.size()); }
    std::unique_ptr<CadObject> item(int index) override
    {
        s_.call("item " + std::to_string(index));
        return std::make_unique<StandInObject>(s_, index);
    }

private:
    CadScript& s_;
    std::string name_;
};

class StandInDocument : public CadDocument {
public:
    explicit StandInDocument(CadScript& s) : s_(s) {}
    int selectionSetCount() override { return s_.call("SelectionSets.Count"), s_.existingSets; }
    std::unique_ptr<CadSelectionSet> selectionSet(int index) override
    {
        s_.call("SelectionSets.Item " + std::to_string(index));
        // The set leaves the count as soon as it is fetched, not at erase, and the index shows
        // only in the log.
        --s_.existingSets;
        return std::make_unique<StandInSet>(s_, "old");
    }
    std::unique_ptr<CadSelectionSet> addSelectionSet(const std::string& name) override
    {
        s_.call("SelectionSets.Add " + name);
        return std::make_unique<StandInSet>(s_, name);
    }
    void prompt(const std::string& text) override { s_.call("Prompt " + text); }

private:
    CadScript& s_;
};

// A connector that reaches the stand-in (and logs the identifier asked for).
inline CadConnector standInConnector(CadScript& s)
{
    // The script is captured by reference and must live as long as the connector is used.
    return [&s](const std::string& progId) -> std::unique_ptr<CadDocument> {
        s.call("connect " + progId);
        return std::make_unique<StandInDocument>(s);
    };
}

inline CadPick lwPolyline(const std::string& layer, std::vector<double> xy)
{
    return CadPick{"AcDbPolyline", layer, std::move(xy), {}, 0};
}

inline CadPick cadCircle(const std::string& layer, double x, double y, double d)
{
    // The centre carries a third coordinate, z = 0, besides x and y.
    return CadPick{"AcDbCircle", layer, {}, {x, y, 0}, d};
}

}  // namespace velt::test
