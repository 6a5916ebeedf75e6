#include "engine/assets/JsonText.h"

#include <filesystem>
#include <fstream>
#include <sstream>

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

bool ReadText(const std::string& path, std::string& out) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

Json ParseText(const std::string& text, const std::string& file) {
    try {
        return Json::parse(text, nullptr, true, true);
    } catch (const Json::parse_error& e) {
        std::string what = e.what();
        if (auto pos = what.find("] "); pos != std::string::npos && what.rfind("[json.exception", 0) == 0)
            what = what.substr(pos + 2);
        throw LoadError{file, {}, what, false, {}};
    }
}

}  // namespace engine
