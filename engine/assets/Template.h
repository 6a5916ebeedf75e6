#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace engine {

/// An object template (`assets/templates/<Name>.template.json`), parsed once per engine and
/// shared; `Instantiate` builds live copies of it.
class Template {
  public:
    ~Template();
    Template(const Template&) = delete;
    Template& operator=(const Template&) = delete;

    /// The template's name ("Enemy").
    const std::string& Name() const { return _name; }
    /// The file it was read from, as shown in messages.
    const std::string& File() const { return _file; }

    /// The template of that name from the current engine's assets, or empty (error logged).
    static std::shared_ptr<const Template> Load(std::string_view name);

  private:
    friend class AssetDatabase;
    friend class SceneBuilder;
    struct Document;
    Template(std::string name, std::string file, std::unique_ptr<Document> document);

    std::string _name;
    std::string _file;
    std::unique_ptr<Document> _document;
};

}  // namespace engine
