/*
 * Converts the data file's content to JSON and back. Writing puts out a fixed set of members;
 * reading looks each one up by name, so their order is free and an absent one leaves an empty or
 * default value. Unsuitable input ends the reading with an exception, so no half-filled content is
 * returned. The two directions aren't symmetrical: the linked picture's bytes are read but not
 * written, so output with a picture size above 0 needs `bytes_hex` added before it can be read
 * again.
 */
#include "tools/dovrinctl/DataFileJson.h"

#include <cstdint>
#include <limits>

#include "tools/dovrinctl/DateJson.h"

namespace {

// Held in 64 bits as limits for JsonInteger, so a number is checked before it is narrowed to 32
// bits.
constexpr std::int64_t kInt32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();

std::vector<std::string> ListFromJson(const Json& json, const char* key)
{
    std::vector<std::string> list;
    const Json* member = FindJsonMember(json, key);
    if (member == nullptr) return list;
    // The list's key is passed on for each item, so an error can name the list but not the item's
    // position.
    for (const Json& item : JsonArray(*member, key)) list.push_back(JsonString(item, key));
    return list;
}

std::string StringFromJson(const Json& json, const char* key)
{
    const Json* member = FindJsonMember(json, key);
    // An absent member and an empty string give the same result.
    return member == nullptr ? std::string() : JsonString(*member, key);
}

// Takes two digits per byte, the high one first, in either case: "1F" gives 1 * 16 + 15 = 31.
// Empty text gives no bytes.
std::vector<std::uint8_t> HexBytes(const std::string& hex)
{
    // This check also keeps `hex[i + 1]` below within the text.
    if (hex.size() % 2 != 0) throw JsonError("bytes_hex must have an even number of digits");
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        throw JsonError("bytes_hex must hold hexadecimal digits");
    };
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        bytes.push_back(static_cast<std::uint8_t>(nibble(hex[i]) * 16 + nibble(hex[i + 1])));
    }
    return bytes;
}

AllocationEntry EntryFromJson(const Json& json)
{
    RequireJsonObject(json, "an allocation");
    AllocationEntry entry;
    const Json* begin = FindJsonMember(json, "begin");
    const Json* end = FindJsonMember(json, "end");
    // Only the two dates are required; without `kind` or `state` the entry keeps its own defaults.
    if (begin == nullptr || end == nullptr) throw JsonError("an allocation needs begin and end");
    entry.begin = DateFromJson(*begin, "begin");
    entry.end = DateFromJson(*end, "end");
    if (const Json* kind = FindJsonMember(json, "kind")) {
        // Only the 32-bit range is checked, so a number without a matching enumerator is accepted
        // too; the same holds for `state`.
        entry.kind = static_cast<AllocationKind>(JsonInteger(*kind, "kind", kInt32Min, kInt32Max));
    }
    entry.title = StringFromJson(json, "title");
    if (const Json* state = FindJsonMember(json, "state")) {
        entry.state =
            static_cast<AllocationState>(JsonInteger(*state, "state", kInt32Min, kInt32Max));
    }
    return entry;
}

}  // namespace

Json ContentToJson(const DataFileContent& content)
{
    Json allocations = Json::array();
    for (const AllocationEntry& entry : content.allocations) {
        // Kind and state are written as plain numbers, the form in which EntryFromJson takes them.
        allocations.push_back(Json::object({{"begin", DateToJson(entry.begin)},
                                            {"end", DateToJson(entry.end)},
                                            {"kind", static_cast<int>(entry.kind)},
                                            {"title", entry.title},
                                            {"state", static_cast<int>(entry.state)}}));
    }
    return Json::object({
        {"allocations", std::move(allocations)},
        {"names", content.names},
        {"numbers", content.numbers},
        {"headers", content.headers},
        {"messages", content.messages},
        {"retained1", content.retained1},
        {"retained2", content.retained2},
        {"linked_picture", Json::object({{"size", content.linkedPictureSize},
                                         {"link", content.linkedPictureLink}})},
    });
}

DataFileContent ContentFromJson(const Json& json)
{
    RequireJsonObject(json, "the data file");
    DataFileContent content;
    if (const Json* allocations = FindJsonMember(json, "allocations")) {
        for (const Json& entry : JsonArray(*allocations, "allocations")) {
            // Entries are appended in the order of the JSON array.
            content.allocations.Append(EntryFromJson(entry));
        }
    }
    content.names = ListFromJson(json, "names");
    content.numbers = ListFromJson(json, "numbers");
    content.headers = ListFromJson(json, "headers");
    content.messages = ListFromJson(json, "messages");
    content.retained1 = StringFromJson(json, "retained1");
    content.retained2 = StringFromJson(json, "retained2");
    if (const Json* picture = FindJsonMember(json, "linked_picture")) {
        RequireJsonObject(*picture, "linked_picture");
        if (const Json* size = FindJsonMember(*picture, "size")) {
            content.linkedPictureSize = static_cast<std::int32_t>(
                JsonInteger(*size, "linked_picture.size", kInt32Min, kInt32Max));
        }
        content.linkedPictureLink = StringFromJson(*picture, "link");
        content.linkedPictureBytes = HexBytes(StringFromJson(*picture, "bytes_hex"));
        // A size of 0 or below isn't compared with the bytes; testing that first also keeps a
        // negative size from becoming a huge unsigned one. A size of 3 needs six digits, such as
        // "0a0b0c".
        if (content.linkedPictureSize > 0 &&
            content.linkedPictureBytes.size() != static_cast<std::size_t>(content.linkedPictureSize)) {
            throw JsonError("linked_picture.size needs as many bytes in linked_picture.bytes_hex");
        }
    }
    return content;
}
