#include "calendar/core/packs/XzIndex.h"

#include <lzma.h>
#include <sys/stat.h>

#include <array>
#include <cstdio>
#include <memory>

namespace {

// An index larger than this is not one a pack needs (it would list millions of blocks).
constexpr std::uint64_t kIndexMemoryLimit = 16 << 20;

struct FileClose {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileClose>;

// liblzma's decoder state and the index it hands out, both freed on every way out.
class IndexDecoder {
public:
    ~IndexDecoder()
    {
        lzma_end(&stream_);
        if (index_ != nullptr) lzma_index_end(index_, nullptr);
    }

    bool Start(std::uint64_t fileSize)
    {
        return lzma_file_info_decoder(&stream_, &index_, kIndexMemoryLimit, fileSize) == LZMA_OK;
    }

    lzma_stream& Stream() { return stream_; }
    const lzma_index* Index() const { return index_; }

private:
    lzma_stream stream_ = LZMA_STREAM_INIT;
    lzma_index* index_ = nullptr;
};

}  // namespace

std::optional<std::uint64_t> XzDeclaredSize(const std::string& path)
{
    const File file(std::fopen(path.c_str(), "rb"));
    struct stat status {};
    if (!file || ::fstat(fileno(file.get()), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    IndexDecoder decoder;
    if (!decoder.Start(static_cast<std::uint64_t>(status.st_size))) return std::nullopt;
    lzma_stream& stream = decoder.Stream();
    std::array<std::uint8_t, 8192> buffer{};
    for (;;) {
        if (stream.avail_in == 0) {
            stream.next_in = buffer.data();
            stream.avail_in = std::fread(buffer.data(), 1, buffer.size(), file.get());
            if (stream.avail_in == 0) return std::nullopt;  // the file ends before its index
        }
        switch (lzma_code(&stream, LZMA_RUN)) {
        case LZMA_OK: break;
        case LZMA_SEEK_NEEDED:
            if (fseeko(file.get(), static_cast<off_t>(stream.seek_pos), SEEK_SET) != 0)
                return std::nullopt;
            stream.avail_in = 0;
            break;
        case LZMA_STREAM_END: return lzma_index_uncompressed_size(decoder.Index());
        default: return std::nullopt;
        }
    }
}
