/*
 * Writes a list of integers as the binary records of a serialized List<int>, and reads them back.
 * Write emits a stream header, a class record, the member values, the array of items and an end
 * mark, then pads the block with zeros. Read walks the same sequence and stops with a reason at
 * the first record that differs, so the two must change together. Writer and Reader hold the
 * byte-level encoding, and the record and type codes serve both directions.
 */
#include "game/data/NrbfIntList.h"

#include <array>

namespace game {

namespace {
// Record types, binary types and primitive types of the format that a List<int> uses.
constexpr std::uint8_t SERIALIZED_STREAM_HEADER = 0;
constexpr std::uint8_t SYSTEM_CLASS_WITH_MEMBERS_AND_TYPES = 4;
constexpr std::uint8_t MEMBER_REFERENCE = 9;
constexpr std::uint8_t MESSAGE_END = 11;
constexpr std::uint8_t ARRAY_SINGLE_PRIMITIVE = 15;
constexpr std::uint8_t BINARY_TYPE_PRIMITIVE = 0;
constexpr std::uint8_t BINARY_TYPE_PRIMITIVE_ARRAY = 7;
constexpr std::uint8_t PRIMITIVE_INT32 = 8;

// Write gives these ids to the class record and the item array; the member reference to 2 links
// the list to its items. Read compares the ids with each other, not with these values.
constexpr std::int32_t LIST_OBJECT_ID = 1;
constexpr std::int32_t ITEMS_OBJECT_ID = 2;
constexpr std::array<std::string_view, 3> MEMBER_NAMES = {"_items", "_size", "_version"};
constexpr std::size_t FIRST_BUFFER_SIZE = 256;

class Writer {
  public:
    void Byte(std::uint8_t b) { _out.push_back(b); }
    void Int(std::int32_t v) {
        auto u = static_cast<std::uint32_t>(v);
        // Low byte first on every platform: 258 is written as 2, 1, 0, 0.
        for (int i = 0; i < 4; ++i)
            _out.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
    }
    // Length-prefixed string: the byte count in 7-bit groups, low group first.
    void String(std::string_view s) {
        auto n = static_cast<std::uint32_t>(s.size());
        do {
            std::uint8_t group = n & 0x7f;
            n >>= 7;
            // The high bit says that another group follows: 200 becomes 0xC8, 0x01. The do loop
            // makes a length of 0 still write one byte.
            Byte(n ? group | 0x80 : group);
        } while (n);
        _out.insert(_out.end(), s.begin(), s.end());
    }
    std::vector<std::uint8_t>& Bytes() { return _out; }

  private:
    std::vector<std::uint8_t> _out;
};

// Reads forward over borrowed bytes, which must outlive the reader. _pos never passes the end,
// since each read checks Remaining first; that keeps the subtraction there from wrapping.
class Reader {
  public:
    explicit Reader(std::span<const std::uint8_t> bytes) : _bytes(bytes) {}

    bool Byte(std::uint8_t& out) {
        if (Remaining() < 1) return false;
        out = _bytes[_pos++];
        return true;
    }
    bool Int(std::int32_t& out) {
        if (Remaining() < 4) return false;
        std::uint32_t u = 0;
        for (int i = 0; i < 4; ++i)
            u |= static_cast<std::uint32_t>(_bytes[_pos + i]) << (8 * i);
        _pos += 4;
        out = static_cast<std::int32_t>(u);
        return true;
    }
    bool String(std::string_view& out) {
        std::uint32_t length = 0;
        for (int shift = 0;; shift += 7) {
            std::uint8_t b = 0;
            // Five groups of 7 bits cover 32 bits, so a sixth length byte is refused and the shift
            // stays below 32.
            if (shift > 28 || !Byte(b)) return false;
            length |= static_cast<std::uint32_t>(b & 0x7f) << shift;
            if (!(b & 0x80)) break;
        }
        if (length > 0x7fffffff || length > Remaining()) return false;
        // A view into the input, not a copy.
        out = std::string_view(reinterpret_cast<const char*>(_bytes.data() + _pos), length);
        _pos += length;
        return true;
    }
    std::size_t Remaining() const { return _bytes.size() - _pos; }

