#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/math/Quat.h"
#include "engine/math/Rgba.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

namespace engine {

class Object;
class Template;
class Resource;

/// A field value in neutral form: what a file says before a setter stores it, and what a getter
/// hands back when an object is copied. Enums are held as integers, records as one entry per
/// field of the record type (None where the file leaves the field alone).
class Value {
  public:
    enum class Kind : std::uint8_t {
        None,
        Bool,
        Int,
        Float,
        String,
        Vec2,
        Vec3,
        Quat,
        Rgba,
        List,
        Record,
        Reference,
        Template,
        Resource
    };

    /// A reference to an object or component inside the same tree; `path` is what the file
    /// said, `target` what it resolved to (nullptr for an empty reference).
    struct Reference {
        std::string path;
        Object* target = nullptr;
        bool pending = false;
    };

    /// An empty value (a record field the file leaves alone).
    Value() = default;
    /// Values of each kind.
    static Value FromBool(bool v) { return Value(Kind::Bool, v); }
    static Value FromInt(std::int64_t v) { return Value(Kind::Int, v); }
    static Value FromFloat(double v) { return Value(Kind::Float, v); }
    static Value FromString(std::string v) { return Value(Kind::String, std::move(v)); }
    static Value FromVec2(const engine::Vec2& v) { return Value(Kind::Vec2, v); }
    static Value FromVec3(const engine::Vec3& v) { return Value(Kind::Vec3, v); }
    static Value FromQuat(const engine::Quat& v) { return Value(Kind::Quat, v); }
    static Value FromRgba(const engine::Rgba& v) { return Value(Kind::Rgba, v); }
    static Value FromList(std::vector<Value> items) { return Value(Kind::List, std::move(items)); }
    static Value FromRecord(std::vector<Value> fields) { return Value(Kind::Record, std::move(fields)); }
    static Value FromReference(Object* target) {
        return Value(Kind::Reference, Reference{{}, target, false});
    }
    static Value FromPath(std::string path) {
        return Value(Kind::Reference, Reference{std::move(path), nullptr, true});
    }
    static Value FromTemplate(std::shared_ptr<const engine::Template> t) {
        return Value(Kind::Template, std::move(t));
    }
    static Value FromResource(std::shared_ptr<const engine::Resource> r) {
        return Value(Kind::Resource, std::move(r));
    }

    /// What the value holds.
    Kind GetKind() const { return _kind; }
    /// Whether it holds nothing.
    bool IsNone() const { return _kind == Kind::None; }

    /// The held value; asking for another kind than the one held throws std::bad_variant_access.
    bool AsBool() const { return std::get<bool>(_data); }
    std::int64_t AsInt() const { return std::get<std::int64_t>(_data); }
    double AsFloat() const { return std::get<double>(_data); }
    const std::string& AsString() const { return std::get<std::string>(_data); }
    engine::Vec2 AsVec2() const { return std::get<engine::Vec2>(_data); }
    engine::Vec3 AsVec3() const { return std::get<engine::Vec3>(_data); }
    engine::Quat AsQuat() const { return std::get<engine::Quat>(_data); }
    engine::Rgba AsRgba() const { return std::get<engine::Rgba>(_data); }
    /// List items, or record fields in the record type's field order.
    const std::vector<Value>& Items() const { return std::get<std::vector<Value>>(_data); }
    std::vector<Value>& Items() { return std::get<std::vector<Value>>(_data); }
    const Reference& AsReference() const { return std::get<Reference>(_data); }
    Reference& AsReference() { return std::get<Reference>(_data); }
    const std::shared_ptr<const engine::Template>& AsTemplate() const {
        return std::get<std::shared_ptr<const engine::Template>>(_data);
    }
    const std::shared_ptr<const engine::Resource>& AsResource() const {
        return std::get<std::shared_ptr<const engine::Resource>>(_data);
    }

  private:
    template <class T>
    Value(Kind kind, T&& data) : _kind(kind), _data(std::forward<T>(data)) {}

    Kind _kind = Kind::None;
    std::variant<std::monostate, bool, std::int64_t, double, std::string, engine::Vec2, engine::Vec3,
                 engine::Quat, engine::Rgba, std::vector<Value>, Reference,
                 std::shared_ptr<const engine::Template>, std::shared_ptr<const engine::Resource>>
        _data;
};

}  // namespace engine
