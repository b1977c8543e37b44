#pragma once
// Error types of the core. Every command boundary in the UI and the batch
// program catches VeltError and shows its message; nothing in the core shows
// a message itself.

#include <stdexcept>
#include <string>

namespace velt {

class VeltError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A text that should be a number is not one. The message is the platform text
// engineers know: "'abc' is not a valid floating point value".
class ConversionError : public VeltError {
public:
    using VeltError::VeltError;
};

// A file cannot be read or written, or its content is malformed.
class FileError : public VeltError {
public:
    using VeltError::VeltError;
};

// Geometry that has no defined centroid, area or extent.
class GeometryError : public VeltError {
public:
    using VeltError::VeltError;
};

// The mesh cannot be built with the given settings.
class MeshError : public VeltError {
public:
    using VeltError::VeltError;
};

// The mesh size is the trouble: not above 0, or too small for the section.
class MeshSizeError : public MeshError {
public:
    using MeshError::MeshError;
};

// An analysis cannot proceed ("Singular matrix.", an empty fiber model, ...).
class AnalysisError : public VeltError {
public:
    using VeltError::VeltError;
};

}  // namespace velt