  private:
    std::span<const std::uint8_t> _bytes;
    std::size_t _pos = 0;
};

// Returning std::nullopt_t lets a function with an optional result write `return Fail(...)` in one
// step.
std::nullopt_t Fail(std::string* error, const char* why) {
    if (error) *error = why;
    return std::nullopt;
}
}  // namespace

std::int32_t NrbfIntList::Capacity(std::size_t count) {
    if (count == 0) return 0;
    // Doubles from 4: 1 to 4 items give 4, 5 give 8 and 9 give 16.
    std::size_t capacity = 4;
    while (capacity < count)
        capacity *= 2;
    return static_cast<std::int32_t>(capacity);
}

// One item has capacity 4, so 205 + 16 = 221 bytes before the zero fill.
std::size_t NrbfIntList::RecordBytes(std::int32_t capacity) {
    // header 17, class record 164, member values 13, array record 10 + 4 per slot, end 1.
    return 205 + 4 * static_cast<std::size_t>(capacity);
}

std::vector<std::uint8_t> NrbfIntList::Write(std::span<const int> items) {
    const std::int32_t capacity = Capacity(items.size());
    const auto size = static_cast<std::int32_t>(items.size());
    Writer w;
    w.Byte(SERIALIZED_STREAM_HEADER);
    w.Int(LIST_OBJECT_ID);  // root id
    w.Int(-1);              // header id
    w.Int(1);               // major version
    w.Int(0);               // minor version

    w.Byte(SYSTEM_CLASS_WITH_MEMBERS_AND_TYPES);
    w.Int(LIST_OBJECT_ID);
    w.String(TYPE_NAME);
    w.Int(static_cast<std::int32_t>(MEMBER_NAMES.size()));
    for (std::string_view name : MEMBER_NAMES)
        w.String(name);
    // First one binary type per member, then the extra type byte of each: the element type for the
    // array, the integer type for the other two.
    w.Byte(BINARY_TYPE_PRIMITIVE_ARRAY);
    w.Byte(BINARY_TYPE_PRIMITIVE);
    w.Byte(BINARY_TYPE_PRIMITIVE);
    for (int i = 0; i < 3; ++i)
        w.Byte(PRIMITIVE_INT32);
    w.Byte(MEMBER_REFERENCE);
    w.Int(ITEMS_OBJECT_ID);
    w.Int(size);  // _size
    w.Int(size);  // _version: one change per element added

    w.Byte(ARRAY_SINGLE_PRIMITIVE);
    w.Int(ITEMS_OBJECT_ID);
    w.Int(capacity);
    w.Byte(PRIMITIVE_INT32);
    for (int v : items)
        w.Int(v);
    // Unused slots are written too, as the array record announces `capacity` values: 5 items are
    // followed by 3 zeros.
    for (std::int32_t i = size; i < capacity; ++i)
        w.Int(0);
    w.Byte(MESSAGE_END);

    std::vector<std::uint8_t>& bytes = w.Bytes();
    // The fill takes the block to 256 bytes or the next doubling: capacity 8 gives 237 bytes and
    // fits in 256, capacity 16 gives 269 and takes 512.
    std::size_t buffer = FIRST_BUFFER_SIZE;
    while (buffer < bytes.size())
        buffer *= 2;
    bytes.resize(buffer, 0);
    // `bytes` is a reference, so without the move the return would copy.
    return std::move(bytes);
}

std::optional<std::vector<int>> NrbfIntList::Read(std::span<const std::uint8_t> bytes, std::string* error) {
    Reader r(bytes);
    std::uint8_t type = 0;
    std::int32_t rootId = 0, headerId = 0, major = 0, minor = 0;
    if (!r.Byte(type) || type != SERIALIZED_STREAM_HEADER) return Fail(error, "no serialization header");
    if (!r.Int(rootId) || !r.Int(headerId) || !r.Int(major) || !r.Int(minor))
        return Fail(error, "truncated header");
    if (major != 1 || minor != 0) return Fail(error, "unknown format version");

    std::int32_t classId = 0, memberCount = 0;
    std::string_view className;
    if (!r.Byte(type) || type != SYSTEM_CLASS_WITH_MEMBERS_AND_TYPES)
        return Fail(error, "the root is not a list object");
    if (!r.Int(classId) || !r.String(className) || !r.Int(memberCount))
        return Fail(error, "truncated class record");
    if (classId != rootId) return Fail(error, "the root id names no object");
    if (memberCount != static_cast<std::int32_t>(MEMBER_NAMES.size()))
        return Fail(error, "the class is not a list of integers");
    for (std::string_view expected : MEMBER_NAMES) {
        std::string_view name;
        if (!r.String(name)) return Fail(error, "truncated member names");
        if (name != expected) return Fail(error, "the class is not a list of integers");
    }
    const std::uint8_t expectedTypes[6] = {BINARY_TYPE_PRIMITIVE_ARRAY,
                                           BINARY_TYPE_PRIMITIVE,
                                           BINARY_TYPE_PRIMITIVE,
                                           PRIMITIVE_INT32,
                                           PRIMITIVE_INT32,
                                           PRIMITIVE_INT32};
    for (std::uint8_t expected : expectedTypes) {
        std::uint8_t b = 0;
        if (!r.Byte(b)) return Fail(error, "truncated member types");
        if (b != expected) return Fail(error, "the members are not integers");
    }

    std::int32_t itemsRef = 0, size = 0, version = 0;
    if (!r.Byte(type) || type != MEMBER_REFERENCE || !r.Int(itemsRef))
        return Fail(error, "the items are not a reference");
    if (!r.Int(size) || !r.Int(version)) return Fail(error, "truncated member values");

    std::int32_t arrayId = 0, length = 0;
    std::uint8_t elementType = 0;
    if (!r.Byte(type) || type != ARRAY_SINGLE_PRIMITIVE) return Fail(error, "no item array");
    if (!r.Int(arrayId) || !r.Int(length) || !r.Byte(elementType))
        return Fail(error, "truncated array record");
    if (arrayId != itemsRef) return Fail(error, "the items reference names another object");
    if (elementType != PRIMITIVE_INT32) return Fail(error, "the array does not hold integers");
    if (length < 0) return Fail(error, "negative array length");
    // Dividing the remaining bytes avoids the overflow that length * 4 could bring, and bounds the
    // reserve below by the input size.
    if (static_cast<std::size_t>(length) > r.Remaining() / 4)
        return Fail(error, "the array is longer than the data");
    if (size < 0 || size > length) return Fail(error, "the list size does not fit its array");

    std::vector<int> items;
    items.reserve(static_cast<std::size_t>(size));
    // All slots are read, also those past `size`, so that the reader stands at the end mark
    // afterwards.
    for (std::int32_t i = 0; i < length; ++i) {
        std::int32_t v = 0;
        r.Int(v);  // in bounds: checked against the length above
        if (i < size) items.push_back(v);
    }
    // Bytes after the end mark are not looked at, which lets the zero fill pass.
    if (!r.Byte(type) || type != MESSAGE_END) return Fail(error, "no message end");
    return items;
}

}  // namespace game
