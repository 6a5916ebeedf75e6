#pragma once

#include <stdexcept>
#include <string>
#include <utility>

namespace engine {

/// Base of settings assets loaded by name (`Resources::Load<T>`): plain data that code reads and
/// never writes. Subclasses register their fields like components do.
class Resource {
  public:
    /// What Validate throws: the JSON pointer of the faulty value ("/_layers/0/States/1") and
    /// what is wrong with it.
    class FieldFault : public std::runtime_error {
      public:
        FieldFault(std::string path, const std::string& what)
            : std::runtime_error(what), _path(std::move(path)) {}
        /// JSON pointer into the resource's file.
        const std::string& Path() const { return _path; }

      private:
        std::string _path;
    };

    virtual ~Resource() = default;
    /// The resource name it was loaded under ("LevelDatabase", "SE/Catch").
    const std::string& ResourceName() const { return _resourceName; }

    /// Checks the fields against each other once the loader has stored all of them (fields are
    /// stored one by one, so a setter cannot see the ones after it). Throws FieldFault (or any
    /// exception) to refuse the file.
    virtual void Validate() const {}

  private:
    friend class AssetDatabase;
    std::string _resourceName;
};

}  // namespace engine
