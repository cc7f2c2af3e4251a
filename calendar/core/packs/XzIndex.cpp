#include "calendar/core/packs/XzIndex.h"

#include <lzma.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>

namespace {

// An index larger than this is not one a pack needs (it would list millions of blocks).
constexpr std::uint64_t kIndexMemoryLimit = 16 << 20;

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

std::optional<std::uint64_t> XzDeclaredSize(int fd)
{
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
    IndexDecoder decoder;
    if (!decoder.Start(static_cast<std::uint64_t>(status.st_size))) return std::nullopt;
    lzma_stream& stream = decoder.Stream();
    std::array<std::uint8_t, 8192> buffer{};
    std::uint64_t position = 0;
    for (;;) {
        if (stream.avail_in == 0) {
            const ssize_t got =
                ::pread(fd, buffer.data(), buffer.size(), static_cast<off_t>(position));
            if (got <= 0) return std::nullopt;  // the file ends before its index
            stream.next_in = buffer.data();
            stream.avail_in = static_cast<std::size_t>(got);
            position += static_cast<std::uint64_t>(got);
        }
        switch (lzma_code(&stream, LZMA_RUN)) {
        case LZMA_OK: break;
        case LZMA_SEEK_NEEDED:
            position = stream.seek_pos;
            stream.avail_in = 0;
            break;
        case LZMA_STREAM_END: return lzma_index_uncompressed_size(decoder.Index());
        default: return std::nullopt;
        }
    }
}
