#include "tools/dovrinctl/DataFileJson.h"

#include <cstdint>
#include <limits>

#include "tools/dovrinctl/DateJson.h"

namespace {

constexpr std::int64_t kInt32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();

JsonValue ListToJson(const std::vector<std::string>& list)
{
    return JsonValue::Array(list.begin(), list.end());
}

std::vector<std::string> ListFromJson(const JsonValue& json, const char* key)
{
    std::vector<std::string> list;
    const JsonValue* member = json.Find(key);
    if (member == nullptr) return list;
    for (const JsonValue& item : member->AsArray(key)) list.push_back(item.AsString(key));
    return list;
}

std::string StringFromJson(const JsonValue& json, const char* key)
{
    const JsonValue* member = json.Find(key);
    return member == nullptr ? std::string() : member->AsString(key);
}

std::vector<std::uint8_t> HexBytes(const std::string& hex)
{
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

AllocationEntry EntryFromJson(const JsonValue& json)
{
    json.AsObject("an allocation");
    AllocationEntry entry;
    const JsonValue* begin = json.Find("begin");
    const JsonValue* end = json.Find("end");
    if (begin == nullptr || end == nullptr) throw JsonError("an allocation needs begin and end");
    entry.begin = DateFromJson(*begin, "begin");
    entry.end = DateFromJson(*end, "end");
    if (const JsonValue* kind = json.Find("kind")) {
        entry.kind = static_cast<AllocationKind>(kind->AsInteger("kind", kInt32Min, kInt32Max));
    }
    entry.title = StringFromJson(json, "title");
    if (const JsonValue* state = json.Find("state")) {
        entry.state =
            static_cast<AllocationState>(state->AsInteger("state", kInt32Min, kInt32Max));
    }
    return entry;
}

}  // namespace

JsonValue ContentToJson(const DataFileContent& content)
{
    JsonValue::Array allocations;
    for (const AllocationEntry& entry : content.allocations) {
        allocations.push_back(JsonValue::Object{{"begin", DateToJson(entry.begin)},
                                                {"end", DateToJson(entry.end)},
                                                {"kind", static_cast<int>(entry.kind)},
                                                {"title", entry.title},
                                                {"state", static_cast<int>(entry.state)}});
    }
    return JsonValue::Object{
        {"allocations", std::move(allocations)},
        {"names", ListToJson(content.names)},
        {"numbers", ListToJson(content.numbers)},
        {"headers", ListToJson(content.headers)},
        {"messages", ListToJson(content.messages)},
        {"retained1", content.retained1},
        {"retained2", content.retained2},
        {"linked_picture", JsonValue::Object{{"size", content.linkedPictureSize},
                                             {"link", content.linkedPictureLink}}},
    };
}

DataFileContent ContentFromJson(const JsonValue& json)
{
    json.AsObject("the data file");
    DataFileContent content;
    if (const JsonValue* allocations = json.Find("allocations")) {
        for (const JsonValue& entry : allocations->AsArray("allocations")) {
            content.allocations.Append(EntryFromJson(entry));
        }
    }
    content.names = ListFromJson(json, "names");
    content.numbers = ListFromJson(json, "numbers");
    content.headers = ListFromJson(json, "headers");
    content.messages = ListFromJson(json, "messages");
    content.retained1 = StringFromJson(json, "retained1");
    content.retained2 = StringFromJson(json, "retained2");
    if (const JsonValue* picture = json.Find("linked_picture")) {
        picture->AsObject("linked_picture");
        if (const JsonValue* size = picture->Find("size")) {
            content.linkedPictureSize =
                static_cast<std::int32_t>(size->AsInteger("linked_picture.size", kInt32Min, kInt32Max));
        }
        content.linkedPictureLink = StringFromJson(*picture, "link");
        content.linkedPictureBytes = HexBytes(StringFromJson(*picture, "bytes_hex"));
        if (content.linkedPictureSize > 0 &&
            content.linkedPictureBytes.size() != static_cast<std::size_t>(content.linkedPictureSize)) {
            throw JsonError("linked_picture.size needs as many bytes in linked_picture.bytes_hex");
        }
    }
    return content;
}
