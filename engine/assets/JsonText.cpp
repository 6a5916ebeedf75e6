#include "engine/assets/JsonText.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

#include "engine/assets/LoadError.h"

namespace engine {

std::string Child(const std::string& base, std::string_view key) {
    std::string out;
    out.reserve(base.size() + key.size() + 1);
    out += base;
    out += '/';
    for (char c : key) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

std::string Child(const std::string& base, std::size_t index) {
    return base + "/" + std::to_string(index);
}

const char* JsonKindName(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return "boolean";
        case Json::value_t::string:
            return "string";
        case Json::value_t::array:
            return "array";
        case Json::value_t::object:
            return "object";
        case Json::value_t::number_float:
            return "number";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
            return "integer";
        default:
            return "value";
    }
}

bool ReadText(const std::string& path, std::string& out, ReadFailure* why) {
    auto fail = [&](ReadFailure w) {
        if (why) *why = w;
        return false;
    };
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (!std::filesystem::exists(status)) return fail(ReadFailure::Missing);
    if (!std::filesystem::is_regular_file(status)) return fail(ReadFailure::NotAFile);
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail(ReadFailure::Unreadable);
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) return fail(ReadFailure::Unreadable);
    out = ss.str();
    if (why) *why = ReadFailure::None;
    return true;
}

const char* ReadFailureText(ReadFailure why) {
    switch (why) {
        case ReadFailure::Missing:
            return "no such file";
        case ReadFailure::NotAFile:
            return "is not a file";
        case ReadFailure::Unreadable:
            return "cannot be read";
        default:
            return "read";
    }
}

namespace {

// Builds the document like nlohmann's own DOM parser does, and remembers where in it the parser
// is, so that a fault of the text (a syntax error, a number too large for a double) can be
// named by its JSON pointer like every other fault.
class DocumentBuilder : public nlohmann::json_sax<Json> {
  public:
    explicit DocumentBuilder(Json& root) : _root(root) {}

    bool null() override {
        Add(nullptr);
        return true;
    }
    bool boolean(bool v) override {
        Add(v);
        return true;
    }
    bool number_integer(number_integer_t v) override {
        Add(v);
        return true;
    }
    bool number_unsigned(number_unsigned_t v) override {
        Add(v);
        return true;
    }
    bool number_float(number_float_t v, const string_t&) override {
        Add(v);
        return true;
    }
    bool string(string_t& v) override {
        Add(Json(std::move(v)));
        return true;
    }
    bool binary(binary_t& v) override {
        Add(Json::binary(std::move(v)));
        return true;
    }
    bool start_object(std::size_t) override {
        _open.push_back({Add(Json::object()), {}, false});
        return true;
    }
    bool key(string_t& k) override {
        Open& o = _open.back();
        o.member = &(*o.value)[k];
        o.key = k;
        o.keyed = true;
        return true;
    }
    bool end_object() override {
        _open.pop_back();
        return true;
    }
    bool start_array(std::size_t) override {
        _open.push_back({Add(Json::array()), {}, false});
        return true;
    }
    bool end_array() override {
        _open.pop_back();
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
        _path = WherePath();
        _message = e.what();
        // "[json.exception.parse_error.101] parse error at ..." reads as "parse error at ...".
        if (auto pos = _message.find("] ");
            pos != std::string::npos && _message.rfind("[json.exception", 0) == 0)
            _message = _message.substr(pos + 2);
        return false;
    }

    const std::string& Path() const { return _path; }
    const std::string& Message() const { return _message; }

  private:
    struct Open {
        Json* value;
        std::string key;  // the member being read, for objects
        bool keyed;       // whether a key was read and its value is still to come
        Json* member = nullptr;
    };

    // Puts a value where the parser is and returns it.
    Json* Add(Json v) {
        if (_open.empty()) {
            _root = std::move(v);
            return &_root;
        }
        Open& o = _open.back();
        if (o.value->is_array()) {
            o.value->push_back(std::move(v));
            return &o.value->back();
        }
        *o.member = std::move(v);
        o.keyed = false;
        return o.member;
    }

    // The pointer of the value the parser was reading: inside an object the member whose value
    // was due (else the object), inside an array the next element.
    std::string WherePath() const {
        std::string path;
        for (const Open& o : _open) {
            const bool innermost = &o == &_open.back();
            if (o.value->is_array()) {
                path = Child(path, innermost ? o.value->size() : o.value->size() - 1);
            } else if (!innermost || o.keyed) {
                path = Child(path, o.key);
            }
        }
        return path;
    }

    Json& _root;
    std::vector<Open> _open;
    std::string _path;
    std::string _message;
};

}  // namespace

Json ParseText(const std::string& text, const std::string& file) {
    Json root;
    DocumentBuilder builder(root);
    if (!Json::sax_parse(text, &builder, nlohmann::json::input_format_t::json, true, true))
        throw LoadError{file, builder.Path(), builder.Message(), true, {}};
    return root;
}

}  // namespace engine
